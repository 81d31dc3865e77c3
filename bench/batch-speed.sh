#!/usr/bin/env bash
# Batch speed, as ratios measured in one run, in alternating rounds:
#  1. MP3 mode, 4 files x 2 tracks x 3 minutes: tonvale-cli extract with automatic jobs
#     against the same argument lists run by a plain pool of <cores> converters
#     (target: at most 1.10);
#  2. the same run against tonvale-cli extract --jobs 1 (target on 2 cores: at most 0.6);
#  3. copy mode, one 2-minute 720p file with 3 audio tracks: --single-pass against the
#     default, which names the input once per track (target: at most 0.5). The
#     film's length can be changed with COPY_MINUTES: the fixed costs of a run (the
#     probe, starting the converter) weigh less against a longer film.
# Usage: [COPY_MINUTES=2] bench/batch-speed.sh BUILD_DIR [ROUNDS]
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=timing.sh
source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

build=$(cd "${1:?usage: batch-speed.sh BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-3}
cli=$build/bin/tonvale-cli
converter=$build/bin/resources/creator
copy_minutes=${COPY_MINUTES:-2}
media=$build/bench-batch-media-$copy_minutes
cores=$(nproc)
require_tools "$cli" "$converter" jq xargs

if [[ ! -f $media/.complete ]]; then
  echo "generating bench media in $media ..." >&2
  rm -rf "$media"; mkdir -p "$media/mp3" "$media/copy"
  # Songs-with-commentary: two stereo tracks of 3 minutes each.
  for n in 1 2 3 4; do
    ffmpeg -nostdin -v error -y \
      -f lavfi -i "sine=frequency=$((200 + n * 60)):duration=180:sample_rate=48000" \
      -f lavfi -i "sine=frequency=$((700 + n * 60)):duration=180:sample_rate=48000" \
      -map 0:a -map 1:a -c:a aac -ac 2 "$media/mp3/episode $n.mkv"
  done
  # A 720p H.264 video at about 5 Mbit/s with a stereo, a 5.1 and a commentary track.
  # Twenty seconds are encoded and looped by stream copy, which keeps generating cheap.
  ffmpeg -nostdin -v error -y \
    -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=20" \
    -f lavfi -i "sine=frequency=440:duration=20:sample_rate=48000" \
    -f lavfi -i "sine=frequency=550:duration=20:sample_rate=48000" \
    -f lavfi -i "sine=frequency=660:duration=20:sample_rate=48000" \
    -map 0:v -map 1:a -map 2:a -map 3:a -c:v libx264 -preset ultrafast -b:v 5M \
    -c:a:0 aac -ac:a:0 2 -c:a:1 ac3 -ac:a:1 6 -c:a:2 mp2 -ac:a:2 2 "$media/copy/part.mkv"
  ffmpeg -nostdin -v error -y -stream_loop $((copy_minutes * 3 - 1)) -i "$media/copy/part.mkv" -map 0 -c copy \
    "$media/copy/film.mkv"
  rm "$media/copy/part.mkv"
  touch "$media/.complete"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out

# The argument lists tonvale-cli would run, one NUL-separated file per job.
write_jobs() {
  local prefix=$1; shift
  local line n=0
  while IFS= read -r line; do
    jq -j '.arguments[] + "\u0000"' <<<"$line" >"$work/$prefix-$n"
    n=$((n + 1))
  done < <("$cli" extract --dry-run "$@" -o "$out" 2>/dev/null)
}

run_pool() {
  mkdir "$out"
  printf '%s\n' "$work"/pool-* | xargs -P "$cores" -n 1 \
    bash -c 'mapfile -d "" a <"$1"; "$0" "${a[@]}" </dev/null >/dev/null 2>&1' "$converter"
}

mp3_files=("$media"/mp3/*.mkv)
cli_auto() { "$cli" extract --mp3 -o "$out" "${mp3_files[@]}" >/dev/null 2>&1; }
cli_one() { "$cli" extract --mp3 --jobs 1 -o "$out" "${mp3_files[@]}" >/dev/null 2>&1; }
copy_default() { "$cli" extract -o "$out" "$media/copy/film.mkv" >/dev/null 2>&1; }
copy_single() { "$cli" extract --single-pass -o "$out" "$media/copy/film.mkv" >/dev/null 2>&1; }

write_jobs pool --mp3 "${mp3_files[@]}"
echo "$cores cores; $(ls "$work"/pool-* | wc -l) MP3 jobs; load average before $(load)"
for ((r = 1; r <= rounds; r++)); do
  # Which side goes first alternates, so that a burst of load from elsewhere or a warm
  # cache does not always favour the same side.
  if ((r % 2)); then
    time_side auto cli_auto; time_side pool run_pool; time_side one cli_one
    time_side default copy_default; time_side single copy_single
  else
    time_side one cli_one; time_side pool run_pool; time_side auto cli_auto
    time_side single copy_single; time_side default copy_default
  fi
done
rm -rf "$out"

ratio() { awk -v a="${total[$1]}" -v b="${total[$2]}" -v r="$rounds" -v t="$3" -v what="$4" 'BEGIN {
  printf "%-58s %7.3f s vs %7.3f s  ratio %.3f (target <= %s)\n", what, a / r / 1e6, b / r / 1e6, a / b, t }'; }
ratio auto pool 1.10 "MP3, automatic jobs vs a pool of $cores converters:"
ratio auto one 0.6 "MP3, automatic jobs vs --jobs 1:"
ratio single default 0.5 "copy ($copy_minutes min), --single-pass vs the default:"
echo "load average after $(load); $rounds rounds"
