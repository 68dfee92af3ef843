#!/usr/bin/env bash
# Runs the benchmarks (Release build) and, when valgrind is installed,
# callgrind on the same work, then writes the table of docs/benchmarks.md.
#
#   scripts/bench.sh [--base DIR] [--repetitions N] [--iterations N] [--no-write]
#
# --base DIR      also measures another checkout (e.g. of main): its module,
#                 frame and library under this tree's benchmarks, and a clean
#                 Release build of its module and dtmframe beside one of this
#                 tree, one after the other (CPU seconds compared)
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
# What was measured: each tree's commit, and whether it had changes on top.
describe() {
    if git -C "$1" rev-parse --git-dir >/dev/null 2>&1; then
        local state=""
        git -C "$1" diff --quiet HEAD -- 2>/dev/null || state=" with uncommitted changes"
        echo "commit $(git -C "$1" log -1 --format='%h (%s)')$state"
    else
        echo "a tree outside git ($1)"
    fi
}
describe "$root" >"$work/this-tree"
[ -z "$base" ] || describe "$base" >"$work/base-tree"

# ---- build time: clean Release builds of the module and dtmframe
build_seconds() {  # source-tree label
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

# ---- benchmarks: this tree, and the base tree's code under the same benchmarks
measure() {  # source-tree build-dir label
    cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DDTM_BUILD_TESTS=OFF -DDTM_BUILD_BENCHMARKS=ON >/dev/null
    cmake --build "$2" --target engine_bench sweep_bench -j"$jobs" >/dev/null
    for program in sweep_bench engine_bench; do
        echo "bench.sh: $3: $program, $repetitions repetitions" >&2
        "$2/bin/$program" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
            --benchmark_out="$work/$3-$program.json" --benchmark_out_format=json >&2
    done
    # Instructions: callgrind on the timed loops only.
    command -v valgrind >/dev/null || return 0
    for program in sweep_bench engine_bench; do
        for name in $("$2/bin/$program" --benchmark_list_tests); do
            echo "bench.sh: $3: callgrind, $program $name, $iterations iterations" >&2
            valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/callgrind.out" \
                "$2/bin/$program" --benchmark_filter="^$name(/|\$)" --iterations="$iterations" >/dev/null 2>&1
            echo "$name $(awk '/^totals:/ {print $2}' "$work/callgrind.out")" >>"$work/$3-instructions"
            rm -f "$work/callgrind.out"*
        done
    done
}
if [ -n "$base" ]; then
    mkdir "$work/base-src"
    tar -C "$base" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$work/base-src" -xf -
    rm -rf "$work/base-src/benchmarks"
    cp -r benchmarks "$work/base-src/benchmarks"
    measure "$work/base-src" "$work/base-bench" base
    rm -rf "$work/base-bench"
fi
measure . build-bench this
echo "load $(load)" >"$work/load-end"

python3 - "$work" "$repetitions" "$iterations" "$write" "$root/docs/benchmarks.md" "$jobs" <<'PYTHON'
import json, os, platform, sys

work, repetitions, iterations, write, doc, jobs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4] == "1", sys.argv[5], sys.argv[6]
labels = [label for label in ("base", "this") if os.path.exists(os.path.join(work, label + "-sweep_bench.json"))]
titles = {"base": "before", "this": "after"}
names = ["build", "buildBare", "attributeSweep", "attributeSweepBare", "createInitializeBuildDelete", "validitySweep"]


def medians(label):
    result = {}
    for program in ("sweep_bench", "engine_bench"):
        for run in json.load(open(os.path.join(work, f"{label}-{program}.json")))["benchmarks"]:
            if run.get("aggregate_name") == "median":
                scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
                result[run["run_name"]] = (run["real_time"] * scale, run["cpu_time"] * scale)
    return result


def counts(label):
    result = {}
    path = os.path.join(work, label + "-instructions")
    if os.path.exists(path):
        for line in open(path):
            name, total = line.split()
            result[name] = int(total) / iterations
    return result


