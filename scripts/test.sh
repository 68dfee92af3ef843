#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then builds the module and
# the frame for release with warnings as errors, installs that build into a
# fresh prefix and checks that hosts run from there; then runs the release
# build on a thousand randomly damaged copies of the module.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Line tables (-g1) are all the sanitizers' reports need, and build a fifth faster
# than full debug information.
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DDTM_SANITIZE=ON -DDTM_BUILD_TESTS=ON >/dev/null
cmake --build build-test -j"$(nproc)"
(
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  cd build-test
  ctest --output-on-failure -j"$(nproc)"
)
# The optimiser warns of things the debug build never sees: the release build
# must be as quiet.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DDTM_BUILD_TESTS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-release -j"$(nproc)"
tests/install/check.sh build-release
# A thousand copies of the module with a byte changed at random, each run
# with items and dump by the release build (the suite runs a few under the
# sanitizers, where a copy costs seconds).
DTM_FLIP_COPIES=1000 DTM_FLIP_BUILD=build-release/bin DTM_FLIP_JOBS="$(nproc)" build-test/bin/test_flips
