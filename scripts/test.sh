#!/usr/bin/env bash
# Builds Tonvale and runs every test (unit, process, media and GUI tests) through CTest.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${TONVALE_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"
cd "$build_dir"
ctest --output-on-failure -j "${TONVALE_JOBS:-$(nproc)}" "$@"
