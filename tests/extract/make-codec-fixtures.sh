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

# Chapters. A concert of 8 s whose chapters start late (0.25 s) and end early (7.5 s),
# with a title holding "/", one of no length, a non-ASCII title and an empty one;
# its tracks: 24-bit PCM, 24-bit FLAC, AAC and AC-3. Each channel's tone swells
# slowly, so that a piece moved by a sample changes the join's samples.
swell() { # FREQUENCY RATE: an aevalsrc input of 8 s
  echo -f lavfi -i "aevalsrc=0.3*sin(2*PI*$1*t)*(1+0.5*sin(t))|0.3*sin(2*PI*$(($1 * 3 / 2))*t)*(1+0.5*cos(t)):s=$2:d=8"
}
chapter() { # START_MS END_MS [TITLE]: an ffmetadata chapter
  printf '[CHAPTER]\nTIMEBASE=1/1000\nSTART=%s\nEND=%s\n' "$1" "$2"
  if (($# > 2)); then printf 'title=%s\n' "$3"; fi
}
mkdir -p chapters
{
  printf ';FFMETADATA1\ntitle=Concert Night\n'
  chapter 250 2000 Opening
  chapter 2000 4500 "Act/Two"
  chapter 3000 3000 Marker
  chapter 4500 6000 "Élan – 舞曲"
  chapter 6000 7500 ""
} >concert.txt
make $(swell 220 48000) $(swell 330 44100) $(swell 440 48000) $(swell 550 48000) -i concert.txt \
  -map 0 -map 1 -map 2 -map 3 -map_metadata 4 -map_chapters 4 \
  -c:a:0 pcm_s24le -c:a:1 flac -sample_fmt:a:1 s32 -c:a:2 aac -c:a:3 ac3 \
  -metadata:s:a:0 language=eng -metadata:s:a:1 language=jpn chapters/Concert.mkv
# The same name as an MP4 with MP4 chapters, which keep only where each starts: the
# last one's title is empty.
{
  printf ';FFMETADATA1\n'
  chapter 0 2000 Intro
  chapter 2000 4000 "Part/2"
  chapter 4000 6000 ""
} >tape.txt
make -f lavfi -i "sine=frequency=440:duration=6:sample_rate=48000" -i tape.txt -map 0 -map_chapters 1 -c:a aac \
  chapters/Concert.mp4
# Chapters that overlap, and chapters listed out of time order.
{
  printf ';FFMETADATA1\n'
  chapter 0 4000 First
  chapter 3000 8000 Second
} >overlap.txt
make -f lavfi -i "sine=frequency=440:duration=8:sample_rate=48000" -i overlap.txt -map 0 -map_chapters 1 -c:a ac3 \
  chapters/Overlap.mkv
make -f lavfi -i "sine=frequency=440:duration=8:sample_rate=48000" -c:a libvorbis \
  -metadata CHAPTER00=00:00:03.000 -metadata CHAPTER00NAME=Second \
  -metadata CHAPTER01=00:00:00.000 -metadata CHAPTER01NAME=First chapters/Unordered.ogg
rm concert.txt tape.txt overlap.txt

cd - >/dev/null
rm -rf "$out"
mv "$out.tmp" "$out"
