#!/usr/bin/env bash
# Times the editor's main window on a full list: a data file of 32,767
# records shaped like the editor's files opened through 開く (新規) into the
# window's list (offscreen), beside `--list` of the same file; then one line
# clicked, deleted, a record added above a selected line, that line
# rewritten, the list saved under a new name, the rewrite undone and redone.
# Compares the process's memory with the file's decoded size.
# usage: bench/editor.sh [RUNS]   (default 7; builds what it runs in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build --target editor bench_form1 > /dev/null
exe=build/editor/「ルカモ」「ヨミカネ」用入力
bench=build/bench/bench_form1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
python3 bench/gen_data.py 32767 "$work/data" --files 1
file="$work/data/data00.txt"
cat "$file" > /dev/null   # warm the page cache

# `--list`: the best wall time of the runs, and its peak resident KB.
best=999
for _ in $(seq "$runs"); do
  t0=$EPOCHREALTIME
  "$exe" --list "$file" > /dev/null
  t1=$EPOCHREALTIME
  best=$(awk -v a="$t0" -v b="$t1" -v best="$best" 'BEGIN { t = (b - a) * 1000; print (t < best ? t : best) }')
done
/usr/bin/time -f "%M" -o "$work/t" "$exe" --list "$file" > /dev/null
read -r list_kb < "$work/t"

# The window: each figure the lowest of the runs.
for _ in $(seq "$runs"); do
  "$bench" "$file" "$work/saved.txt" 2> /dev/null
done | awk -v list_ms="$best" -v list_kb="$list_kb" '
  !($1 in low) || $2 < low[$1] { low[$1] = $2 }
  END {
    printf "%-34s %8.1f ms  (peak %d KB)\n", "--list, the same file", list_ms, list_kb
    printf "%-34s %8.1f ms  (processor %.1f ms)\n", "open into the window'"'"'s list", low["open_window_ms"], low["open_window_cpu_ms"]
    n = split("click delete add rewrite save_as undo redo", cmd, " ")
    worst = 0
    for (i = 1; i <= n; i++) {
      printf "%-34s %8.1f ms  (processor %.1f ms)\n", cmd[i], low[cmd[i] "_ms"], low[cmd[i] "_cpu_ms"]
      if (low[cmd[i] "_ms"] > worst) worst = low[cmd[i] "_ms"]
    }
    printf "lines listed: %d\n", low["lines"]
    printf "list ready in %.0f ms (target within 300 ms) and %.2fx --list (target within 3x)\n", low["open_window_ms"], low["open_window_ms"] / list_ms
    printf "slowest command %.1f ms (target within 50 ms)\n", worst
    grown = low["peak_kb"] - low["baseline_kb"]
    printf "memory: %d KB with the empty window, %d KB at the peak after the open, %d KB at the peak: %d KB more for a file of %d KB decoded, %.2fx (target within 2x)\n", \
      low["baseline_kb"], low["open_peak_kb"], low["peak_kb"], grown, low["decoded_kb"], grown / low["decoded_kb"]
    own = low["anon_high_kb"] - low["baseline_anon_kb"]
    mapped = low["file_high_kb"] - low["baseline_file_kb"]
    printf "  of that, the program'"'"'s own memory: %d KB more, %.2fx the decoded size; pages of fonts and libraries read from their files (shared, clean): %d KB more\n", \
      own, own / low["decoded_kb"], mapped
  }'
