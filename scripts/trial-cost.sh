#!/usr/bin/env bash
# trial-cost.sh [BUILD_DIR] [RUNS]: what the trial of the module costs the
# frame in CPU time (user and system, the trial's process included). Runs
# `dtmframe items` RUNS times (default 20) as it is, and as often with a
# stand-in trial program that answers at once (DTMFRAME_TRIAL), in turn;
# the difference is the trial. BUILD_DIR defaults to build-release.
set -euo pipefail
build=$(realpath "${1:-build-release}")
runs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A program, as the frame library runs no script as its trial program.
printf '#include <unistd.h>\nint main(void) { return write(3, "started\\npassed\\n", 15) == 15 ? 0 : 1; }\n' |
  cc -x c -o "$work/answers-at-once" -

# The CPU seconds of one run of the command, children included.
cpu() {
  local TIMEFORMAT='%U %S' times
  times=$({ time "$@" >/dev/null 2>&1; } 2>&1)
  awk -v u="${times% *}" -v s="${times#* }" 'BEGIN {print u + s}'
}

# Turn about, so that a change in the machine's load meets both alike.
export DTM_REGISTRY_FILE="$work/registry"
with=0
without=0
for _ in $(seq "$runs"); do
  with=$(awk -v a="$with" -v b="$(cpu "$build/bin/dtmframe" items)" 'BEGIN {print a + b}')
  without=$(awk -v a="$without" -v b="$(cpu env DTMFRAME_TRIAL="$work/answers-at-once" "$build/bin/dtmframe" items)" \
    'BEGIN {print a + b}')
done
echo "machine: $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)), load $(cut -d' ' -f1 /proc/loadavg)"
awk -v w="$with" -v o="$without" -v n="$runs" -v b="$build" 'BEGIN {
  printf "%s: dtmframe items %.3f s CPU with the trial, %.3f s with an answer at once (mean of %d runs): the trial %.3f s\n",
         b, w / n, o / n, n, (w - o) / n }'
