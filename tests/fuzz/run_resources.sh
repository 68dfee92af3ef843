#!/usr/bin/env bash
# Builds the resource reader's fuzz target (the checks before loading a
# module and the resource section reader, under ASan/UBSan with GCC's
# trace-pc coverage) and fuzzes it with AFL++ for SECONDS (default 600) from
# its seeds: tests/fuzz/resource_corpus and the built module's resource
# section. Findings land in build-fuzz/resource-findings/default/crashes and
# replay with build-fuzz/bin/dtm_fuzz_resources FILE.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-600}"
scripts/install-deps.sh --fuzz
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDTM_SANITIZE=ON -DDTM_BUILD_TESTS=OFF -DDTM_FUZZ=ON >/dev/null
cmake --build build-fuzz --target dtm_fuzz_resources -j"$(nproc)"
export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0:malloc_context_size=0
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1
afl-fuzz -V "$seconds" -t 1000 -i build-fuzz/resource-corpus -o build-fuzz/resource-findings -- build-fuzz/bin/dtm_fuzz_resources
stats=build-fuzz/resource-findings/default/fuzzer_stats
awk -F' *: *' '$1 == "execs_done" || $1 == "execs_per_sec" || $1 == "saved_crashes" || $1 == "saved_hangs" || $1 == "edges_found" { print $1 ": " $2 }' "$stats"
