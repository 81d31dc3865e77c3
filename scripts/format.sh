#!/usr/bin/env bash
# Lays out every C++ file of the project with .clang-format.
#
#   scripts/format.sh           rewrite the files in place
#   scripts/format.sh --check   change nothing; list the files that differ and fail if any does
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
formatter=${CLANG_FORMAT:-clang-format-14}
command -v "$formatter" >/dev/null || formatter=clang-format

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')

case "${1:-}" in
  --check)
    differ=0
    for f in "${files[@]}"; do
      if ! "$formatter" --style=file "$f" | cmp -s - "$f"; then
        echo "not formatted: $f" >&2
        differ=1
      fi
    done
    if ((differ)); then
      echo "run scripts/format.sh to lay them out" >&2
      exit 1
    fi
    ;;
  "")
    "$formatter" --style=file -i "${files[@]}"
    ;;
  *)
    echo "usage: scripts/format.sh [--check]" >&2
    exit 2
    ;;
esac