times = {label: medians(label) for label in labels}
instructions = {label: counts(label) for label in labels}


def columns(whats):
    header, rule = "", ""
    for what in whats:
        for label in labels:
            header += f" {what}{', ' + titles[label] if len(labels) > 1 else ''} |"
            rule += "---:|"
    return header, rule


def figure(value, digits):
    return "-" if value is None else f"{value:.{digits}f}"


header, rule = columns(("instructions (M)", "time (ms)", "CPU time (ms)"))
rows = ["| benchmark |" + header, "|---|" + rule]
for name in names:
    row = f"| `{name}` |"
    for label in labels:
        count = instructions[label].get(name)
        row += f" {figure(None if count is None else count / 1e6, 2)} |"
    for index in (0, 1):
        for label in labels:
            time = times[label].get(name)
            row += f" {figure(None if time is None else time[index], 3)} |"
    rows.append(row)


def ratio(a, b):
    return None if a is None or b is None else a / b


header, rule = columns(("instructions", "CPU time"))
ratios = ["", "| ratio |" + header, "|---|" + rule]
for text, work_name, bare in [("build / buildBare", "build", "buildBare"),
                              ("attributeSweep / attributeSweepBare", "attributeSweep", "attributeSweepBare")]:
    row = f"| {text} |"
    for label in labels:
        row += f" {figure(ratio(instructions[label].get(work_name), instructions[label].get(bare)), 2)} |"
    for label in labels:
        a, b = times[label].get(work_name), times[label].get(bare)
        row += f" {figure(ratio(a and a[1], b and b[1]), 2)} |"
    ratios.append(row)

build_rows = []
path = os.path.join(work, "build-times")
if os.path.exists(path):
    builds = {}
    for line in open(path):
        label, user, system, wall, *loadavg = line.split()
        builds[label] = (float(user) + float(system), float(wall), " ".join(loadavg))
    build_rows = ["", "| clean Release build of the module and dtmframe | CPU seconds (user + system) | wall seconds | load average after |",
                  "|---|---:|---:|---|"]
    for label in ("base", "this"):
        cpu, wall, loadavg = builds[label]
        build_rows.append(f"| {titles[label]} | {cpu:.1f} | {wall:.1f} | {loadavg} |")
    build_rows.append(f"| after / before | {builds['this'][0] / builds['base'][0]:.2f} | "
                      f"{builds['this'][1] / builds['base'][1]:.2f} | |")


def cpu_model():
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            return line.split(":", 1)[1].strip()
    return platform.processor()


start = open(os.path.join(work, "load-start")).read().split()[1:]
end = open(os.path.join(work, "load-end")).read().split()[1:]
machine = (f"Machine: {cpu_model()}, {os.cpu_count()} cores, {platform.system()} {platform.release()}; "
           f"builds with -j{jobs}; load average (1, 5, 15 min) {' '.join(start)} at the start, "
           f"{' '.join(end)} at the end. Times are medians of {repetitions} repetitions; instructions are "
           f"callgrind's count over {iterations} iterations of the timed loop, per iteration.")
tree = lambda label: open(os.path.join(work, label + "-tree")).read().strip()
if len(labels) > 1:
    machine += (f" Before: the base tree, {tree('base')}: its module, frame and library (and its own build setup) "
                f"under this tree's benchmarks; after: this tree, {tree('this')}.")
else:
    machine += f" This tree: {tree('this')}."

table = "\n".join([machine, ""] + rows + ratios + build_rows)
print(table)

if write:
    begin, finish = "<!-- bench.sh: begin -->", "<!-- bench.sh: end -->"
    text = open(doc).read()
    head, rest = text.split(begin, 1)
    _, tail = rest.split(finish, 1)
    open(doc, "w").write(head + begin + "\n" + table + "\n" + finish + tail)
PYTHON
