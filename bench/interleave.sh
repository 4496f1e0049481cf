#!/bin/bash
# Two builds' benchmark figures, interleaved: each round runs one benchmark
# program of build A and of build B, pinned to one core (B first in every
# other round, so a drift of the machine falls on both alike), and prints the
# round's figures side by side; at the end, the medians over the rounds and
# B's over A's. A figure is the benchmark's mean over its repetitions, wall
# (real) time and CPU time, in the benchmark's own unit: on a core that
# something else shares, wall time grows and CPU time does not. Arguments
# after the builds go to the program (e.g. --benchmark_repetitions=5 for a
# benchmark that does not repeat of itself).
#
#   bench/interleave.sh [-k ROUNDS] [-c CORE] [-p PROGRAM] [-f FILTER] BUILD_A BUILD_B [ARGUMENT ...]
#   defaults: 5 rounds, the last core, BattleBench, 'BM_Step/(500|1000)/'
#   e.g. bench/interleave.sh -k 9 -c 13 /work/baseline/build-rel build-rel
set -euo pipefail

usage() { echo "usage: $0 [-k ROUNDS] [-c CORE] [-p PROGRAM] [-f FILTER] BUILD_A BUILD_B [ARGUMENT ...]" >&2; exit 2; }
rounds=5 core=$(($(nproc) - 1)) program=BattleBench filter='BM_Step/(500|1000)/'
while getopts k:c:p:f: opt; do
  case $opt in
    k) rounds=$OPTARG ;; c) core=$OPTARG ;; p) program=$OPTARG ;; f) filter=$OPTARG ;; *) usage ;;
  esac
done
shift $((OPTIND - 1))
[[ $# -ge 2 && $rounds =~ ^[1-9][0-9]*$ ]] || usage
builds=("$1" "$2")
shift 2
for b in "${builds[@]}"; do
  [[ -x $b/bench/$program ]] || { echo "$0: no $b/bench/$program" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run of build $1 (A or B) in round $2 with the program's arguments $3...:
# "round name wall cpu unit" lines of the means.
run() {
  local side=$1 round=$2 dir=${builds[$([[ $1 == A ]] && echo 0 || echo 1)]}
  shift 2
  taskset -c "$core" "$dir/bench/$program" --benchmark_filter="$filter" \
    --benchmark_out="$work/out.csv" --benchmark_out_format=csv "$@" > "$work/log" 2>&1 ||
    { cat "$work/log" >&2; echo "$0: $dir/bench/$program failed" >&2; exit 1; }
  awk -F, -v round="$round" '$1 ~ /_mean"$/ {
      name = $1; gsub(/"|_mean$|\/[a-z_]+:[^\/]*/, "", name)
      print round, name, $3, $4, $5 }' "$work/out.csv" >> "$work/$side"
  [[ -s $work/$side ]] || { echo "$0: no repeated benchmark of $program matches '$filter'" >&2; exit 1; }
}

median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Column $3 of benchmark $1's lines of build $2, one a round.
column() { awk -v n="$1" -v c="$3" '$2 == n { print $c }' "$work/$2"; }
# One line: label, benchmark, A's and B's wall time and B's over A's, the same of CPU time, the unit.
row() {
  awk -v l="$1" -v n="$2" -v aw="$3" -v bw="$4" -v ac="$5" -v bc="$6" -v u="$7" 'BEGIN {
    printf "%-6s %-22s %10.3f %10.3f %7.3f %10.3f %10.3f %7.3f %s\n", l, n, aw, bw, bw / aw, ac, bc, bc / ac, u }'
}

echo "$program, filter '$filter', $rounds rounds on core $core; A = ${builds[0]}, B = ${builds[1]}"
printf '%-6s %-22s %10s %10s %7s %10s %10s %7s %s\n' round benchmark "A wall" "B wall" B/A "A cpu" "B cpu" B/A unit
for ((r = 1; r <= rounds; ++r)); do
  if ((r % 2)); then run A "$r" "$@"; run B "$r" "$@"; else run B "$r" "$@"; run A "$r" "$@"; fi
  join <(awk -v r="$r" '$1 == r { print $2, $3, $4, $5 }' "$work/A" | sort) \
       <(awk -v r="$r" '$1 == r { print $2, $3, $4 }' "$work/B" | sort) | sort -V |
    while read -r name aw ac unit bw bc; do row "$r" "$name" "$aw" "$bw" "$ac" "$bc" "$unit"; done
done
echo "medians over $rounds rounds:"
for name in $(awk '{ print $2 }' "$work/A" | sort -uV); do
  row median "$name" "$(column "$name" A 3 | median)" "$(column "$name" B 3 | median)" \
    "$(column "$name" A 4 | median)" "$(column "$name" B 4 | median)" "$(column "$name" A 5 | head -1)"
done
