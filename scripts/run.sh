#!/usr/bin/env bash
# Builds Tonvale and runs it: the desktop application when a display is available,
# otherwise a headless demo of the command-line front end.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${TONVALE_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec "$build_dir/bin/tonvale" "$@"
fi
exec "$root/scripts/demo.sh" "$build_dir"
