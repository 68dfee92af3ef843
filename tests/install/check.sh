#!/usr/bin/env bash
# check.sh BUILD_DIR: installs the build into a fresh prefix, runs the
# installed dtmframe from there, and builds and runs hosts that find the
# installed package by find_package (one loads the module while a thread
# loads and unloads libraries, one ignores SIGCHLD); then configures a
# project that takes this one in as a subproject.
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
(cd "$work" && DTM_REGISTRY_FILE="$work/registry" prefix/bin/dtmframe info >/dev/null)
cmake -S "$here/host" -B "$work/host" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/host" >/dev/null
"$work/host/frame_host"
"$work/host/objects_host" >/dev/null
timeout 300 "$work/host/threaded_host"
"$work/host/sigchld_host"
cmake -S "$here/parent" -B "$work/parent" -DDTM_SOURCE_DIR="$here/../.." >/dev/null
echo "install check: dtmframe and the find_package hosts run from $work/prefix; the project configures as a subproject"
