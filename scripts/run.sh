#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job through the frame:
# the device's identity and its online root menu tree.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDTM_BUILD_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
build/bin/dtmframe info
build/bin/dtmframe tree
