#!/usr/bin/env bash
# Builds the Debian package from the build tree into a scratch folder, as
# scripts/package.sh does into the build folder, and checks it with dpkg-deb
# without root: what it installs where, its control fields, and that the programs
# it holds start from the installed layout.
# Usage: check-package.sh BUILD_DIR VERSION SOURCE_DIR
set -euo pipefail
build_dir=$1
version=$2
source_dir=$3
arch=$(dpkg --print-architecture)
work=$(mktemp -d "${TMPDIR:-/tmp}/tonvale-package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Everything cpack writes (its staging tree too) goes to the scratch folder.
if ! cpack --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  exit 1
fi
deb=$work/out/tonvale_${version}_${arch}.deb
[[ -f $deb ]] || { cat "$work/cpack.log" >&2; echo "FAIL: no $(basename "$deb") written" >&2; exit 1; }

# --- The files ---
# "type path [target]" per entry, e.g. "l ./usr/share/tonvale/resources/sniffer /usr/bin/ffprobe".
dpkg-deb -c "$deb" >"$work/listing"
awk '{ line = substr($1, 1, 1) " " $6; if ($7 == "->") line = line " " $8; print line }' "$work/listing" >"$work/entries"

has_file() { grep -qxF -- "- ./$1" "$work/entries" || fail "not a file in the package: /$1"; }
has_link() { grep -qxF -- "l ./$1 $2" "$work/entries" || fail "not a link to $2 in the package: /$1"; }

has_file usr/bin/tonvale
has_file usr/bin/tonvale-cli
grep -E ' \./usr/bin/tonvale(-cli)?$' "$work/listing" | grep -vq '^-rwxr-xr-x root/root ' \
  && fail "a program is not an executable owned by root"

# The installed programs need what the build's programs find beside them.
resources=usr/share/tonvale/resources
for path in "$build_dir"/bin/resources/*; do
  name=$(basename "$path")
  case $name in
    sniffer) has_link "$resources/sniffer" /usr/bin/ffprobe ;;
    creator) has_link "$resources/creator" /usr/bin/ffmpeg ;;
    *) has_file "$resources/$name" ;;
  esac
done

has_file usr/share/man/man1/tonvale.1.gz
has_file usr/share/man/man1/tonvale-cli.1.gz
has_file usr/share/bash-completion/completions/tonvale-cli
has_file usr/share/zsh/vendor-completions/_tonvale-cli
has_file usr/share/applications/org.tonvale.Tonvale.desktop
has_file usr/share/metainfo/org.tonvale.Tonvale.metainfo.xml
has_file usr/share/icons/hicolor/scalable/apps/org.tonvale.Tonvale.svg
has_file usr/share/doc/tonvale/copyright
has_file usr/share/doc/tonvale/changelog.gz
has_file usr/share/lintian/overrides/tonvale

outside=$(awk '{ print $2 }' "$work/entries" | grep -vE '^\./(usr/?)?$' | grep -vE '^\./usr/(bin|share)/' || true)
[[ -z $outside ]] || fail "entries outside /usr/bin and /usr/share: $outside"
awk '$2 != "root/root"' "$work/listing" | grep -q . && fail "entries not owned by root: $(awk '$2 != "root/root"' "$work/listing")"

# Whatever ffprobe and ffmpeg the build linked to, cpack's last step points the
# package's links at the ffmpeg package's programs: tried on links to elsewhere.
staged=$work/staged/$resources
mkdir -p "$staged"
ln -s /opt/elsewhere/ffprobe "$staged/sniffer"
ln -s /opt/elsewhere/ffmpeg "$staged/creator"
cmake -DCPACK_TEMPORARY_DIRECTORY="$work/staged" -DCPACK_PACKAGING_INSTALL_PREFIX=/usr \
  -DCPACK_TONVALE_RESOURCES_DIR="${resources#usr/}" -P "$source_dir/packaging/retarget-tool-links.cmake"
[[ $(readlink "$staged/sniffer") == /usr/bin/ffprobe && $(readlink "$staged/creator") == /usr/bin/ffmpeg ]] \
  || fail "staged links to another ffprobe and ffmpeg are not pointed at /usr/bin: $(ls -l "$staged")"

# --- The control fields ---
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == tonvale ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)', the project's is $version"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture is '$(field Architecture)', not $arch"
[[ $(field Priority) == optional ]] || fail "Priority is '$(field Priority)'"
[[ -n $(field Section) ]] || fail "no Section"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is not 'Name <address>': '$(field Maintainer)'"
description=$(field Description)
[[ $(wc -l <<<"$description") -ge 3 ]] || fail "the Description has no long text: $description"
[[ ${#description} -gt 0 && $(head -n1 <<<"$description" | wc -c) -le 81 ]] || fail "the Description's first line is too long"

# Package names in Depends, without versions or alternatives.
depends=$(field Depends | tr ',|' '\n\n' | sed 's/(.*//; s/^ *//; s/ *$//' | sort -u)
for needed in ffmpeg libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 libqt6svg6; do
  grep -qxF "$needed" <<<"$depends" || fail "Depends lacks $needed: $(field Depends)"
done
field Recommends | tr ',|' '\n\n' | sed 's/(.*//; s/^ *//; s/ *$//' | grep -qxF qt6-translations-l10n \
  || fail "Recommends lacks qt6-translations-l10n: $(field Recommends)"

# --- What the files say ---
dpkg-deb -x "$deb" "$work/root"
head -n1 "$work/root/usr/share/doc/tonvale/copyright" \
  | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "the copyright file is not in the machine-readable format"
grep -q '^License: MIT$' "$work/root/usr/share/doc/tonvale/copyright" || fail "the copyright file names no license"
zcat "$work/root/usr/share/doc/tonvale/changelog.gz" | head -n1 | grep -q "^tonvale ($version) " \
  || fail "the changelog's newest entry is not $version"
grep -q "<release version=\"$version\"" "$work/root/usr/share/metainfo/org.tonvale.Tonvale.metainfo.xml" \
  || fail "the metainfo lists no release $version"
for page in tonvale tonvale-cli; do
  file=$work/root/usr/share/man/man1/$page.1.gz
  whatis=$(lexgrog "$file" 2>&1) || fail "$page.1: no NAME line man can index: $whatis"
  grep -q "$page - " <<<"$whatis" || fail "$page.1 indexes as '$whatis'"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "$page.1 renders with warnings: $warnings"
  zcat "$file" | grep -q "^\.TH .*\"Tonvale $version\"" || fail "$page.1 does not carry the version $version"
done

# --- The programs, run from the unpacked tree with no display and no resource override ---
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u TONVALE_RESOURCES "$@"; }
out=$(run "$work/root/usr/bin/tonvale" --version 2>&1) || fail "tonvale --version exits $?: $out"
[[ $out == "tonvale $version" ]] || fail "tonvale --version prints '$out'"
out=$(run "$work/root/usr/bin/tonvale-cli" --version 2>&1) || fail "tonvale-cli --version exits $?: $out"
[[ $out == "tonvale-cli $version" ]] || fail "tonvale-cli --version prints '$out'"

# The packaged tonvale-cli finds the packaged sniffer through its own layout.
ffmpeg -nostdin -v error -f lavfi -i "sine=frequency=440:duration=1" -c:a aac "$work/tone.m4a"
out=$(run "$work/root/usr/bin/tonvale-cli" probe "$work/tone.m4a" 2>"$work/probe.err") \
  || fail "the packaged tonvale-cli probe exits $?: $(cat "$work/probe.err")"
grep -q '"taken":true' <<<"$out" || fail "the packaged tonvale-cli does not take a plain AAC file: $out"

if ((failures)); then
  echo "$failures check(s) failed on $(basename "$deb")" >&2
  exit 1
fi
echo "$(basename "$deb"): files, control fields and programs as expected"
