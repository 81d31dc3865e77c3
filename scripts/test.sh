#!/usr/bin/env bash
# Builds Tonvale and runs every test (unit, process, media and GUI tests) through CTest.
#
#   scripts/test.sh [CTEST ARGS]             the normal build in build/
#   scripts/test.sh --sanitize [CTEST ARGS]  every test, built with AddressSanitizer and
#                                            UndefinedBehaviorSanitizer in build-sanitize/
#   scripts/test.sh --tsan [CTEST ARGS]      the threaded core tests, built with
#                                            ThreadSanitizer in build-tsan/
#
# In the checking builds a finding stops the program that made it, and every report
# (the programs the tests start included, whose standard error the tests often
# capture) is written to <build>/sanitizer-logs: any report there fails the run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${TONVALE_JOBS:-$(nproc)}

mode=normal
case "${1:-}" in
  --sanitize) mode=sanitize; shift ;;
  --tsan) mode=tsan; shift ;;
esac

checking=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONVALE_BUILD_BENCHMARKS=OFF)
# The ASan build uses clang: with GCC, UndefinedBehaviorSanitizer beside
# AddressSanitizer ignores log_path and writes only to standard error, where a report
# from a program a test starts would be lost in the output the test captures.
# The TSan build uses GCC: clang 15's ThreadSanitizer stopped with an internal CHECK
# failure when a worker thread started a tool.

# The tests that run several threads in one process or start the command line, which
# runs the intake pipeline and the runner on threads of their own.
tsan_tests='ProbeBatch|ExtractionRunnerParallelTest|ExtractionRunnerStreamingTest|ExtractionRunnerEvents|ExtractionRunnerLoudness|RunIntoAnExistingFolder|ExtractCommand|ExtractFolders|ExtractProgress|ProbeCommand|Chapters\.|ExtractLoudness'
tsan_targets=(probe_tests extract_tests cli_tests cli_extract_tests cli_formats_tests)

case $mode in
  normal)
    build_dir=${TONVALE_BUILD_DIR:-$root/build}
    "$root/scripts/build.sh"
    cd "$build_dir"
    exec ctest --output-on-failure -j "$jobs" "$@"
    ;;
  sanitize)
    build_dir=${TONVALE_SANITIZE_BUILD_DIR:-$root/build-sanitize}
    TONVALE_BUILD_DIR=$build_dir "$root/scripts/build.sh" "${checking[@]}" \
      -DCMAKE_CXX_COMPILER=clang++-15 -DTONVALE_SANITIZE=address,undefined
    ;;
  tsan)
    build_dir=${TONVALE_TSAN_BUILD_DIR:-$root/build-tsan}
    "$root/scripts/install-deps.sh"
    cmake -S "$root" -B "$build_dir" "${checking[@]}" -DCMAKE_CXX_COMPILER=g++ -DTONVALE_SANITIZE=thread >/dev/null
    cmake --build "$build_dir" -j "$jobs" --target "${tsan_targets[@]}"
    set -- -R "$tsan_tests" "$@"
    ;;
esac

logs=$build_dir/sanitizer-logs
rm -rf "$logs"
mkdir -p "$logs"
suppressions=$root/scripts/sanitizers
# halt_on_error: the first finding ends the program with a failure status;
# log_path: one file per reporting process, read below. Reports name functions and
# lines through the symbolizer of the same LLVM as clang.
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-15/bin/llvm-symbolizer
if [[ $mode == sanitize ]]; then
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:log_path=$logs/asan"
  export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$logs/ubsan"
else
  # die_after_fork=0: each tool is started by fork and exec from a process that already
  # runs threads, which ThreadSanitizer otherwise refuses once a thread starts afterwards.
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions=$suppressions/tsan.supp:log_path=$logs/tsan"
fi

cd "$build_dir"
status=0
ctest --output-on-failure -j "$jobs" "$@" || status=$?

shopt -s nullglob
# Now and then, under load, LeakSanitizer's own tracer is stopped by a signal while it
# gathers the threads at a program's end: that leak check did not run, and its log
# holds no finding. set_aside_unrun_leak_checks moves such logs to the notes folder and
# says how many it moved; any other log is a finding.
notes=$build_dir/sanitizer-notes
rm -rf "$notes"
set_aside_unrun_leak_checks() {
  local log moved=0
  for log in "$logs"/*; do
    if grep -q 'LeakSanitizer has encountered a fatal error' "$log" && grep -q 'Tracer caught signal' "$log" \
      && ! grep -q -E 'ERROR: |runtime error|WARNING: ' "$log"; then
      mkdir -p "$notes"
      mv "$log" "$notes/"
      echo "note: a leak check could not run (its log: $notes/${log##*/})" >&2
      moved=$((moved + 1))
    fi
  done
  echo "$moved"
}
# Only then, and only when no log holds a finding, the tests that failed run once more:
# a test that fails again still fails the run.
if (($(set_aside_unrun_leak_checks))) && ((status != 0)) && [[ -z $(ls -A "$logs") ]]; then
  echo "running the failed tests again" >&2
  status=0
  ctest --output-on-failure -j "$jobs" --rerun-failed || status=$?
  set_aside_unrun_leak_checks >/dev/null
fi
reports=("$logs"/*)
for report in "${reports[@]}"; do
  echo "=== sanitizer report: $report" >&2
  cat "$report" >&2
done
if ((${#reports[@]})); then
  echo "${#reports[@]} sanitizer report(s) in $logs" >&2
  exit 1
fi
exit "$status"
