#!/usr/bin/env bash
# tests/fuzz/run.sh [SECONDS] [module|resources]
# Builds a fuzz target (AFL++, under ASan/UBSan with GCC's trace-pc coverage)
# and fuzzes it for SECONDS (default 3600) on one core from its seeds:
# - module (default): the module through the frame library, from
#   tests/fuzz/corpus; prints how many module requests the inputs made and
#   how fast. Findings land in build-fuzz/findings/default/crashes.
# - resources: the checks before loading a module and the resource section
#   reader, from tests/fuzz/resource_corpus and the built module's resource
#   section; prints the executions and their rate. Findings land in
#   build-fuzz/resource-findings/default/crashes.
# The script exits 1 when there is a finding; a finding replays with the
# target's program and the file (build-fuzz/bin/dtm_fuzz FILE).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-3600}"
case "${2:-module}" in
  module) target=dtm_fuzz seeds=tests/fuzz/corpus findings=build-fuzz/findings timeout_ms=200 ;;
  resources) target=dtm_fuzz_resources seeds=build-fuzz/resource-corpus findings=build-fuzz/resource-findings timeout_ms=1000 ;;
  *) echo "run.sh: the target is module or resources, not '$2'" >&2; exit 2 ;;
esac
scripts/install-deps.sh --fuzz
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDTM_SANITIZE=ON -DDTM_BUILD_TESTS=OFF -DDTM_FUZZ=ON >/dev/null
cmake --build build-fuzz --target "$target" -j"$(nproc)"

export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1
# A finding is replayed for its report, so the children keep no allocation
# stacks (set for the leak checker's options too: AFL++'s default for those
# asks for the slow unwinder on every allocation) and symbolize nothing.
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0:malloc_context_size=0
export LSAN_OPTIONS=symbolize=0:malloc_context_size=0
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:symbolize=0
# An input of the module target takes well under a millisecond, one of the
# resource target (a whole module file at most) a few: a child that runs one
# for the time limit above is stuck.
tally=build-fuzz/fuzz-tally
rm -f "$tally"
export DTM_FUZZ_TALLY="$PWD/$tally"

start=$(date +%s)
status=0
afl-fuzz -V "$seconds" -t "$timeout_ms" -i "$seeds" -o "$findings" -- "build-fuzz/bin/$target" || status=$?
elapsed=$(($(date +%s) - start))
[ "$status" -eq 0 ] || exit "$status"

crashes=$(find "$findings/default/crashes" -type f -name 'id:*' | wc -l)
hangs=$(find "$findings/default/hangs" -type f -name 'id:*' | wc -l)
if [ "$target" = dtm_fuzz ]; then
  read -r inputs requests < <(od -An -t u8 "$tally")
  awk -v inputs="$inputs" -v requests="$requests" -v seconds="$elapsed" -v crashes="$crashes" -v hangs="$hangs" 'BEGIN {
    rate = requests / (seconds > 0 ? seconds : 1)
    printf "fuzzing: %d s, %d inputs, %d module requests: %.0f requests/s (%.1f million an hour); %d crashes, %d hangs\n",
           seconds, inputs, requests, rate, rate * 3600 / 1e6, crashes, hangs
  }'
else
  awk -F' *: *' -v seconds="$elapsed" -v crashes="$crashes" -v hangs="$hangs" '
    $1 == "execs_done" { execs = $2 } $1 == "edges_found" { edges = $2 }
    END { printf "fuzzing: %d s, %d executions: %.0f a second, %d edges; %d crashes, %d hangs\n",
                 seconds, execs, execs / (seconds > 0 ? seconds : 1), edges, crashes, hangs }' "$findings/default/fuzzer_stats"
fi
[ "$crashes" -eq 0 ] || { echo "findings: $findings/default/crashes" >&2; exit 1; }
