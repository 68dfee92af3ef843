#!/usr/bin/env bash
# check.sh BUILD_DIR: installs the build into a fresh prefix, runs the
# installed dtmframe from there, checks that the folders a prefix shares
# with other packages hold only the project's own (the library folder files
# of the project's name, the object library's with a version), no test
# seam of the registry store or of the frame library, and that nothing
# installed loads a module
# without its checks and trial, builds the hosts of host/
# against the installed package alone (find_package) and runs each (one
# loads the module while a thread loads and unloads libraries, one ignores
# SIGCHLD), one of them on the build's own module too, and compiles the
# snippets of frame/README.md there; runs a host deployed in each way the
# README names, each in a folder straight in /tmp with the trial program
# of its layout, the prefix gone; then configures a project that takes this
# one in as a subproject and checks where its programs land and the
# module's path it is given. Before the hosts deployed, seals a module
# built outside the tree with the installed package and loads it with the
# installed dtmframe. Last, as root, runs the build as a user of its own
# whose build folder is writable by that user's private group (umask 002).
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(realpath "$(mktemp -d)")
# Removed at the end: the folders made, and the user and group added.
made=()
added_user=
added_group=
cleanup() {
  rm -rf "$work" "${made[@]}"
  if [ -n "$added_user" ]; then userdel "$added_user" 2>/dev/null || true; groupdel "$added_user" 2>/dev/null || true; fi
  if [ -n "$added_group" ]; then groupdel "$added_group" 2>/dev/null || true; fi
}
trap cleanup EXIT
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
# The library folder too: each file carries the project's name, and the
# shared library the version of its interface.
for entry in "$work/prefix/$(folder LIBDIR)"/*; do
  case "${entry##*/}" in
    cmake | *TVQOVPB15010201*) ;;
    *) fail "the install puts $entry, whose name is not the project's, into the shared library folder" ;;
  esac
done
shopt -u nullglob
soname=$(readelf -d "$work/prefix/$(folder LIBDIR)/libTVQOVPB15010201-ddobjects.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]$/\1/p')
case "$soname" in
  libTVQOVPB15010201-ddobjects.so.[0-9]*) ;;
  *) fail "the object library's name for the loader, '$soname', carries no version" ;;
esac
(cd "$work" && prefix/bin/dtmframe info >/dev/null)
# Nothing installed loads a module unchecked: no header names the loads'
# internals (the trial program links its own load of the module as it is),
# and the library holds one load, which checks the file and tries it first.
include_dir=$work/prefix/$(folder INCLUDEDIR)
named=$(grep -rlE 'TrialLoad|load_steps' "$include_dir" || true)
[ -z "$named" ] || fail "installed headers name the loads' internals: $named"
archive=$work/prefix/$(folder LIBDIR)/libTVQOVPB15010201-frame.a
symbols=$(nm -A -C "$archive")
! grep -qF TrialLoad <<<"$symbols" || fail "$archive names TrialLoad"
load_members=$(sed -n 's/^[^:]*:\([^:]*\):[0-9a-f]* T dtmframe::load_steps::load(.*/\1/p' <<<"$symbols")
[ "$(wc -w <<<"$load_members")" -eq 1 ] || fail "$archive holds the load of a module in '$load_members', not once"
# (Each grep here reads a text from a variable, never from a pipe: a grep
# that stops at its first match before the writer has written all makes the
# writer's answer a failure, which pipefail takes for the pipe's.)
load_symbols=$(grep -F ":$load_members:" <<<"$symbols")
for step in 'dtmframe::loadProblem' 'dtmframe::checksumProblem' 'dtmframe::trial::problem('; do
  grep -qF " U $step" <<<"$load_symbols" || fail "the load of a module in $archive does not call $step"
done
# The frame library's test seams (frame/src/checks/load_steps.h: the
# variables named g_...) are the tests' own build's: the installed library
# has none.
hooks=$(grep -E ' dtmframe::[a-z_:]*::g_[A-Za-z]' <<<"$symbols" || true)
[ -z "$hooks" ] || fail "$archive carries test seams: $hooks"
# No program or library built or installed searches the working folder for
# libraries: the loader reads an empty entry of a run path as that folder.
for file in "$build"/bin/* "$build"/frame/{write-module-checksum,*/dtmframe-trial} "$work/prefix"/{bin,lib}/* \
  "$work/prefix"/libexec/TVQOVPB15010201/{,*/}*; do
  [ -f "$file" ] || continue
  path=$(readelf -d "$file" 2>/dev/null | sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]$/\1/p' || true)
  case ":$path:" in *::*) [ -z "$path" ] || fail "the run path of $file, $path, names the working folder" ;; esac
done
# The manual is installed, and the installed program's help points to it.
manual="$work/prefix/share/doc/TVQOVPB15010201/dtmframe.md"
[ -f "$manual" ] || fail "no manual at $manual"
help=$("$work/prefix/bin/dtmframe" --help)
grep -qF ": $manual" <<<"$help" || fail "dtmframe --help does not name $manual"
# The registry store's test seams are the tests' own: neither the installed
# stand-ins nor an installed header has them.
seams='registry::seams|RegistryClock|RegistryWriteHook|registryNameComparisons'
winshim_symbols=$(nm -C "$work/prefix/$(folder LIBDIR)/libTVQOVPB15010201-winshim.a")
if grep -qE "$seams" <<<"$winshim_symbols"; then
  fail "the installed stand-ins carry the registry store's test seams"
