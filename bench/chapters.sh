#!/usr/bin/env bash
# Splitting at chapters against writing whole tracks, as ratios measured in one run
# in alternating rounds: a 10-minute film with 10 chapters and two audio tracks (a
# 5.1 AC-3 and a stereo AAC, beside a small video), tonvale-cli extract
# --split-chapters against the same extract without it, in the same format (as by
# default, the film read once per track; and with --single-pass, read once, as the
# split always reads it). Copy must stay within 1.3 times and flac within 1.15 times:
# the pieces come from one reading, each sample decoded and encoded once.
# Usage: bench/chapters.sh BUILD_DIR [ROUNDS [FORMAT...]]   (FORMAT: copy flac; default both)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=timing.sh
source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

build=$(cd "${1:?usage: chapters.sh BUILD_DIR [ROUNDS [FORMAT...]]}" && pwd)
rounds=${2:-5}
cli=$build/bin/tonvale-cli
media=$build/bench-chapters-media
film=$media/Film.mkv
require_tools "$cli"

if [[ ! -f $media/.complete ]]; then
  echo "generating bench media in $media ..." >&2
  rm -rf "$media"; mkdir -p "$media"
  # Ten chapters of a minute each, the first starting a little late as films do.
  {
    printf ';FFMETADATA1\ntitle=A Film\n'
    for ((c = 0; c < 10; c++)); do
      printf '[CHAPTER]\nTIMEBASE=1/1000\nSTART=%d\nEND=%d\ntitle=Part %d\n' \
        $((c == 0 ? 40 : c * 60000)) $(((c + 1) * 60000)) $((c + 1))
    done
  } >"$media/chapters.txt"
  ffmpeg -nostdin -v error -y \
    -f lavfi -i "testsrc=size=160x90:rate=10:duration=600" \
    -f lavfi -i "sine=frequency=220:duration=600:sample_rate=48000" \
    -f lavfi -i "sine=frequency=330:duration=600:sample_rate=48000" \
    -i "$media/chapters.txt" -map 0:v -map 1:a -map 2:a -map_metadata 3 -map_chapters 3 \
    -c:v mpeg4 -filter:a:0 "aformat=channel_layouts=5.1(side)" -c:a:0 ac3 -c:a:1 aac -ac:a:1 2 "$film"
  rm "$media/chapters.txt"
  touch "$media/.complete"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out

declare -A target=([copy]=1.30 [flac]=1.15)
formats=("${@:3}")
((${#formats[@]})) || formats=(copy flac)
for format in "${formats[@]}"; do
  [[ -n ${target[$format]:-} ]] || { echo "unknown format: $format (copy or flac)" >&2; exit 2; }
done

run() { "$cli" extract --format "$1" --jobs 1 "${@:2}" -o "$out" "$film" >/dev/null 2>&1; }

# The split writes one file per chapter and track.
run copy --split-chapters
pieces=$(find "$out" -type f | wc -l)
((pieces == 20)) || { echo "expected 20 pieces, the split wrote $pieces" >&2; exit 1; }
echo "$(nproc) cores; 10 chapters x 2 tracks = $pieces pieces; load average before $(load)"
for ((r = 1; r <= rounds; r++)); do
  for format in "${formats[@]}"; do
    # Which side goes first alternates, so that a burst of load from elsewhere or a
    # warm cache does not always favour the same side.
    if ((r % 2)); then
      time_side "split-$format" run "$format" --split-chapters; time_side "whole-$format" run "$format"
      time_side "once-$format" run "$format" --single-pass
    else
      time_side "once-$format" run "$format" --single-pass
      time_side "whole-$format" run "$format"; time_side "split-$format" run "$format" --split-chapters
    fi
  done
done
rm -rf "$out"

for format in "${formats[@]}"; do
  awk -v a="${total[split-$format]}" -v b="${total[whole-$format]}" -v c="${total[once-$format]}" \
    -v r="$rounds" -v f="$format" -v t="${target[$format]}" 'BEGIN {
    printf "--format %-5s split %7.3f s vs whole tracks %7.3f s  ratio %.3f (target <= %s)\n",
      f ":", a / r / 1e6, b / r / 1e6, a / b, t
    printf "%15s against whole tracks read once (--single-pass) %7.3f s  ratio %.3f\n", "", c / r / 1e6, a / c }'
done
echo "load average after $(load); $rounds rounds"
