#!/usr/bin/env bash
# The encoding formats, as ratios measured in one run, in alternating rounds: for
# flac, opus, aac and mp3 V2, a batch of 4 files x 2 tracks x 3 minutes (a 5.1 AC-3
# and a stereo AAC track each, as in a film), tonvale-cli extract with automatic jobs
# against its own --dry-run argument lists run by a plain pool of <cores> converters
# (target: at most 1.10 each). What Tonvale adds (probing, the job loop, progress)
# must cost little beside the encoders.
# Usage: bench/formats.sh BUILD_DIR [ROUNDS [FORMAT...]]   (FORMAT: flac opus aac mp3; default all)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=timing.sh
source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

build=$(cd "${1:?usage: formats.sh BUILD_DIR [ROUNDS [FORMAT...]]}" && pwd)
rounds=${2:-3}
cli=$build/bin/tonvale-cli
converter=$build/bin/resources/creator
media=$build/bench-formats-media
cores=$(nproc)
require_tools "$cli" "$converter" jq xargs

if [[ ! -f $media/.complete ]]; then
  echo "generating bench media in $media ..." >&2
  rm -rf "$media"; mkdir -p "$media"
  for n in 1 2 3 4; do
    ffmpeg -nostdin -v error -y \
      -f lavfi -i "sine=frequency=$((200 + n * 60)):duration=180:sample_rate=48000" \
      -f lavfi -i "sine=frequency=$((700 + n * 60)):duration=180:sample_rate=48000" \
      -map 0:a -map 1:a -filter:a:0 "aformat=channel_layouts=5.1(side)" -c:a:0 ac3 \
      -c:a:1 aac -ac:a:1 2 "$media/episode $n.mkv"
  done
  touch "$media/.complete"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out
files=("$media"/*.mkv)

# The options of each format measured.
declare -A options=(
  [flac]="--format flac"
  [opus]="--format opus"
  [aac]="--format aac"
  [mp3]="--format mp3 --quality V2"
)
names=("${@:3}")
((${#names[@]})) || names=(flac opus aac mp3)
for name in "${names[@]}"; do
  [[ -n ${options[$name]:-} ]] || { echo "unknown format: $name (flac, opus, aac or mp3)" >&2; exit 2; }
done

# The argument lists tonvale-cli would run for a format, one NUL-separated file per job.
write_jobs() {
  local name=$1 line n=0
  mkdir -p "$work/jobs-$name"
  # shellcheck disable=SC2086 # the options are words
  while IFS= read -r line; do
    jq -j '.arguments[] + "\u0000"' <<<"$line" >"$work/jobs-$name/$n"
    n=$((n + 1))
  done < <("$cli" extract --dry-run ${options[$name]} -o "$out" "${files[@]}" 2>/dev/null)
}

run_pool() {
  mkdir "$out"
  printf '%s\n' "$work/jobs-$1"/* | xargs -P "$cores" -n 1 \
    bash -c 'mapfile -d "" a <"$1"; "$0" "${a[@]}" </dev/null >/dev/null 2>&1' "$converter"
}

# shellcheck disable=SC2086
run_cli() { "$cli" extract ${options[$1]} -o "$out" "${files[@]}" >/dev/null 2>&1; }

for name in "${names[@]}"; do write_jobs "$name"; done
echo "$cores cores; $(ls "$work/jobs-${names[0]}" | wc -l) jobs per format; load average before $(load)"
for ((r = 1; r <= rounds; r++)); do
  for name in "${names[@]}"; do
    # Which side goes first alternates, so that a burst of load from elsewhere or a
    # warm cache does not always favour the same side.
    if ((r % 2)); then
      time_side "cli-$name" run_cli "$name"; time_side "pool-$name" run_pool "$name"
    else
      time_side "pool-$name" run_pool "$name"; time_side "cli-$name" run_cli "$name"
    fi
  done
done
rm -rf "$out"

for name in "${names[@]}"; do
  awk -v a="${total[cli-$name]}" -v b="${total[pool-$name]}" -v r="$rounds" -v what="${options[$name]}" 'BEGIN {
    printf "%-28s automatic jobs %7.3f s vs a pool %7.3f s  ratio %.3f (target <= 1.10)\n",
      what ":", a / r / 1e6, b / r / 1e6, a / b }'
done
echo "load average after $(load); $rounds rounds"