fi
if grep -rqE "$seams" "$work/prefix/$(folder INCLUDEDIR)"; then
  fail "an installed header declares the registry store's test seams"
fi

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
# One line a host: runs it, its output shown only when it fails; no trial
# program named by the environment. A host that hangs fails too.
run() {
  local log
  log="$work/$(basename "$1").log"
  timeout 300 env -u DTMFRAME_TRIAL "$@" >"$log" 2>&1 || { cat "$log" >&2; fail "$* failed"; }
}
run_host() { run "$work/host/$1" "${@:2}"; }
run_host frame_host
run_host module_host
run_host objects_host
run_host threaded_host
run_host sigchld_host
# The build's module from outside the build folder: its trial program is
# the build's, beside it.
run_host frame_host "$build/bin/TVQOVPB15010201.so"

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

# A host deployed as the README says, each in a folder straight in /tmp,
# with nothing left of the prefix: the trial program beside the module, the
# three files side by side (the host beside them), or beside the host's own
# program with the libraries in ../lib. Each takes the trial program of its
# layout, whose run path names no folder outside it (such as /tmp/lib).
prefix_lib=$work/prefix/lib
trials=$work/prefix/libexec/TVQOVPB15010201
beside_module=$(mktemp -d /tmp/dtm-beside-module.XXXXXX)
beside_host=$(mktemp -d /tmp/dtm-beside-host.XXXXXX)
made+=("$beside_module" "$beside_host")
mkdir "$beside_host/bin" "$beside_host/lib"
cp "$work/host/deployed_host" "$beside_module/"
cp "$work/host/deployed_host" "$beside_host/bin/"
for folder in "$beside_module" "$beside_host/lib"; do
  cp "$prefix_lib/TVQOVPB15010201.so" "$prefix_lib/$soname" "$folder/"
done
cp "$trials/beside-module/dtmframe-trial" "$beside_module/"
cp "$trials/beside-host/dtmframe-trial" "$beside_host/bin/"
mv "$work/prefix" "$work/prefix-gone"
run "$beside_module/deployed_host" "$beside_module/TVQOVPB15010201.so"
run "$beside_host/bin/deployed_host" "$beside_host/lib/TVQOVPB15010201.so"

cmake -S "$here/parent" -B "$work/parent" -DDTM_SOURCE_DIR="$here/../.." >/dev/null
while read -r file; do
  [ "$(dirname "$file")" = "$work/parent/dtm/bin" ] || fail "the subproject puts $file outside its own bin/"
done <"$work/parent/landing.txt"
module=$(cat "$work/parent/module.txt")
[ "$module" = "$work/parent/dtm/bin/TVQOVPB15010201.so" ] || fail "the subproject gives its parent '$module' as the module's path"

# A user's own build under umask 002, whose folders and programs the
# user's private group can write, by a user other than root (added here):
# the build's program, trial program, module and object library, unpacked
# by that user into a build folder of theirs with the modes such a build
# leaves (the linker's 0777 under umask 002), run as scripts/run.sh runs
# them. The same build in a folder that a group with another member can
# write refuses the module, naming the group.
own_build=skipped
if [ "$(id -u)" -ne 0 ]; then
  echo "install check: a user's own build under umask 002 skipped: adding that user needs root"
else
  added_user=dtm-check-$$
  useradd --user-group --no-create-home --home-dir /nonexistent --shell /bin/sh "$added_user"
  mine=/tmp/$added_user
  made+=("$mine")
  as_user() { runuser -u "$added_user" -- env HOME="$mine" DTM_REGISTRY_FILE="$mine/registry" sh -c "umask 002; cd $mine; $1"; }
  runuser -u "$added_user" -- sh -c 'umask 002; mkdir "$0"' "$mine"
  (cd "$build/bin" && tar -cf - dtmframe dtmframe-trial TVQOVPB15010201.so libTVQOVPB15010201-ddobjects.so*) \
    | as_user 'mkdir -p build/bin && tar -xf - -C build/bin && chmod g+w build/bin/*'
  as_user 'build/bin/dtmframe info && build/bin/dtmframe tree' >"$work/own-build.log" 2>&1 \
    || { cat "$work/own-build.log" >&2; fail "a user's own build under umask 002 does not run"; }
  for entry in build/bin build/bin/dtmframe-trial; do
    [ "$(stat -c '%a %G' "$mine/$entry")" = "775 $added_user" ] || fail "$mine/$entry is not writable by its private group"
  done
  added_group=dtm-check-shared-$$
  groupadd "$added_group"
  gpasswd -a nobody "$added_group" >/dev/null
  chgrp "$added_group" "$mine/build/bin"
  if as_user 'build/bin/dtmframe info' >"$work/shared-group.log" 2>&1; then fail "a build that a group with another member can write loads the module"; fi
  grep -qF "the folder $mine/build/bin is writable by its group $(getent group "$added_group" | cut -d: -f3) ($added_group), which other users have" \
    "$work/shared-group.log" || { cat "$work/shared-group.log" >&2; fail "the refusal does not name the group"; }
  own_build="runs in $mine as $added_user under umask 002"
fi
echo "install check: dtmframe and the hosts run from $work/prefix and as deployed, a module sealed by the installed package loads; the project configures as a subproject; a user's own build $own_build"
