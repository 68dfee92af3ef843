#!/usr/bin/env bash
# frame-work.sh [BUILD_DIR] [RUNS]: the frame's own work in a start of
# `dtmframe info`, in instructions (callgrind's count). Each of RUNS runs
# (default 3) starts it twice under callgrind. First alone: the count of the
# dtmframe process from its first instruction to its exit (the system's
# loader, the checks, the checksum, finding the trial program, loading the
# module, the output), while the trial program it starts runs outside
# callgrind, at its own speed. Under valgrind the frame has no process
# descriptor for the trial program (it starts it by posix_spawn), so a wait
# looks at its end every few milliseconds, a few hundred instructions a
# look: the polls are counted and shown, as many would mean the count
# follows the load. Then with its children traced, for the counts of the
# trial program and its worker, apart from the frame's (the worker's is
# mostly the module's own work, it builds every item; what the trial costs
# is trial-cost.sh's); the frame starts no other process, and a run that
# shows one fails. The figure is the median of the runs.
# BUILD_DIR defaults to build-release, a Release build.
set -euo pipefail
build=$(realpath "${1:-build-release}")
runs=${2:-3}
command -v valgrind >/dev/null || { echo "frame-work.sh: needs valgrind" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export DTM_REGISTRY_FILE="$work/registry"

# A process's count, and a function's count with what it calls.
total() { awk '/^totals:/ {print $2}' "$1"; }
inclusive() {  # file pattern
  callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null |
    awk -v pattern="$2" '$0 ~ pattern {gsub(",", "", $1); print $1; exit}'
}
# How often a process called poll: once for each look of a wait. Callgrind
# names a function in full at its first mention, by its number after that.
polls() {
  awk '/^c?fn=\(/ {
         id = $1; sub(/^c?fn=\(/, "", id); sub(/\).*/, "", id)
         rest = $0; if (sub(/^[^)]*\) /, "", rest)) name[id] = rest
         if ($0 ~ /^cfn=/) callee = name[id]
       }
       /^calls=/ { split($1, number, "="); if (callee == "poll") calls += number[2] }
       END { print calls + 0 }' "$1"
}

for run in $(seq "$runs"); do
  mkdir -p "$work/$run/children"
  for traced in alone children; do
    options=(--callgrind-out-file="$work/$run/alone")
    [ "$traced" = alone ] || options=(--trace-children=yes --callgrind-out-file="$work/$run/children/%p")
    valgrind --tool=callgrind "${options[@]}" "$build/bin/dtmframe" info >"$work/$run/output" 2>"$work/$run/log" || {
      echo "frame-work.sh: dtmframe info failed under callgrind:" >&2
      cat "$work/$run/output" "$work/$run/log" >&2
      exit 1
    }
  done
  main="$work/$run/alone"
  cd "$work/$run/children"
  # The trial program, then its worker, which it starts.
  mapfile -t trial < <(grep -l '^cmd: .*/dtmframe-trial ' [0-9]* | sort -n)
  [ "${#trial[@]}" -eq 2 ] || { echo "frame-work.sh: ${#trial[@]} trial processes, not 2" >&2; exit 1; }
  mapfile -t others < <(grep -L -e '^cmd: .*/dtmframe info$' -e '^cmd: .*/dtmframe-trial ' [0-9]*)
  [ "${#others[@]}" -eq 0 ] || {
    echo "frame-work.sh: dtmframe started ${#others[@]} other processes:" >&2
    grep -h '^cmd:' "${others[@]}" >&2
    exit 1
  }
  echo "$(total "$main") $(inclusive "$main" 'dtmframe::loadProblem\[') $(inclusive "$main" 'dtmframe::loadedChecksum\[') \
$(inclusive "$main" 'dtmframe::trial::problem\(') $(inclusive "$main" 'load_steps::openWithLoader\(') \
$(total "${trial[0]}") $(total "${trial[1]}") $(polls "$main")" >>"$work/counts"
  cd - >/dev/null
done

echo "$build ($(awk -F= '/^CMAKE_BUILD_TYPE:/ {print $2}' "$build/CMakeCache.txt") build), $runs runs of dtmframe info under callgrind"
sort -n "$work/counts" | awk -v runs="$runs" '
  { line[NR] = $0 }
  END {
    split(line[int((runs + 1) / 2)], m)
    printf "the frame start'"'"'s own work, the dtmframe process: %.2f M instructions (median; runs:", m[1] / 1e6
    for (i = 1; i <= runs; ++i) { split(line[i], r); printf " %.2f", r[1] / 1e6 }
    printf "), %d polls while it waits for the trial program\n", m[8]
    printf "  of which the checks before loading %.2f M, the checksum %.2f M, the trial (finding the program, waiting for it) %.2f M, the module loaded in the process %.2f M\n",
           m[2] / 1e6, m[3] / 1e6, m[4] / 1e6, m[5] / 1e6
    printf "apart: the trial program %.2f M, its worker %.2f M (the module built in it)\n", m[6] / 1e6, m[7] / 1e6
  }'
