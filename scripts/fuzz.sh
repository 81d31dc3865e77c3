#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, then runs each for SECONDS, one at a time.
#
#   scripts/fuzz.sh SECONDS [TARGET...]     (targets: the names in fuzz/CMakeLists.txt)
#
# Each target starts from its seed corpus (fuzz/corpus/<target>, read only) and keeps
# what it learns in a working corpus outside the repository ($TONVALE_FUZZ_WORK, by
# default ~/.cache/tonvale-fuzz/<target>). A crash leaves its input there as
# <target>-crash-*; fix it and add the input to the seed corpus, named after what it found.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:?usage: fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
((${#targets[@]})) || targets=(json_round_trip probe_report progress_text cli_arguments)

"$root/scripts/install-deps.sh"
build_dir=${TONVALE_FUZZ_BUILD_DIR:-$root/build-fuzz}
work=${TONVALE_FUZZ_WORK:-${XDG_CACHE_HOME:-$HOME/.cache}/tonvale-fuzz}
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-15 -DTONVALE_FUZZ=ON \
  -DTONVALE_BUILD_TESTS=OFF -DTONVALE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build_dir" -j "${TONVALE_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"

# Reports name functions and lines through the symbolizer of the same LLVM as clang.
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-15/bin/llvm-symbolizer TSAN_SYMBOLIZER_PATH=/usr/lib/llvm-15/bin/llvm-symbolizer
export UBSAN_SYMBOLIZER_PATH=/usr/lib/llvm-15/bin/llvm-symbolizer
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
status=0
for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  echo "=== $target: $seconds s" >&2
  # -close_fd_mask=1: the core's diagnostic lines go to standard output; silence them.
  (cd "$work" && "$build_dir/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
      -close_fd_mask=1 -max_len=65536 -timeout=25 -rss_limit_mb=4096 \
      -artifact_prefix="$work/$target-" "$work/$target" "$root/fuzz/corpus/$target") || status=1
done
exit "$status"
