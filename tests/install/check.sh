#!/usr/bin/env bash
# check.sh BUILD_DIR: installs the build into a fresh prefix, runs the
# installed dtmframe from there, checks that the folders a prefix shares
# with other packages hold only the project's own, builds the hosts of host/
# against the installed package alone (find_package) and runs each (one
# loads the module while a thread loads and unloads libraries, one ignores
# SIGCHLD), and compiles the snippets of frame/README.md there; then
# configures a project that takes this one in as a subproject and checks
# where its programs land and the module's path it is given.
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(realpath "$(mktemp -d)")
trap 'rm -rf "$work"' EXIT
fail() { echo "install check: $*" >&2; exit 1; }
export DTM_REGISTRY_FILE="$work/registry"

cmake --install "$build" --prefix "$work/prefix" >/dev/null
# The folders a prefix shares with other packages hold only the project's own.
folder() { sed -n "s/^CMAKE_INSTALL_$1:PATH=//p" "$build/CMakeCache.txt"; }
shopt -s nullglob
for shared in "$(folder INCLUDEDIR)" "$(folder LIBEXECDIR)" "$(folder DATAROOTDIR)/doc" "$(folder LIBDIR)/cmake"; do
  for entry in "$work/prefix/$shared"/*; do
    [ "${entry##*/}" = TVQOVPB15010201 ] || fail "the install puts $entry beside other packages' files"
  done
done
shopt -u nullglob
(cd "$work" && prefix/bin/dtmframe info >/dev/null)
# The manual is installed, and the installed program's help points to it.
manual="$work/prefix/share/doc/TVQOVPB15010201/dtmframe.md"
[ -f "$manual" ] || fail "no manual at $manual"
"$work/prefix/bin/dtmframe" --help | grep -qF ": $manual" || fail "dtmframe --help does not name $manual"

# Each C++ snippet of frame/README.md as the body of a function of a host.
{
  echo '#include "snippet_context.h"'
  awk '/^```cpp$/ { n++; print "void snippet" n "()\n{\n    using namespace context;"; inside = 1; next }
       /^```/ && inside { print "}"; inside = 0; next }
       inside' "$here/../../frame/README.md"
} >"$work/readme_snippets.cpp"
cmake -S "$here/host" -B "$work/host" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DREADME_SNIPPETS="$work/readme_snippets.cpp" >/dev/null
cmake --build "$work/host" >"$work/host.log" 2>&1 || { cat "$work/host.log" >&2; fail "the hosts do not build"; }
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

cmake -S "$here/parent" -B "$work/parent" -DDTM_SOURCE_DIR="$here/../.." >/dev/null
while read -r file; do
  [ "$(dirname "$file")" = "$work/parent/dtm/bin" ] || fail "the subproject puts $file outside its own bin/"
done <"$work/parent/landing.txt"
module=$(cat "$work/parent/module.txt")
[ "$module" = "$work/parent/dtm/bin/TVQOVPB15010201.so" ] || fail "the subproject gives its parent '$module' as the module's path"
echo "install check: dtmframe and the hosts run from $work/prefix; the project configures as a subproject"
