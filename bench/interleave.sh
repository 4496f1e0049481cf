#!/bin/bash
# Two builds' benchmark figures, interleaved: each round runs one benchmark
# program of build A and of build B, pinned to one core (B first in every
# other round, so a drift of the machine falls on both alike), and prints the
# round's figures side by side; at the end, the medians over the rounds and
# B's over A's. A figure is the benchmark's mean over its repetitions, wall
# (real) time and CPU time, in the benchmark's own unit: on a core that
# something else shares, wall time grows and CPU time does not.
#
#   bench/interleave.sh [-k ROUNDS] [-c CORE] [-p PROGRAM] [-f FILTER] BUILD_A BUILD_B
#   defaults: 5 rounds, the last core, BattleBench, 'BM_Step/(500|1000)/'
#   e.g. bench/interleave.sh -k 9 -c 13 /work/baseline/build-rel build-rel
set -euo pipefail

usage() { echo "usage: $0 [-k ROUNDS] [-c CORE] [-p PROGRAM] [-f FILTER] BUILD_A BUILD_B" >&2; exit 2; }
rounds=5 core=$(($(nproc) - 1)) program=BattleBench filter='BM_Step/(500|1000)/'
while getopts k:c:p:f: opt; do
  case $opt in
    k) rounds=$OPTARG ;; c) core=$OPTARG ;; p) program=$OPTARG ;; f) filter=$OPTARG ;; *) usage ;;
  esac
done
shift $((OPTIND - 1))
[[ $# -eq 2 && $rounds =~ ^[1-9][0-9]*$ ]] || usage
builds=("$1" "$2")
for b in "${builds[@]}"; do
  [[ -x $b/bench/$program ]] || { echo "$0: no $b/bench/$program" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run of build $1 (A or B) in round $2: "round name wall cpu unit" lines of the means.
run() {
  local dir=${builds[$([[ $1 == A ]] && echo 0 || echo 1)]}
  taskset -c "$core" "$dir/bench/$program" --benchmark_filter="$filter" \
    --benchmark_out="$work/out.csv" --benchmark_out_format=csv > "$work/log" 2>&1 ||
    { cat "$work/log" >&2; echo "$0: $dir/bench/$program failed" >&2; exit 1; }
  awk -F, -v round="$2" '$1 ~ /_mean"$/ {
      name = $1; gsub(/"|_mean$|\/[a-z_]+:[^\/]*/, "", name)
      print round, name, $3, $4, $5 }' "$work/out.csv" >> "$work/$1"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "$program, filter '$filter', $rounds rounds on core $core; A = ${builds[0]}, B = ${builds[1]}"
printf '%-6s %-22s %10s %10s %7s %10s %10s %7s %s\n' round benchmark "A wall" "B wall" B/A "A cpu" "B cpu" B/A unit
for ((r = 1; r <= rounds; ++r)); do
  if ((r % 2)); then run A "$r"; run B "$r"; else run B "$r"; run A "$r"; fi
  join -j1 <(awk -v r="$r" '$1 == r { print $2, $3, $4, $5 }' "$work/A" | sort) \
           <(awk -v r="$r" '$1 == r { print $2, $3, $4 }' "$work/B" | sort) | sort -V |
    awk -v r="$r" '{ printf "%-6s %-22s %10.3f %10.3f %7.3f %10.3f %10.3f %7.3f %s\n",
                     r, $1, $2, $5, $5 / $2, $3, $6, $6 / $3, $4 }'
done
echo "medians over $rounds rounds:"
for name in $(awk '{ print $2 }' "$work/A" | sort -uV); do
  figures=()
  for side in A B; do
    for column in 3 4; do figures+=("$(awk -v n="$name" -v c=$column '$2 == n { print $c }' "$work/$side" | median)"); done
  done
  unit=$(awk -v n="$name" '$2 == n { print $5; exit }' "$work/A")
  awk -v n="$name" -v u="$unit" -v aw="${figures[0]}" -v ac="${figures[1]}" -v bw="${figures[2]}" -v bc="${figures[3]}" \
    'BEGIN { printf "%-6s %-22s %10.3f %10.3f %7.3f %10.3f %10.3f %7.3f %s\n", "median", n, aw, bw, bw / aw, ac, bc, bc / ac, u }'
done
