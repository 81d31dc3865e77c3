#!/usr/bin/env bash
# Installs the Debian 12 packages Tonvale needs to build, run and test.
# Idempotent: packages already present are left alone, apt runs only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6 libgl-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libboost-json1.81-dev
  libicu-dev
  ffmpeg
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth jq
  dbus
  util-linux
  desktop-file-utils appstream
  dpkg-dev file lintian man-db zsh
  clang-15 libclang-common-15-dev llvm-15
  clang-format-14
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}" >&2
  if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
