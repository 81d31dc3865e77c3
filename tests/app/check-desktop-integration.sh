#!/usr/bin/env bash
# Installs the desktop integration files into a scratch prefix and checks that they
# land where desktops look, name each other consistently and pass the validators.
set -euo pipefail
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" --component desktop >/dev/null
desktop=$prefix/share/applications/org.tonvale.Tonvale.desktop
icon=$prefix/share/icons/hicolor/scalable/apps/org.tonvale.Tonvale.svg
metainfo=$prefix/share/metainfo/org.tonvale.Tonvale.metainfo.xml
for file in "$desktop" "$icon" "$metainfo"; do
  [[ -s $file ]] || { echo "not installed: ${file#"$prefix"/}" >&2; exit 1; }
done
grep -q '<svg' "$icon" || { echo "the icon is not an SVG picture" >&2; exit 1; }

# The entry starts the installed program with the files it is opened with, and shows
# the installed icon.
grep -qx 'Exec=tonvale %F' "$desktop" || { echo "Exec is not the tonvale program with its files" >&2; exit 1; }
grep -qx "Icon=$(basename "$icon" .svg)" "$desktop" || { echo "Icon does not name the installed icon" >&2; exit 1; }
# The description points at the entry by its file name.
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" \
  || { echo "the metainfo does not launch the installed entry" >&2; exit 1; }
# "Open with" offers Tonvale for the containers it reads, and the software centre says
# the same: both name the same media types, video and audio among them.
entry_types=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n' | sed '/^$/d' | sort)
listed_types=$(sed -n 's|.*<mediatype>\(.*\)</mediatype>.*|\1|p' "$metainfo" | sort)
[[ -n $entry_types ]] || { echo "the entry names no MimeType" >&2; exit 1; }
[[ $entry_types == "$listed_types" ]] || { echo "the entry and the metainfo name other media types" >&2; exit 1; }
for type in video/x-matroska video/mp4 audio/mp4 video/webm video/x-msvideo video/mp2t audio/ogg audio/flac \
  audio/x-wav audio/mpeg; do
  grep -qx "$type" <<<"$entry_types" || { echo "the entry does not open $type" >&2; exit 1; }
done

desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
echo "desktop integration installed and valid"
