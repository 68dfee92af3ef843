#!/usr/bin/env bash
# trial-memory.sh [BUILD_DIR...]: the least memory limit, in whole MiB,
# within which the trial of the module passes, for each build folder
# (default build-release and build-test): its trial program run on its
# module as the frame runs it, the limit found by halving between 1 MiB and
# the default, 1024 MiB. The limit counts the worker's address space, or,
# in a build with a sanitizer, its allocator's heap and what it holds
# resident (docs/dtmframe.md, "The trial in a separate process").
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- build-release build-test

# The trial program's verdict on the module within a limit of $1 MiB: its
# parent is the shell that gives its own number, its answer a pipe.
verdict() {
  bash -c '"$0" "$1" $$ 30 "$2" 300000 3>&1 >/dev/null 2>&1; :' "$trial" "$module" "$1" | tail -n 1
}

echo "machine: $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)), $(uname -sr)"
for build in "$@"; do
  trial=$(realpath "$build/bin/dtmframe-trial")
  module=$(realpath "$build/bin/TVQOVPB15010201.so")
  if [ "$(verdict 1024)" != passed ]; then
    echo "$build: the trial does not pass within 1024 MiB ($(verdict 1024))"
    continue
  fi
  low=0
  high=1024
  while [ $((high - low)) -gt 1 ]; do
    middle=$(((low + high) / 2))
    if [ "$(verdict "$middle")" = passed ]; then high=$middle; else low=$middle; fi
  done
  echo "$build: the module's trial passes within $high MiB, not within $low MiB ($(verdict "$low"))"
done
