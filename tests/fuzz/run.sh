#!/usr/bin/env bash
# Builds the fuzz target (AFL++, the module under ASan/UBSan with GCC's
# trace-pc coverage), fuzzes for SECONDS (default 3600) on one core from the
# seed corpus, and prints how many module requests the inputs made and how
# fast. Findings land in build-fuzz/findings/default/crashes; the script
# exits 1 when there is any.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-3600}"
scripts/install-deps.sh --fuzz
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDTM_SANITIZE=ON -DDTM_BUILD_TESTS=OFF -DDTM_FUZZ=ON >/dev/null
cmake --build build-fuzz --target dtm_fuzz -j"$(nproc)"

export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1
# A finding is replayed for its report, so the children keep no allocation
# stacks (set for the leak checker's options too: AFL++'s default for those
# asks for the slow unwinder on every allocation) and symbolize nothing.
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0:malloc_context_size=0
export LSAN_OPTIONS=symbolize=0:malloc_context_size=0
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:symbolize=0
# Inputs take well under a millisecond each; a child that runs one for
# 200 ms is stuck.
timeout_ms=200
tally=build-fuzz/fuzz-tally
rm -f "$tally"
export DTM_FUZZ_TALLY="$PWD/$tally"

start=$(date +%s)
status=0
afl-fuzz -V "$seconds" -t "$timeout_ms" -i tests/fuzz/corpus -o build-fuzz/findings -- build-fuzz/bin/dtm_fuzz || status=$?
elapsed=$(($(date +%s) - start))
[ "$status" -eq 0 ] || exit "$status"

read -r inputs requests < <(od -An -t u8 "$tally")
crashes=$(find build-fuzz/findings/default/crashes -type f -name 'id:*' | wc -l)
hangs=$(find build-fuzz/findings/default/hangs -type f -name 'id:*' | wc -l)
awk -v inputs="$inputs" -v requests="$requests" -v seconds="$elapsed" -v crashes="$crashes" -v hangs="$hangs" 'BEGIN {
  rate = requests / (seconds > 0 ? seconds : 1)
  printf "fuzzing: %d s, %d inputs, %d module requests: %.0f requests/s (%.1f million an hour); %d crashes, %d hangs\n",
         seconds, inputs, requests, rate, rate * 3600 / 1e6, crashes, hangs
}'
[ "$crashes" -eq 0 ] || { echo "findings: build-fuzz/findings/default/crashes" >&2; exit 1; }
