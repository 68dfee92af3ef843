#!/usr/bin/env bash
# Measures the memory that reading a registry store takes, for the manual's
# figure: the peak resident memory of `dtmframe unregister` on a store that
# makes a million keys (the most a store may make), in the two shapes that
# take the most, and what each comes to a key beyond an empty store's run:
#   siblings: a million keys below one root, a line each (15 MB);
#   chains: 8,000 lines each naming a chain of keys 512 deep (16.4 MB),
#     refused once the millionth key is made;
# and what `register` and `unregister` each peak at on a store of keys and
# values at the bound (99,999 keys of 9 values each, with the roots' lines):
# a register holds one store, as an unregister does.
# Usage: scripts/measure-store.sh [DTMFRAME], by default the program that
# scripts/run.sh builds.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/bin/dtmframe}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'tvq-registry 1\nK LM\nK CU\nE 2\n' >"$work/empty"
awk 'BEGIN {
  print "tvq-registry 1"; print "K LM"
  for (i = 0; i < 1000000; i++) printf "K LM \"k%d\"\n", i
  print "K CU"; print "E 1000002"
}' >"$work/siblings"
awk 'BEGIN {
  path = ""; for (level = 1; level < 512; level++) path = path " \"a\""
  print "tvq-registry 1"; print "K LM"
  for (chain = 0; chain < 8000; chain++) printf "K LM \"c%d\"%s\n", chain, path
  print "K CU"; print "E 8002"
}' >"$work/chains"

awk 'BEGIN {
  print "tvq-registry 1"; print "K LM"
  for (i = 0; i < 99999; i++) {
    printf "K LM \"k%d\"\n", i
    for (v = 0; v < 9; v++) printf "V \"v%d\" 4 x01000000\n", v
  }
  print "K CU"; print "E " (99999 * 10 + 2)
}' >"$work/values"

# Peak resident memory of a command (unregister by default) on a store, in KB.
peak() {
  DTM_REGISTRY_FILE="$work/$1" /usr/bin/time -f '%M' -o "$work/peak" "$program" "${2:-unregister}" >/dev/null 2>&1 || true
  tail -n 1 "$work/peak"
}
empty=$(peak empty)
echo "an empty store: $((empty / 1024)) MB"
for shape in siblings chains; do
  kb=$(peak "$shape")
  echo "$shape: $((kb / 1024)) MB, $(((kb - empty) * 1024 / 1000000)) bytes a key"
done
for command in register unregister; do
  cp "$work/values" "$work/copy"
  echo "$command on 99,999 keys of 9 values: $(($(peak copy "$command") / 1024)) MB"
done
