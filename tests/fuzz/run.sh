#!/usr/bin/env bash
# Builds the fuzz target (AFL++, the module under ASan/UBSan with GCC's
# trace-pc coverage) and fuzzes for SECONDS (default 3600) from the seed
# corpus. Findings land in build-fuzz/findings/default/crashes.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-3600}"
scripts/install-deps.sh --fuzz
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDTM_SANITIZE=ON -DDTM_BUILD_TESTS=OFF -DDTM_FUZZ=ON >/dev/null
cmake --build build-fuzz --target dtm_fuzz -j"$(nproc)"
export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1
exec afl-fuzz -V "$seconds" -i tests/fuzz/corpus -o build-fuzz/findings -- build-fuzz/bin/dtm_fuzz
