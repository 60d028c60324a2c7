#!/usr/bin/env bash
# Times how long each program takes to show its first window, beside a bare
# Qt Widgets window (bench_bare_window: a QApplication and an empty
# QMainWindow) and the same with a menu and a line of Japanese in the
# programs' font (bench_bare_window --text): from just before the program starts to the X server mapping
# its first top-level window (bench_first_map), on an X server of the
# benchmark's own (Xvfb, no window manager). Each program is then ended as a
# log-out ends it. Runs every program once untimed (settings and data folder
# made, page cache warm), then ROUNDS rounds taking the programs in turn.
# usage: bench/startup.sh [ROUNDS]   (default 20; builds what it runs in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-20}
command -v Xvfb > /dev/null || { echo "needs Xvfb: apt-get install xvfb" >&2; exit 1; }
scripts/build editor notifier notifier_window_module bench_bare_window bench_first_map > /dev/null
map=build/bench/bench_first_map
bare=build/bench/bench_bare_window
notifier=build/notifier/ヨミカネ
editor=build/editor/「ルカモ」「ヨミカネ」用入力

# Settings, home (the editor's data folder) and runtime folder of its own:
# nothing of the user's is read or written.
work=$(mktemp -d)
mkdir -p "$work/home" && mkdir -m 700 "$work/run"
export XDG_CONFIG_HOME="$work/config" HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> "$work/display" > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2> /dev/null; rm -rf "$work"' EXIT
read -r display < "$work/display"
export DISPLAY=":$display"

names=(bare text notifier editor editor_file)
# run NAME: appends "NAME milliseconds" to $work/times.
run() {
  local ms
  ms=$(case $1 in
    bare) "$map" "$bare" ;;
    text) "$map" "$bare" --text ;;
    notifier) "$map" "$notifier" --dir examples ;;
    editor) "$map" "$editor" ;;
    editor_file) "$map" "$editor" examples/家族.txt ;;
  esac 2>> "$work/log") || { cat "$work/log" >&2; exit 1; }
  echo "$1 $ms" >> "$work/times"
}
for name in "${names[@]}"; do
  run "$name"
done
: > "$work/times"
# Each round starts with the next program, so that none always follows the same one.
for ((r = 0; r < rounds; r++)); do
  for ((i = 0; i < ${#names[@]}; i++)); do
    run "${names[(i + r) % ${#names[@]}]}"
  done
done
sort -k1,1 -k2,2n "$work/times" | awk '
  { ms[$1, ++n[$1]] = $2 }
  function median(name) { k = n[name]; return k % 2 ? ms[name, (k + 1) / 2] : (ms[name, k / 2] + ms[name, k / 2 + 1]) / 2 }
  END {
    split("bare text notifier editor editor_file", order, " ")
    split("bare window|bare window with a menu and a line of Japanese|ヨミカネ --dir examples|editor, no file|editor, examples/家族.txt", label, "|")
    base = median("bare")
    text = median("text")
    printf "first window shown, %d rounds: median (lowest-highest) ms, median / bare window, median / window with text\n", n["bare"]
    for (i = 1; i <= 5; i++) {
      m = median(order[i])
      printf "  %6.1f  (%5.1f-%5.1f)  %.2fx  %.2fx  %s\n", m, ms[order[i], 1], ms[order[i], n[order[i]]], m / base, m / text, label[i]
    }
  }'
