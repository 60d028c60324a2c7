#!/usr/bin/env bash
# Times `ヨミカネ --print` over 1,000,000 records shaped like the editor's
# files beside `wc -l` over the same files (the floor of merely reading them)
# and remind over the same dates, and compares peak memory for 1,000 records,
# 1,000,000 records, and a folder whose first file of 1,022 records ends one
# item short of a batch before a file of 500,000.
# usage: bench/run.sh [RECORDS]   (default 1000000; needs a build in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-1000000}
exe=build/notifier/ヨミカネ
[ -x "$exe" ] || { echo "build first: scripts/build" >&2; exit 1; }
command -v remind >/dev/null || { sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo; $sudo apt-get install -y -qq remind >/dev/null; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"   # no settings of the user are read
python3 bench/gen_data.py "$n" "$work/big" --remind "$work/big.rem"
python3 bench/gen_data.py 1000 "$work/small"
python3 bench/gen_data.py 0 "$work/straddle" --sizes 1022,500000
cat "$work"/big/*.txt "$work"/straddle/*.txt > /dev/null   # warm the page cache

# best of 7 runs: wall seconds (to the microsecond) and peak resident KB
measure() {
  local best_t=999 t0 t1 t m
  for _ in 1 2 3 4 5 6 7; do
    t0=$EPOCHREALTIME
    "$@" > /dev/null
    t1=$EPOCHREALTIME
    t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }')
    if awk "BEGIN{exit !($t < $best_t)}"; then best_t=$t; fi
  done
  /usr/bin/time -f "%M" -o "$work/t" "$@" > /dev/null
  read -r m < "$work/t"
  echo "$best_t $m"
}

date=2026-12-16
read -r t_yk m_yk < <(measure "$exe" --print --dir "$work/big" --date $date)
read -r t_wc m_wc < <(measure sh -c "wc -l $work/big/*.txt")
read -r t_rm m_rm < <(measure remind -q "$work/big.rem" $date)
read -r t_sm m_sm < <(measure "$exe" --print --dir "$work/small" --date $date)
read -r t_st m_st < <(measure "$exe" --print --dir "$work/straddle" --date $date)
lines=$("$exe" --print --dir "$work/big" --date $date | wc -l)

report() { printf '%8s s %10s KB  %s\n' "$2" "$3" "$1"; }
report "ヨミカネ --print, $n records" "$t_yk" "$m_yk"
report "wc -l, the same files" "$t_wc" "$m_wc"
report "remind, the same dates" "$t_rm" "$m_rm"
report "ヨミカネ --print, 1000 records" "$t_sm" "$m_sm"
report "ヨミカネ --print, 1,022 then 500,000 records" "$t_st" "$m_st"
echo "list lines printed: $lines"
awk -v a="$t_yk" -v w="$t_wc" -v r="$t_rm" -v mb="$m_yk" -v ms="$m_sm" -v mt="$m_st" 'BEGIN {
  printf "time vs wc -l: %.1fx (target within 6x)\n", a / (w > 0 ? w : 0.001)
  printf "remind vs ヨミカネ: %.1fx faster (target at least 6x)\n", r / a
  printf "peak memory %d records vs 1,000: %.2fx (target within 1.5x)\n", '"$n"', mb / ms
  printf "peak memory 1,022 + 500,000 records vs 1,000: %.2fx (target within 1.5x)\n", mt / ms
}'
