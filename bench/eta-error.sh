#!/usr/bin/env bash
# How far the time-left estimate is from the truth in a real run: MP3 mode with
# automatic jobs over 8 files (two stereo tracks each, 2 to 5 minutes long, so that
# the jobs differ), read from --progress json. For the first progress event at 20%
# and at 50% of the bar, the error is |etaSeconds - time actually left| / time
# actually left (target: at most 25%). Each round is printed, then the median.
# Usage: bench/eta-error.sh BUILD_DIR [ROUNDS]
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=timing.sh
source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

build=$(cd "${1:?usage: eta-error.sh BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-3}
cli=$build/bin/tonvale-cli
media=$build/bench-eta-media
require_tools "$cli" ffmpeg awk

if [[ ! -f $media/.complete ]]; then
  echo "generating bench media in $media ..." >&2
  rm -rf "$media"; mkdir -p "$media"
  for n in 1 2 3 4 5 6 7 8; do
    seconds=$((120 + (n * 37) % 180))
    ffmpeg -nostdin -v error -y \
      -f lavfi -i "sine=frequency=$((200 + n * 60)):duration=$seconds:sample_rate=48000" \
      -f lavfi -i "sine=frequency=$((700 + n * 60)):duration=$seconds:sample_rate=48000" \
      -map 0:a -map 1:a -c:a aac -ac 2 "$media/episode $n.mkv"
  done
  touch "$media/.complete"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: each stderr line that is JSON, with the moment it was read.
run_once() {
  rm -rf "$work/out"
  "$cli" extract --progress json --mp3 -o "$work/out" "$media"/episode*.mkv 2>&1 >/dev/null |
    while IFS= read -r line; do
      [[ $line == '{'* ]] && printf '%s %s\n' "$(now)" "$line"
    done >"$work/events"
}

# The error at the first progress event at or after PERCENT that has an estimate:
# "ERROR% SAID TOOK", the error as a percentage of the time actually left.
error_at() {
  awk -v p="$1" '
    / {"event":"end"/ { finish = $1 }
    / {"event":"progress"/ {
      match($0, /"percent":[0-9.]+/); percent = substr($0, RSTART + 10, RLENGTH - 10) + 0
      match($0, /"etaSeconds":[0-9]+/); eta = RLENGTH > 0 ? substr($0, RSTART + 13, RLENGTH - 13) + 0 : -1
      if (found == "" && percent >= p && eta >= 0) { found = $1; said = eta }
    }
    END {
      if (found == "") { print "- - -"; exit }
      left = (finish - found) / 1e6
      error = (said - left) / left * 100; if (error < 0) error = -error
      printf "%.1f %d %.1f\n", error, said, left
    }' "$work/events"
}

at20=() at50=()
for ((round = 1; round <= rounds; round++)); do
  run_once
  read -r e20 eta20 left20 <<<"$(error_at 20)"
  read -r e50 eta50 left50 <<<"$(error_at 50)"
  run_ms=$(( ($(grep '"event":"end"' "$work/events" | cut -d' ' -f1) - $(head -n 1 "$work/events" | cut -d' ' -f1)) / 1000 ))
  echo "round $round: run ${run_ms} ms; at 20%: said ${eta20} s, took ${left20} s, error ${e20}%;" \
    "at 50%: said ${eta50} s, took ${left50} s, error ${e50}%"
  at20+=("$e20") at50+=("$e50")
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "median error of the time left: at 20% $(median "${at20[@]}")%, at 50% $(median "${at50[@]}")% (target: at most 25%)"
