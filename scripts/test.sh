#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then builds everything a
# user may build for release (the tests and benchmarks too) with warnings as
# errors, installs that build into a fresh prefix and checks that hosts run
# from there; then runs the release build out of memory and on a thousand
# randomly damaged copies of the module.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each step says what it does as it starts: a compile of a test program, a
# shard of tests or the damaged copies may run for minutes without a line.
step() { echo "== $*"; }
scripts/install-deps.sh
# Line tables (-g1) are all the sanitizers' reports need, and build a fifth faster
# than full debug information. -Og runs the instrumented code several times faster
# than -O0, for little more compile time. It keeps UBSan's checks, and ASan's on
# every memory access the optimised code still makes; an access whose value is
# never used may be folded away unchecked (a dead out-of-bounds load that -O0
# reports).
step "building with AddressSanitizer/UBSan (build-test)"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-Og -g1" -DDTM_SANITIZE=ON -DDTM_BUILD_TESTS=ON >/dev/null
cmake --build build-test -j"$(nproc)"
step "running the tests under AddressSanitizer/UBSan (ctest in build-test: a line as each shard starts and as it ends)"
(
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  cd build-test
  ctest --output-on-failure -j"$(nproc)"
)
# The thread tests, built alone with ThreadSanitizer with what they need:
# copies of the object library's objects used on several threads, the
# registry calls on sixteen threads that share a connection, and the frame
# library's load of the module (with the trial program) on eight threads of
# a host that forks, reaps every child and switches SIGCHLD.
step "building the thread tests with ThreadSanitizer: the object library, the registry calls through one connection, the frame library's load in a forking host (build-tsan)"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DDTM_THREAD_CHECK=ON >/dev/null
cmake --build build-tsan -j"$(nproc)"
step "running the thread tests under ThreadSanitizer"
(cd build-tsan && ctest --output-on-failure)
# The optimiser warns of things the debug build never sees: the release build,
# tests and benchmarks included, must be as quiet.
step "building for release, tests and benchmarks too, with warnings as errors (build-release)"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DDTM_BUILD_TESTS=ON -DDTM_BUILD_BENCHMARKS=ON \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-release -j"$(nproc)"
step "checking an install of the release build: the hosts run from a fresh prefix, the project as a subproject, a user's own build"
tests/install/check.sh build-release
# The program with each allocation failing in turn (a preloaded shim) and
# under address-space limits (ulimit -v), the trial program's check with no
# descriptor left (ulimit -n), and children forked while another thread
# allocates, each writing to the registry: a sanitized program cannot run
# these, so they run in the release build.
step "running the release build out of memory (each allocation failing in turn, address-space limits), with no descriptor left, and forked while a thread writes"
build-release/bin/test_frame --gtest_filter='OutOfMemoryTest.*:TrialProgramPlace.WithNoDescriptorLeftTheCauseIsNamed'
build-release/bin/test_platform --gtest_filter='RegistryTest.ChildrenForkedWhileAThreadWritesThroughAConnectionEachEnd:RegistryTest.EveryChildOfABusyParentOpensAndWrites'
# A thousand copies of the module with a byte changed at random, each run
# with items and dump by the release build and driven by its test program
# (the suite runs a few under the sanitizers, where a copy costs seconds).
# Seed 1 unless DTM_FLIP_SEED names another, so that a run answers the same;
# another seed searches further.
step "running the release build on 1000 randomly damaged copies of the module (seed ${DTM_FLIP_SEED:-1})"
DTM_FLIP_SEED="${DTM_FLIP_SEED:-1}" DTM_FLIP_COPIES=1000 DTM_FLIP_BUILD=build-release/bin DTM_FLIP_JOBS="$(nproc)" build-release/bin/test_flips
