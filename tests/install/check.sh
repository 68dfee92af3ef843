#!/usr/bin/env bash
# check.sh BUILD_DIR: installs the build into a fresh prefix, runs the
# installed dtmframe from there, builds the hosts of host/ against the
# installed package alone (find_package) and runs each (one loads the module
# while a thread loads and unloads libraries, one ignores SIGCHLD); then
# configures a project that takes this one in as a subproject and checks
# where its programs land. In between, seals a module built outside the
# tree with the installed package and loads it with the installed dtmframe.
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(realpath "$(mktemp -d)")
trap 'rm -rf "$work"' EXIT
fail() { echo "install check: $*" >&2; exit 1; }
export DTM_REGISTRY_FILE="$work/registry"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
(cd "$work" && prefix/bin/dtmframe info >/dev/null)
# The manual is installed, and the installed program's help points to it.
manual="$work/prefix/share/doc/TVQOVPB15010201/dtmframe.md"
[ -f "$manual" ] || fail "no manual at $manual"
"$work/prefix/bin/dtmframe" --help | grep -qF ": $manual" || fail "dtmframe --help does not name $manual"

cmake -S "$here/host" -B "$work/host" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/host" >/dev/null
# One line a host: runs it, its output shown only when it fails.
# A host that hangs fails too.
run_host() {
  timeout 300 "$work/host/$1" >"$work/$1.log" 2>&1 || { cat "$work/$1.log" >&2; fail "$1 failed"; }
}
run_host frame_host
run_host module_host
run_host objects_host
run_host threaded_host
run_host sigchld_host

# A module built and sealed against the installed package alone loads in
# the installed dtmframe; the package's tool wrote its checksum.
cmake -S "$here/module" -B "$work/module" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DDTM_SOURCE_DIR="$here/../.." >/dev/null
cmake --build "$work/module" -v >"$work/module.log" 2>&1 || { cat "$work/module.log" >&2; fail "the module built outside does not build"; }
grep -qF "$work/prefix/libexec/TVQOVPB15010201/write-module-checksum" "$work/module.log" \
  || fail "the module built outside was not sealed by the installed tool"
"$work/prefix/bin/dtmframe" --module "$work/module/outside_module.so" info >"$work/module-info.json"
grep -qF '"deviceName": "Frame test device"' "$work/module-info.json" \
  || fail "the installed dtmframe does not load the module built outside"

cmake -S "$here/parent" -B "$work/parent" -DDTM_SOURCE_DIR="$here/../.." >/dev/null
while read -r file; do
  [ "$(dirname "$file")" = "$work/parent/dtm/bin" ] || fail "the subproject puts $file outside its own bin/"
done <"$work/parent/landing.txt"
echo "install check: dtmframe and the hosts run from $work/prefix, a module sealed by the installed package loads; the project configures as a subproject"
