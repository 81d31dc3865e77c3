#!/usr/bin/env bash
# Times `tonvale-cli extract` against a plain shell loop that runs the same converter
# with the same argument lists (taken from --dry-run), in alternating rounds, for
# copy mode and MP3 mode, and prints each ratio (target: at most 1.05) with the ratio
# of every round and the load average, since other work on the machine skews both.
# tonvale-cli runs one converter at a time here (--jobs 1), like the loop: this
# measures what Tonvale adds around the converter; bench/batch-speed.sh measures
# converters side by side.
# Usage: bench/extract-vs-loop.sh BUILD_DIR [ROUNDS] [copy|mp3|both]
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=timing.sh
source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

build=$(cd "${1:?usage: extract-vs-loop.sh BUILD_DIR [ROUNDS] [copy|mp3|both]}" && pwd)
rounds=${2:-3}
modes=${3:-both}
cli=$build/bin/tonvale-cli
converter=$build/bin/resources/creator
media=$build/bench-extract-media
require_tools "$cli" "$converter" jq

# Media like a user's: feature-length-ish videos (10 minutes at about 2.3 Mbit/s)
# with a stereo and a 5.1 track, and audio-only files. The video is encoded once for
# a minute and looped by stream copy, which keeps generating cheap.
if [[ ! -f $media/.complete ]]; then
  echo "generating bench media in $media ..." >&2
  rm -rf "$media"; mkdir -p "$media"
  for n in 1 2 3; do
    ffmpeg -nostdin -v error -y \
      -f lavfi -i "testsrc2=size=640x360:rate=25:duration=60" \
      -f lavfi -i "sine=frequency=$((300 + n * 50)):duration=60:sample_rate=48000" \
      -f lavfi -i "sine=frequency=$((500 + n * 50)):duration=60:sample_rate=48000" \
      -map 0:v -map 1:a -map 2:a -c:v mpeg4 -q:v 5 \
      -c:a:0 aac -ac:a:0 2 -c:a:1 ac3 -ac:a:1 6 "$media/minute.mkv"
    ffmpeg -nostdin -v error -y -stream_loop 9 -i "$media/minute.mkv" -map 0 -c copy "$media/movie $n.mkv"
    rm "$media/minute.mkv"
  done
  for n in 1 2; do
    ffmpeg -nostdin -v error -y -f lavfi -i "sine=frequency=$((200 + n * 100)):duration=300:sample_rate=44100" \
      -c:a aac -ac 2 "$media/song $n.m4a"
  done
  touch "$media/.complete"
fi
files=("$media"/*.mkv "$media"/*.m4a)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out

run_cli() { "$cli" extract --jobs 1 "$@" -o "$out" "${files[@]}" >/dev/null 2>&1; }

run_loop() {
  mkdir "$out"
  local line
  while IFS= read -r line; do
    local -a arguments=()
    mapfile -d '' arguments < <(jq -j '.arguments[] + "\u0000"' <<<"$line")
    "$converter" "${arguments[@]}" </dev/null >/dev/null 2>&1
  done <"$work/jobs"
}

measure() {
  local mode=$1; shift
  "$cli" extract --dry-run "$@" -o "$out" "${files[@]}" >"$work/jobs" 2>/dev/null
  local jobs; jobs=$(wc -l <"$work/jobs")
  local cli_total=0 loop_total=0 intake_total=0 t0 t1 r cli_time loop_time rounds_text=""
  local load_before; load_before=$(load)
  for ((r = 1; r <= rounds; r++)); do
    # Which side goes first alternates, so that a burst of load from elsewhere or a
    # warm cache does not always favour the same side.
    if ((r % 2)); then
      settle; t0=$(now); run_cli "$@"; t1=$(now); cli_time=$((t1 - t0))
      settle; t0=$(now); run_loop; t1=$(now); loop_time=$((t1 - t0))
    else
      settle; t0=$(now); run_loop; t1=$(now); loop_time=$((t1 - t0))
      settle; t0=$(now); run_cli "$@"; t1=$(now); cli_time=$((t1 - t0))
    fi
    cli_total=$((cli_total + cli_time)); loop_total=$((loop_total + loop_time))
    rounds_text+=$(awk -v c="$cli_time" -v l="$loop_time" 'BEGIN { printf " %.3f", c / l }')
    # Start-up and intake alone (the probes the loop does not run), for the record.
    settle; t0=$(now); run_cli --dry-run "$@"; t1=$(now); intake_total=$((intake_total + t1 - t0))
  done
  rm -rf "$out"
  awk -v mode="$mode" -v jobs="$jobs" -v r="$rounds" -v c="$cli_total" -v l="$loop_total" -v i="$intake_total" 'BEGIN {
    printf "%-5s %d jobs, %d rounds: tonvale-cli extract %.3f s/round, ffmpeg loop %.3f s/round, ratio %.3f (intake alone %.3f s)\n",
      mode, jobs, r, c / r / 1e6, l / r / 1e6, c / l, i / r / 1e6 }'
  echo "      ratio per round:$rounds_text; load average before $load_before, after $(load)"
}

[[ $modes == mp3 ]] || measure copy
[[ $modes == copy ]] || measure mp3 --mp3
