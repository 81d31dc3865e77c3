#!/usr/bin/env bash
# Generates the extraction tests' media: one small input per row of the codec table,
# inputs with several tracks, same-named inputs in two folders, and a longer file.
# Usage: make-codec-fixtures.sh OUTPUT_FOLDER [FFMPEG]
set -euo pipefail
out=${1:?output folder}
ffmpeg=${2:-ffmpeg}
mkdir -p "$out.tmp"
rm -rf "${out:?}.tmp"/*

tone() { echo -f lavfi -i "sine=frequency=$1:duration=$2:sample_rate=48000"; }
picture() { echo -f lavfi -i "testsrc=size=64x48:rate=10:duration=$1"; }
make() { "$ffmpeg" -nostdin -v error -y "$@"; }

cd "$out.tmp"
# One audio track each; "aac" sits behind a video stream so that its index is 1.
make $(tone 440 1) -c:a libmp3lame mp3.mkv
make $(picture 1) $(tone 440 1) -map 0:v -map 1:a -c:v mpeg4 -c:a aac aac.mp4
make $(tone 440 1) -c:a ac3 ac3.mkv
make $(tone 440 1) -c:a dca -strict -2 dts.mkv
make $(tone 440 1) -c:a eac3 eac3.mkv
make $(tone 440 1) -c:a mp2 mp2.mkv
make $(tone 440 1) -c:a pcm_s16le pcm_s16le.mkv
make $(tone 440 1) -c:a pcm_s32le pcm_s32le.mkv
make $(tone 440 1) -c:a pcm_u8 pcm_u8.wav
make $(tone 440 1) -c:a flac flac.mkv
make $(tone 440 1) -c:a libopus opus.webm
make $(tone 440 1) -c:a flac -f matroska noextension

# A video with two audio tracks (stream indexes 1 and 2), and its namesake elsewhere.
mkdir -p trip-a trip-b
make $(picture 2) $(tone 440 2) $(tone 660 2) -map 0:v -map 1:a -map 2:a \
  -c:v mpeg4 -c:a:0 aac -c:a:1 ac3 "trip-a/Trip.mkv"
make $(tone 330 2) -c:a aac "trip-b/Trip.mkv"
# A film with dubs: English, Japanese, French tagged in capitals, an untagged
# commentary, and a regional tag; stream 0 is the video.
mkdir -p dubs-a dubs-b
make $(picture 1) $(tone 300 1) $(tone 400 1) $(tone 500 1) $(tone 600 1) $(tone 700 1) \
  -map 0:v -map 1:a -map 2:a -map 3:a -map 4:a -map 5:a -c:v mpeg4 \
  -c:a:0 aac -c:a:1 ac3 -c:a:2 mp2 -c:a:3 aac -c:a:4 aac \
  -metadata:s:a:0 language=eng -metadata:s:a:1 language=jpn -metadata:s:a:2 language=FRE \
  -metadata:s:a:4 language=en-US -metadata:s:a:1 title="Japanese dub" "dubs-a/Film.mkv"
# Its namesake elsewhere, with a Japanese track only.
make $(tone 800 1) -c:a aac -metadata:s:a:0 language=jpn "dubs-b/Film.mkv"
# No audio at all.
make $(picture 1) -c:v mpeg4 silent.mkv
# Long enough to cancel while the converter reads it at its own pace.
make $(tone 440 30) -c:a flac long.mkv

# The source tracks every output format meets, one second each, in one film with a
# title and a tag of its own: aac mono, ac3 5.1(side), eac3 5.1(side), 24-bit flac at
# 96 kHz, 24-bit PCM, opus, vorbis and mp3 at 44.1 kHz. Each channel sounds a tone of
# its own, so that a channel moved or lost changes the samples.
tones() { # CHANNELS RATE: an aevalsrc input
  local expressions=() c
  for ((c = 0; c < $1; c++)); do expressions+=("0.4*sin(2*PI*$((220 + 110 * c))*t)"); done
  echo -f lavfi -i "aevalsrc=$(IFS='|'; echo "${expressions[*]}"):s=$2:d=1"
}
mkdir -p formats
make $(tones 1 44100) $(tones 6 48000) $(tones 6 48000) $(tones 2 96000) $(tones 2 48000) $(tones 2 48000) \
  $(tones 2 44100) $(tones 2 44100) -map 0 -map 1 -map 2 -map 3 -map 4 -map 5 -map 6 -map 7 \
  -filter:a:1 "aformat=channel_layouts=5.1(side)" -filter:a:2 "aformat=channel_layouts=5.1(side)" \
  -c:a:0 aac -c:a:1 ac3 -c:a:2 eac3 -c:a:3 flac -sample_fmt:a:3 s32 -c:a:4 pcm_s24le -c:a:5 libopus \
  -c:a:6 libvorbis -c:a:7 libmp3lame \
  -metadata title="A Film" -metadata comment="for the film, not its tracks" \
  -metadata:s:a:0 language=eng -metadata:s:a:0 title="Main" -metadata:s:a:1 language=jpn \
  -metadata:s:a:3 title="Studio master" -metadata:s:a:5 language=und "formats/Film.mkv"
# Layouts some encoders refuse, where the container keeps the layout (Matroska keeps
# none for PCM).
mkdir -p layouts
for layout in 2.1 4.0 "quad(side)" "5.0(side)" "6.1(back)" "7.1(wide)" hexadecagonal; do
  make -f lavfi -i "sine=frequency=440:duration=0.3,aformat=channel_layouts=$layout" -c:a pcm_s16le \
    "layouts/$layout.wav"
done

cd - >/dev/null
rm -rf "$out"
mv "$out.tmp" "$out"
