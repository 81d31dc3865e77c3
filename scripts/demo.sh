#!/usr/bin/env bash
# Headless demo: makes a short video with two audio tracks, then pulls its audio
# out with tonvale-cli, copied as is and encoded to MP3. Needs no display.
# Usage: scripts/demo.sh [BUILD_DIR]   (default: ./build, as scripts/build.sh makes it)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${TONVALE_BUILD_DIR:-$root/build}}
cli=$build/bin/tonvale-cli
[[ -x $cli ]] || { echo "no $cli: build first (scripts/build.sh)" >&2; exit 2; }

demo=$(mktemp -d "${TMPDIR:-/tmp}/tonvale-demo.XXXXXX")
sample="$demo/Trip to the sea.mkv"
echo "Making a 5-second sample video with a stereo AAC and a 5.1 AC-3 track: $sample"
ffmpeg -nostdin -v error -y \
  -f lavfi -i "testsrc2=size=320x180:rate=25:duration=5" \
  -f lavfi -i "sine=frequency=440:duration=5:sample_rate=48000" \
  -f lavfi -i "sine=frequency=660:duration=5:sample_rate=48000" \
  -map 0:v -map 1:a -map 2:a -c:v mpeg4 -c:a:0 aac -ac:a:0 2 -c:a:1 ac3 -ac:a:1 6 \
  -metadata:s:a:0 language=eng -metadata:s:a:1 language=fra "$sample"

echo
echo "What the probe sees (audio summary of the file row):"
"$cli" probe "$sample" 2>/dev/null | sed -n 's/.*"displayString":"\([^"]*\)".*/  \1/p'

echo
echo "tonvale-cli extract -o \"$demo/Extracted Audio Files\" \"$sample\""
"$cli" extract -o "$demo/Extracted Audio Files" "$sample"

echo
echo "tonvale-cli extract --mp3 -o \"$demo/As MP3\" \"$sample\""
"$cli" extract --mp3 -o "$demo/As MP3" "$sample" 2>/dev/null

echo
echo "The files went to $demo:"
(cd "$demo" && find . -type f -newer "$sample" | sort | sed 's|^\./|  |')
