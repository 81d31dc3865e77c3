#!/usr/bin/env bash
# Takes the README's screenshot: makes a few media files with ffmpeg, starts the
# desktop application under Xvfb with them, and writes the main window to a PNG once
# their rows are listed. Builds nothing itself.
# With --run it saves them instead, two at a time, with a converter held to six times
# the media's pace that refuses "Interview takes.mkv", and writes four PNGs: the window
# and the progress sheet while the run goes (OUTPUT-during.png, OUTPUT-sheet.png), once
# a file is through and the time left is told; the window and the report after the run
# (OUTPUT.png, OUTPUT-report.png).
# Usage: scripts/screenshot.sh [--run] [BUILD_DIR [OUTPUT_PNG [LOCALE]]]
#        (defaults: ./build, as scripts/build.sh makes it, docs/screenshot.png or with
#        --run docs/screenshot-run.png, and C.UTF-8 for the English interface;
#        de_DE.UTF-8 shows the German one)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
run=false
if [[ ${1:-} == --run ]]; then
  run=true
  shift
fi
build=${1:-${TONVALE_BUILD_DIR:-$root/build}}
if $run; then default_output=$root/docs/screenshot-run.png; else default_output=$root/docs/screenshot.png; fi
output=${2:-$default_output}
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
output=$(cd "$(dirname "$output")" && pwd)/$(basename "$output")

run_settings=()
if $run; then
  # Resources of the run's own: the real sniffer, and a converter in front of the real
  # one, slowed so that the run can be seen going, refusing one file.
  mkdir -p "$work/resources" "$work/config/Tonvale"
  for entry in "$build/bin/resources"/*; do ln -s "$(readlink -f "$entry")" "$work/resources/$(basename "$entry")"; done
  rm "$work/resources/creator"
  {
    echo '#!/bin/sh'
    echo 'case "$*" in *"Interview takes"*) echo "Interview takes.mkv: Invalid data found when processing input" >&2; exit 1;; esac'
    echo "exec '$(readlink -f "$build/bin/resources/creator")' -readrate 6 \"\$@\""
  } > "$work/resources/creator"
  chmod +x "$work/resources/creator"
  printf '[General]\nJobsAtOnce=2\n' > "$work/config/Tonvale/Tonvale.conf"
  run_settings=(TONVALE_RESOURCES="$work/resources" TONVALE_SCREENSHOT_RUN="$work/Extracted Audio Files")
fi

# A session bus and settings of its own, so neither the desktop's running instance
# nor the user's chosen mode shows up in the picture; the interface in the language
# asked for, whatever the machine's locale.
env "${run_settings[@]}" TONVALE_SCREENSHOT="$output" TONVALE_SCREENSHOT_FILES="$files" \
  XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb LANG=$locale LC_ALL=$locale LANGUAGE= \
  dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" "$app"
if ! $run; then
  echo "wrote $output"
  exit 0
fi
for picture in "${output%.png}-during.png" "${output%.png}-sheet.png" "$output" "${output%.png}-report.png"; do
  [[ -s $picture ]] || { echo "no $picture: the run ended before it could be taken" >&2; exit 1; }
  echo "wrote $picture"
done
