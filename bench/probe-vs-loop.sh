#!/usr/bin/env bash
# Times `tonvale-cli probe` on 40 media files against a plain shell loop running the
# same ffprobe command on the same files, alternating over several rounds, and prints
# both median wall times and their ratio (target: at most 0.6 on two cores).
#
#   bench/probe-vs-loop.sh BUILD_DIR [ROUNDS]
set -euo pipefail

build=$(cd "${1:?usage: probe-vs-loop.sh BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-5}
cli=$build/bin/tonvale-cli
fixtures=$build/fixtures
[[ -x $cli ]] || { echo "no $cli: build the tonvale_cli target first" >&2; exit 1; }
if [[ ! -f $fixtures/.stamp ]]; then
    bash "$(dirname "$0")/../tests/fixtures/make-media-fixtures.sh" "$fixtures"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 40 files: the fixtures over and over under names of their own.
mapfile -t sources < <(find "$fixtures" -maxdepth 1 -type f ! -name '.*' | sort)
files=()
for ((i = 0; i < 40; i++)); do
    source=${sources[i % ${#sources[@]}]}
    name=$(printf '%02d-%s' "$i" "$(basename "$source")")
    cp "$source" "$work/$name"
    files+=("$work/$name")
done

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Warm the page cache and check both sides see the same number of files.
lines=$("$cli" probe "${files[@]}" 2>/dev/null | wc -l)
[[ $lines -eq 40 ]] || { echo "tonvale-cli printed $lines lines for 40 files" >&2; exit 1; }

cli_times=()
loop_times=()
for ((r = 1; r <= rounds; r++)); do
    start=$(now)
    "$cli" probe "${files[@]}" >/dev/null 2>&1
    cli_times+=("$(elapsed "$start")")

    start=$(now)
    for f in "${files[@]}"; do
        ffprobe -v quiet -print_format json -show_format -show_streams -show_chapters -show_error "$f" >/dev/null
    done
    loop_times+=("$(elapsed "$start")")
done

cli_median=$(median "${cli_times[@]}")
loop_median=$(median "${loop_times[@]}")
printf 'files: 40, rounds: %d, cores: %d\n' "$rounds" "$(nproc)"
printf 'tonvale-cli probe   median %.3f s  (rounds: %s)\n' "$cli_median" "${cli_times[*]}"
printf 'ffprobe shell loop  median %.3f s  (rounds: %s)\n' "$loop_median" "${loop_times[*]}"
awk -v c="$cli_median" -v l="$loop_median" 'BEGIN { printf "ratio cli/loop: %.2f (target <= 0.60)\n", c / l }'
