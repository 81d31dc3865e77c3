#!/usr/bin/env bash
# The bash completion of tonvale-cli, run as bash runs it: COMP_WORDS up to the word
# under the cursor, then the completion function, in a folder of known names.
# Usage: check-completion.sh COMPLETION_FILE
set -euo pipefail
completion=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tonvale-completion-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/music" "$work/out dir"
touch "$work/clip one.mkv" "$work/-odd.mkv"
cd "$work"
# shellcheck source=/dev/null
source "$completion"
failures=0

# expect WORD... = CANDIDATE...: completing the last WORD ('' for a new one) offers exactly the CANDIDATEs.
expect() {
  local words=() candidates
  while [[ $1 != = ]]; do words+=("$1"); shift; done
  shift
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMP_LINE="${words[*]}"
  COMP_POINT=${#COMP_LINE}
  _tonvale_cli || true # bash runs completion functions without errexit
  candidates=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd '|')
  local wanted
  wanted=$(printf '%s\n' "$@" | sort | paste -sd '|')
  if [[ $candidates != "$wanted" ]]; then
    echo "FAIL: '${words[*]}' offers [$candidates], expected [$wanted]" >&2
    failures=$((failures + 1))
  fi
}

# The verbs first, and the general options.
expect tonvale-cli '' = extract probe
expect tonvale-cli ex = extract
expect tonvale-cli - = --help --version

# Each verb's own options, and no other verb's.
expect tonvale-cli probe --w = --workers
expect tonvale-cli probe --m =
expect tonvale-cli extract --mp3 --rep = --replace
expect tonvale-cli extract --mp3 --re = --recursive --replace
expect tonvale-cli extract -r --k = --keep-tree
expect tonvale-cli probe --k =
expect tonvale-cli extract - = -o --output --format --quality --tags --split-chapters --loudness --mp3 --replace --dry-run -j --jobs \
  --single-pass --track --language --name-language -r --recursive --keep-tree --time-limit --progress --help --
expect tonvale-cli probe --time-limit 5 - = -r --recursive --workers --time-limit --help --

# Folders only for the output folder; nothing to offer for a number.
expect tonvale-cli extract -o '' = music 'out dir'
expect tonvale-cli extract --dry-run --output '' = music 'out dir'
expect tonvale-cli probe --workers '' =
expect tonvale-cli extract --time-limit '' =
expect tonvale-cli extract -j '' =
expect tonvale-cli extract --track '' =
expect tonvale-cli extract --quality '' =
expect tonvale-cli extract --format '' = copy mka mp3 aac opus flac wav
expect tonvale-cli extract --format o = opus
expect tonvale-cli extract --progress '' = json
expect tonvale-cli extract --format flac --loudness '' = ebu podcast streaming
expect tonvale-cli extract --loudness p = podcast
expect tonvale-cli extract --loudness -16 -o music cl = 'clip one.mkv'
expect tonvale-cli extract --progress json -o music cl = 'clip one.mkv'
expect tonvale-cli extract --format flac --quality 8 --t = --tags --time-limit --track
expect tonvale-cli extract --language jpn --name-language -o '' = music 'out dir'

# Files after the options and their values; after -- even names starting with -.
expect tonvale-cli extract -o music cl = 'clip one.mkv'
expect tonvale-cli extract -r -o out mu = music
expect tonvale-cli extract -o music --mp3 '' = -odd.mkv 'clip one.mkv' music 'out dir'
expect tonvale-cli probe -- - = -odd.mkv
expect tonvale-cli probe -- --workers '' = -odd.mkv 'clip one.mkv' music 'out dir'

if ((failures)); then
  echo "$failures completion(s) wrong" >&2
  exit 1
fi
echo "bash completion offers what each position takes"
