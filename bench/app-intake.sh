#!/usr/bin/env bash
# Builds and runs the desktop intake benchmark: pooled against one-by-one intake of 40
# fixture files, the longest UI thread stall, the stall during the intake of a dropped
# folder of 5,000 entries, and resident memory with 1,000 rows.
#
#   bench/app-intake.sh [BUILD_DIR] [--files N] [--rows N] [--rounds N]
#                       [--folder-entries N] [--folder-files N] [FIXTURES_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${TONVALE_BUILD_DIR:-$root/build}
# Like the other benchmark scripts, the build folder may come first.
if [[ $# -gt 0 && -f "$1/CMakeCache.txt" ]]; then
  build_dir=$(cd "$1" && pwd)
  shift
fi
cmake --build "$build_dir" -j "${TONVALE_JOBS:-2}" --target app_intake_bench media_fixtures tonvale_resources tonvale_app_resources
export TONVALE_RESOURCES=${TONVALE_RESOURCES:-$build_dir/bin/resources}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
exec "$build_dir/bench/app_intake_bench" "$@"
