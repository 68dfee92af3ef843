#!/usr/bin/env bash
# load-cost.sh [BUILD_DIR] [REPETITIONS]: what a checked load of the module
# costs (its checks, its trial in the trial program, the load; wall time) in
# a host that holds 0 and 2048 MiB of memory it has written, side by side, and
# the ratio of the two (benchmarks/load_bench.cpp; medians of REPETITIONS,
# default 10). BUILD_DIR defaults to build-bench, configured as Release with
# the benchmarks where it is not a build folder yet.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
repetitions=${2:-10}
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DDTM_BUILD_TESTS=OFF -DDTM_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target load_bench -j"$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export DTM_REGISTRY_FILE="$work/registry"
"$build/bin/load_bench" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
  --benchmark_out="$work/load.json" --benchmark_out_format=json >/dev/null 2>"$work/log" || { cat "$work/log" >&2; exit 1; }
echo "machine: $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)), $(uname -r), load $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work/load.json" "$repetitions" <<'PYTHON'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {r["run_name"]: r["real_time"] for r in runs if r.get("aggregate_name") == "median"}
small, large = median["checkedLoad/0/real_time"], median["checkedLoad/2048/real_time"]
print(f"a checked load: {small:.1f} ms in a host holding 0 MiB, {large:.1f} ms holding 2048 MiB "
      f"(medians of {sys.argv[2]}): ratio {large / small:.2f}")
PYTHON
