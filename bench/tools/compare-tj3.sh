#!/usr/bin/env bash
# Times "kvt-tool schedule plan.xml" against tj3 on the same generated plan (the size benchmarks'
# layered plan: summaries of 49 tasks, 1-2 finish-to-start links a task, a calendar with a lunch
# break), from process start to the last line written. Both write the schedule: kvt-tool one line
# a task to a file, tj3 a CSV task report. Also times "kvt-tool import plan.xml plan.kvt" (the
# save included) and "kvt-tool schedule plan.kvt". Prints wall and CPU (user + system) seconds a run.
#
# Usage: bench/tools/compare-tj3.sh [BUILD_DIR]     (default: build-rel, a Release build:
#          KVT_BUILD_TYPE=Release KVT_BUILD_DIR=build-rel scripts/build)
#   KVT_SIZES="1000 10000 100000"  plan sizes for kvt-tool
#   TJ3_SIZES="1000 10000"         plan sizes for tj3 (it takes minutes beyond 10,000 tasks; "" for none)
# tj3 is not installed by scripts/deps: install it with "apt-get install tj3" (Debian package
# tj3). Without it the script times kvt-tool alone.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${1:-build-rel}
KVT_SIZES=${KVT_SIZES-"1000 10000 100000"}
TJ3_SIZES=${TJ3_SIZES-"1000 10000"}
tool="$BUILD_DIR/tools/kvt-tool"
generator="$BUILD_DIR/bench/tools/kvt_layered_plan"
for program in "$tool" "$generator"; do
  if [ ! -x "$program" ]; then
    echo "missing $program: build the targets kvt-tool and kvt_layered_plan in $BUILD_DIR" >&2
    exit 1
  fi
done
have_tj3=1
if ! command -v tj3 >/dev/null; then
  have_tj3=0
  echo "tj3 is not installed (apt-get install tj3): timing kvt-tool alone" >&2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a command in $work/N, its output to files there; sets wall and cpu (seconds).
timed() {
  local dir=$1; shift
  local TIMEFORMAT='%R %U %S'
  local times
  times=$( { time (cd "$dir" && "$@" >out.txt 2>err.txt) ; } 2>&1 ) || {
    echo "failed: $* (in $dir)" >&2; cat "$dir/err.txt" >&2; exit 1; }
  read -r wall user sys <<<"$times"
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
}

sizes=$(printf '%s\n' $KVT_SIZES $TJ3_SIZES | sort -n -u)
printf '%8s  %-26s %8s %8s\n' tasks program wall cpu
for n in $sizes; do
  dir="$work/$n"
  mkdir -p "$dir"
  "$generator" "$n" "$dir" >/dev/null
  kvt_wall=""
  kvt_cpu=""
  if [[ " $KVT_SIZES " == *" $n "* ]]; then
    timed "$dir" "$PWD/$tool" schedule plan.xml
    lines=$(($(wc -l <"$dir/out.txt") - 2))  # the header and the project summary
    [ "$lines" -eq "$n" ] || { echo "kvt-tool printed $lines tasks of $n" >&2; exit 1; }
    kvt_wall=$wall
    kvt_cpu=$cpu
    printf '%8d  %-26s %8.2f %8.2f\n' "$n" "kvt-tool schedule plan.xml" "$wall" "$cpu"
    # The import with its save, and the schedule of the saved document.
    timed "$dir" "$PWD/$tool" import plan.xml plan.kvt
    printf '%8d  %-26s %8.2f %8.2f\n' "$n" "kvt-tool import" "$wall" "$cpu"
    timed "$dir" "$PWD/$tool" schedule plan.kvt
    printf '%8d  %-26s %8.2f %8.2f\n' "$n" "kvt-tool schedule plan.kvt" "$wall" "$cpu"
    rm -f "$dir/plan.kvt"
  fi
  if [ "$have_tj3" = 1 ] && [[ " $TJ3_SIZES " == *" $n "* ]]; then
    timed "$dir" tj3 --silent --no-color plan.tjp
    [ -s "$dir/schedule.csv" ] || { echo "tj3 wrote no schedule" >&2; exit 1; }
    printf '%8d  %-26s %8.2f %8.2f\n' "$n" "tj3 plan.tjp" "$wall" "$cpu"
    if [ -n "$kvt_wall" ]; then
      awk -v tw="$wall" -v kw="$kvt_wall" -v tc="$cpu" -v kc="$kvt_cpu" 'BEGIN {
        printf "%8s  tj3 / kvt-tool: %.0f times the wall time, %.0f times the CPU time\n", "",
               tw / (kw > 0 ? kw : 0.01), tc / (kc > 0 ? kc : 0.01) }'
    fi
  fi
done
