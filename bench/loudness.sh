#!/usr/bin/env bash
# Loudness normalisation's cost, as a ratio measured in one run, in alternating rounds:
# tonvale-cli extract --format flac --loudness -16 against --format flac, automatic
# jobs, on 4 files x 2 tracks x 3 minutes (a 5.1 AC-3 and a stereo AAC track each, as
# in a film). The measuring pass decodes every track a second time, so the floor is
# about two decodes; the target is at most 2.10.
# MEDIA=tones (the default) gives each track a steady tone, as bench/formats.sh does:
# FLAC packs tones into almost nothing, so the plain run is as cheap as it gets and the
# ratio as high. MEDIA=film gives speech-like noise in the centre channel over a
# music-like bed, and music-like noise in the stereo track.
# Usage: [MEDIA=tones|film] bench/loudness.sh BUILD_DIR [ROUNDS]
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=timing.sh
source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"

build=$(cd "${1:?usage: loudness.sh BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-3}
kind=${MEDIA:-tones}
cli=$build/bin/tonvale-cli
media=$build/bench-loudness-media-$kind
require_tools "$cli" ffmpeg
[[ $kind == tones || $kind == film ]] || { echo "MEDIA is tones or film, not $kind" >&2; exit 2; }

# One file of each kind: two 3-minute sources mapped to a 5.1(side) AC-3 track and a
# stereo AAC track.
make_file() {
  local n=$1 out=$2 first second
  if [[ $kind == tones ]]; then
    first="sine=frequency=$((200 + n * 60)):duration=180:sample_rate=48000"
    second="sine=frequency=$((700 + n * 60)):duration=180:sample_rate=48000"
    ffmpeg -nostdin -v error -y -f lavfi -i "$first" -f lavfi -i "$second" \
      -map 0:a -map 1:a -filter:a:0 "aformat=channel_layouts=5.1(side)" -c:a:0 ac3 \
      -c:a:1 aac -ac:a:1 2 "$out"
    return
  fi
  # Speech: band-limited noise in syllables and pauses, in the centre; a quieter bed
  # of pink noise around it; music: pink noise that swells and falls.
  ffmpeg -nostdin -v error -y \
    -f lavfi -i "anoisesrc=color=white:amplitude=0.4:duration=180:sample_rate=48000:seed=$n" \
    -f lavfi -i "anoisesrc=color=pink:amplitude=0.05:duration=180:sample_rate=48000:seed=$((n + 10))" \
    -f lavfi -i "anoisesrc=color=pink:amplitude=0.3:duration=180:sample_rate=48000:seed=$((n + 20))" \
    -filter_complex "[0]highpass=f=150,lowpass=f=4000,volume='if(lt(mod(t,2.6),1.8),abs(sin(2*PI*3*t)),0.02)':eval=frame[speech];
                     [1]asplit=5[b1][b2][b3][b4][b5];
                     [b1][b2][speech][b3][b4][b5]join=inputs=6:channel_layout=5.1(side)[film];
                     [2]volume='0.5+0.5*sin(2*PI*t/20)':eval=frame,aformat=channel_layouts=stereo[music]" \
    -map '[film]' -map '[music]' -c:a:0 ac3 -c:a:1 aac "$out"
}

if [[ ! -f $media/.complete ]]; then
  echo "generating bench media ($kind) in $media ..." >&2
  rm -rf "$media"; mkdir -p "$media"
  for n in 1 2 3 4; do make_file "$n" "$media/episode $n.mkv"; done
  touch "$media/.complete"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out
files=("$media"/*.mkv)

plain() { "$cli" extract --format flac -o "$out" "${files[@]}" >/dev/null 2>&1; }
normalised() { "$cli" extract --format flac --loudness -16 -o "$out" "${files[@]}" >/dev/null 2>&1; }

echo "$(nproc) cores; ${#files[@]} files, $kind; load average before $(load)"
for ((r = 1; r <= rounds; r++)); do
  # Which side goes first alternates, so that a burst of load from elsewhere or a
  # warm cache does not always favour the same side.
  if ((r % 2)); then
    time_side loud normalised; time_side plain plain
  else
    time_side plain plain; time_side loud normalised
  fi
done
rm -rf "$out"

awk -v a="${total[loud]}" -v b="${total[plain]}" -v r="$rounds" 'BEGIN {
  printf "--format flac --loudness -16: %7.3f s vs --format flac %7.3f s  ratio %.3f (target <= 2.10)\n",
    a / r / 1e6, b / r / 1e6, a / b }'
echo "load average after $(load); $rounds rounds"
