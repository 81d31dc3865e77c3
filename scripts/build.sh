#!/usr/bin/env bash
# Configures and builds Tonvale in ./build (installs missing Debian packages first).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
build_dir=${TONVALE_BUILD_DIR:-$root/build}
jobs=${TONVALE_JOBS:-$(nproc)}
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build_dir" -j "$jobs"
