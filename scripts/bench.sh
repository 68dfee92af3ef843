#!/usr/bin/env bash
# Runs the benchmarks (Release build) and, when valgrind is installed,
# callgrind on the same work, then writes the table of docs/benchmarks.md.
#
#   scripts/bench.sh [--base DIR] [--repetitions N] [--iterations N] [--no-write]
#
# --base DIR      also builds the module and dtmframe clean, Release, in DIR
#                 (another checkout, e.g. of main) and in this tree, one after
#                 the other, and compares the CPU seconds of the two builds
# --repetitions N repetitions per benchmark; the medians stand (default 15)
# --iterations N  iterations per benchmark under callgrind (default 5)
# --no-write      prints the table without writing docs/benchmarks.md
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

base=""
repetitions=15
iterations=5
write=1
while [ $# -gt 0 ]; do
    case "$1" in
    --base) base=$(cd "$2" && pwd); shift 2 ;;
    --repetitions) repetitions=$2; shift 2 ;;
    --iterations) iterations=$2; shift 2 ;;
    --no-write) write=0; shift ;;
    *) echo "bench.sh: unknown option $1" >&2; exit 2 ;;
    esac
done

jobs=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "load $(load)" >"$work/load-start"

# ---- build time: clean Release builds of the module and dtmframe
build_seconds() {  # tree label
    local dir="$work/build-$2"
    cmake -S "$1" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DDTM_BUILD_TESTS=OFF >/dev/null
    /usr/bin/time -f "%U %S %e" -o "$work/time-$2" \
        cmake --build "$dir" --target TVQOVPB15010201 dtmframe -j"$jobs" >/dev/null 2>"$work/log-$2"
    echo "$2 $(cat "$work/time-$2") $(load)" >>"$work/build-times"
    rm -rf "$dir"
}
if [ -n "$base" ]; then
    echo "bench.sh: building $base and this tree clean (Release, -j$jobs)" >&2
    build_seconds "$base" base
    build_seconds "$root" this
fi

# ---- benchmarks
build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DDTM_BUILD_TESTS=OFF -DDTM_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target engine_bench sweep_bench -j"$jobs" >/dev/null
benchmarks=(sweep_bench engine_bench)
for program in "${benchmarks[@]}"; do
    echo "bench.sh: $program, $repetitions repetitions" >&2
    "$build/bin/$program" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
        --benchmark_out="$work/$program.json" --benchmark_out_format=json >&2
done

# ---- instructions: callgrind on the timed loops only
if command -v valgrind >/dev/null; then
    for program in "${benchmarks[@]}"; do
        for name in $("$build/bin/$program" --benchmark_list_tests); do
            echo "bench.sh: callgrind, $program $name, $iterations iterations" >&2
            valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/callgrind.out" \
                "$build/bin/$program" --benchmark_filter="^$name(/|\$)" --iterations="$iterations" >/dev/null 2>&1
            echo "$name $(awk '/^totals:/ {print $2}' "$work/callgrind.out")" >>"$work/instructions"
            rm -f "$work/callgrind.out"*
        done
    done
fi
echo "load $(load)" >"$work/load-end"

python3 - "$work" "$repetitions" "$iterations" "$write" "$root/docs/benchmarks.md" "$jobs" <<'EOF'
import json, os, platform, subprocess, sys

work, repetitions, iterations, write, doc, jobs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4] == "1", sys.argv[5], sys.argv[6]

def medians(program):
    result = {}
    for run in json.load(open(os.path.join(work, program + ".json")))["benchmarks"]:
        if run.get("aggregate_name") == "median":
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
            result[run["run_name"]] = (run["real_time"] * scale, run["cpu_time"] * scale)
    return result

times = {**medians("sweep_bench"), **medians("engine_bench")}
instructions = {}
path = os.path.join(work, "instructions")
if os.path.exists(path):
    for line in open(path):
        name, total = line.split()
        instructions[name] = int(total) / iterations

def cpu_model():
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            return line.split(":", 1)[1].strip()
    return platform.processor()

def ms(value):
    return f"{value:.3f}"

def mega(name):
    return f"{instructions[name] / 1e6:.2f}" if name in instructions else "-"

rows = ["| benchmark | instructions (M) | time (ms) | CPU time (ms) |", "|---|---:|---:|---:|"]
for name in ["build", "buildBare", "attributeSweep", "attributeSweepBare", "createInitializeBuildDelete", "validitySweep"]:
    if name in times:
        rows.append(f"| `{name}` | {mega(name)} | {ms(times[name][0])} | {ms(times[name][1])} |")

ratios = ["", "| ratio | instructions | CPU time |", "|---|---:|---:|"]
for label, work_name, bare in [("build / buildBare", "build", "buildBare"),
                               ("attributeSweep / attributeSweepBare", "attributeSweep", "attributeSweepBare")]:
    by_instructions = f"{instructions[work_name] / instructions[bare]:.2f}" if work_name in instructions and bare in instructions else "-"
    rows_cpu = f"{times[work_name][1] / times[bare][1]:.2f}"
    ratios.append(f"| {label} | {by_instructions} | {rows_cpu} |")

build_rows = []
path = os.path.join(work, "build-times")
if os.path.exists(path):
    lines = {}
    for line in open(path):
        label, user, system, wall, *loadavg = line.split()
        lines[label] = (float(user) + float(system), float(wall), " ".join(loadavg))
    build_rows = ["", "| clean Release build of the module and dtmframe | CPU seconds (user + system) | wall seconds | load after |",
                  "|---|---:|---:|---|"]
    for label, text in [("base", "before (the base tree)"), ("this", "after (this tree)")]:
        cpu, wall, loadavg = lines[label]
        build_rows.append(f"| {text} | {cpu:.1f} | {wall:.1f} | {loadavg} |")
    build_rows.append(f"| after / before | {lines['this'][0] / lines['base'][0]:.2f} | {lines['this'][1] / lines['base'][1]:.2f} | |")

start = open(os.path.join(work, "load-start")).read().split()[1:]
end = open(os.path.join(work, "load-end")).read().split()[1:]
machine = (f"Machine: {cpu_model()}, {os.cpu_count()} cores, {platform.system()} {platform.release()}; "
           f"builds with -j{jobs}; load average (1, 5, 15 min) {' '.join(start)} at the start, "
           f"{' '.join(end)} at the end. Times are medians of {repetitions} repetitions; "
           f"instructions are callgrind's count over {iterations} iterations of the timed loop, per iteration.")
table = "\n".join([machine, ""] + rows + ratios + build_rows)
print(table)

if write:
    begin, finish = "<!-- bench.sh: begin -->", "<!-- bench.sh: end -->"
    text = open(doc).read()
    head, rest = text.split(begin, 1)
    _, tail = rest.split(finish, 1)
    open(doc, "w").write(head + begin + "\n" + table + "\n" + finish + tail)
EOF
