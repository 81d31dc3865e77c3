#!/usr/bin/env bash
# Takes the README's screenshot: makes a few media files with ffmpeg, starts the
# desktop application under Xvfb with them, and writes the main window to a PNG once
# their rows are listed. Builds nothing itself.
# Usage: scripts/screenshot.sh [BUILD_DIR [OUTPUT_PNG [LOCALE]]]
#        (defaults: ./build, as scripts/build.sh makes it, docs/screenshot.png, and
#        C.UTF-8 for the English interface; de_DE.UTF-8 shows the German one)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${TONVALE_BUILD_DIR:-$root/build}}
output=${2:-$root/docs/screenshot.png}
locale=${3:-C.UTF-8}
app=$build/bin/tonvale
[[ -x $app ]] || { echo "no $app: build first (scripts/build.sh)" >&2; exit 2; }
for tool in ffmpeg xvfb-run dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/install-deps.sh installs it)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tonvale-screenshot.XXXXXX")
trap 'rm -rf "$work"' EXIT
make() { ffmpeg -nostdin -v error -y "$@"; }

tone() { echo "sine=frequency=$1:duration=$2:sample_rate=48000"; }
make -f lavfi -i "testsrc2=size=640x360:rate=25:duration=12" -f lavfi -i "$(tone 440 12)" -f lavfi -i "$(tone 660 12)" \
  -f lavfi -i "$(tone 550 12)" -map 0:v -map 1:a -map 2:a -map 3:a -c:v mpeg4 -q:v 8 \
  -c:a:0 aac -ac:a:0 2 -c:a:1 ac3 -ac:a:1 6 -c:a:2 aac -ac:a:2 2 \
  -metadata:s:a:0 language=eng -metadata:s:a:1 language=jpn -metadata:s:a:1 title="Japanese dub" \
  -metadata:s:a:2 title="Director's commentary" "$work/Trip to the sea.mkv"
make -f lavfi -i "mandelbrot=size=320x180:rate=25" -f lavfi -i "$(tone 330 95)" -t 95 \
  -c:v mpeg4 -q:v 8 -c:a aac -ac 2 "$work/Garden concert.mp4"
make -f lavfi -i "smptehdbars=size=640x360:rate=25:duration=7" -f lavfi -i "$(tone 550 7)" -f lavfi -i "$(tone 770 7)" \
  -f lavfi -i "$(tone 880 7)" -map 0:v -map 1:a -map 2:a -map 3:a -c:v mpeg4 -q:v 8 \
  -c:a:0 ac3 -ac:a:0 6 -c:a:1 mp3 -ac:a:1 2 -c:a:2 flac -ac:a:2 1 \
  -metadata:s:a:0 language=eng -metadata:s:a:1 language=fre -metadata:s:a:2 language=ger "$work/Interview takes.mkv"
make -f lavfi -i "$(tone 262 184)" -c:a libmp3lame -ac 2 "$work/Voice memo.mp3"

files="$work/Trip to the sea.mkv:$work/Garden concert.mp4:$work/Interview takes.mkv:$work/Voice memo.mp3"
mkdir -p "$(dirname "$output")" "$work/config"
# A session bus and settings of its own, so neither the desktop's running instance
# nor the user's chosen mode shows up in the picture; the interface in the language
# asked for, whatever the machine's locale.
TONVALE_SCREENSHOT="$output" TONVALE_SCREENSHOT_FILES="$files" \
  XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb LANG=$locale LC_ALL=$locale LANGUAGE= \
  dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" "$app"
echo "wrote $output"
