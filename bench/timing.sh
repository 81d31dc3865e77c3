# shellcheck shell=bash
# Shared by the benchmarks that time whole commands side by side; sourced, not run.
# A script sets `out` (the folder each side writes) before it calls settle or time_side.

# require_tools TOOL...: stops the benchmark when one of them cannot be run.
require_tools() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (build tonvale_cli first)" >&2; exit 2; }
  done
}

now() { echo "${EPOCHREALTIME/./}"; } # microseconds
load() { cut -d' ' -f1-3 /proc/loadavg; }
# Each side writes its files; without a sync the disk would still be writing one
# side's output back while the other side is timed.
settle() { rm -rf "${out:?}"; sync; }

# time_side KEY COMMAND...: runs after a settle and adds its time to KEY's total.
declare -A total
time_side() {
  local key=$1; shift
  settle
  local t0; t0=$(now)
  "$@"
  total[$key]=$(( ${total[$key]:-0} + $(now) - t0 ))
}
