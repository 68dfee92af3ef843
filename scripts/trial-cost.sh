#!/usr/bin/env bash
# trial-cost.sh [BUILD_DIR] [RUNS]: what the trial of the module costs the
# frame in CPU time (user and system, the trial's process included). Runs
# `dtmframe items` RUNS times (default 10) as it is, and as often with a
# stand-in trial program that answers at once (DTMFRAME_TRIAL); the
# difference is the trial. BUILD_DIR defaults to build-release.
set -euo pipefail
build=$(realpath "${1:-build-release}")
runs=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '#!/bin/sh\nprintf "started\\ntried\\n" >&3\n' >"$work/answers-at-once"
chmod +x "$work/answers-at-once"

# The CPU seconds of RUNS runs of the command, children included.
cpu() {
  local TIMEFORMAT='%U %S' total=0 times
  for _ in $(seq "$runs"); do
    times=$({ time "$@" >/dev/null 2>&1; } 2>&1)
    total=$(awk -v t="$total" -v u="${times% *}" -v s="${times#* }" 'BEGIN {print t + u + s}')
  done
  echo "$total"
}

export DTM_REGISTRY_FILE="$work/registry"
with=$(cpu "$build/bin/dtmframe" items)
without=$(cpu env DTMFRAME_TRIAL="$work/answers-at-once" "$build/bin/dtmframe" items)
echo "machine: $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)), load $(cut -d' ' -f1 /proc/loadavg)"
awk -v w="$with" -v o="$without" -v n="$runs" -v b="$build" 'BEGIN {
  printf "%s: dtmframe items %.3f s CPU with the trial, %.3f s with an answer at once (mean of %d runs): the trial %.3f s\n",
         b, w / n, o / n, n, (w - o) / n }'
