#!/usr/bin/env bash
# Measures what the registry store costs, for the manual's figures:
# - the peak resident memory of `dtmframe unregister` and `register` on
#   stores at the bounds (16 MiB, and as many keys and values as a store may
#   hold: kMaxEntries, read from platform/win/src/registry_store_format.h),
#   in the shapes that take the most memory for their text, each filled up
#   to whichever bound it meets first:
#     siblings: keys below one root, a line each;
#     chains: lines each naming a chain of keys 512 deep;
#     values8, values9, values17, values33: keys with that many values
#       each, named by one or two letters or digits (past seven names, a
#       key's values take an index);
#     chains8values17, chains5values9: lines each naming a chain of keys 8
#       (5) deep, the last with 17 (9) values: the most that unregister
#       takes, of chains of 1 to 24 keys whose last has up to 65 values and
#       of keys of 2 to 33 subkeys tried;
#     long names: keys with 9 values each of 100-byte names and data;
#   what each comes to for a key or value beyond an empty store's run is
#   shown beside it. A register on chains fails, as its write, with each key
#   on a line of its own, would be larger than a store may be; its peak is
#   that of reading the store and counting the text of its write.
# - the processor time (user and system, the least of three runs) of
#   `register` and `unregister` on an empty store and on a large one: 100,000
#   keys of five values each (11 MB), a store that both bounds allow.
# Usage: scripts/measure-store.sh [DTMFRAME], by default the program that
# scripts/run.sh builds. Give a program of another tree to measure it
# against the same stores (its own bound may refuse some of them).
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/bin/dtmframe}
bound=$(sed -n "s/^constexpr std::size_t kMaxEntries = \([0-9']*\);.*/\1/p" platform/win/src/registry_store_format.h | tr -d "'")
size=$((16 << 20))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'tvq-registry 1\nK LM\nK CU\nE 2\n' >"$work/empty"

# A store of one shape, filled until its next key (with its values) or
# chain would pass either bound, less what a registration adds (a few dozen
# keys and values and a few KB of text).
shape() { # name values name-length chain-depth
  awk -v values="$2" -v long="$3" -v depth="$4" -v entries=$((bound - 32)) -v size=$((size - 4096)) '
    function base36(i,   s) {
      s = ""
      do { s = substr("0123456789abcdefghijklmnopqrstuvwxyz", i % 36 + 1, 1) s; i = int(i / 36) } while (i > 0)
      return s
    }
    BEGIN {
      chain = ""; for (level = 1; level < depth; level++) chain = chain " \"a\""
      for (v = 0; v < values; v++) {
        name = v; data = "x"
        if (long) { while (length(name) < long) name = name "n"; while (length(data) <= 2 * long) data = data "61" }
        lines = lines sprintf("V \"%s\" 1 %s\n", name, data)
      }
      print "tvq-registry 1"; print "K LM"
      made = 0; bytes = 40; records = 2
      for (i = 0;; i++) {
        key = sprintf("K LM \"%s\"%s\n", depth ? "c" base36(i) : base36(i), chain)
        count = (depth ? depth : 1) + values
        if (made + count > entries || bytes + length(key) + length(lines) > size) break
        printf "%s%s", key, lines
        made += count; bytes += length(key) + length(lines); records += 1 + values
      }
      print "K CU"; print "E " records
      print made >"/dev/stderr"
    }' 2>"$work/$1.entries" >"$work/$1"
}
shape siblings 0 0 0
shape chains 0 0 512
shape values8 8 0 0
shape values9 9 0 0
shape long 9 100 0
shape values17 17 0 0
shape values33 33 0 0
shape chains8values17 17 0 8
shape chains5values9 9 0 5

# Peak resident memory (KiB), processor time (s) and exit status of a
# command on a copy of a store.
run() { # store command
  cp "$work/$1" "$work/copy"
  status=0
  DTM_REGISTRY_FILE="$work/copy" /usr/bin/time -f '%M %U %S' -o "$work/time" "$program" "$2" >/dev/null 2>&1 ||
    status=$?
  echo "$(tail -n 1 "$work/time") $status"
}
peak() { run "$1" "$2" | cut -d' ' -f1,4; }
seconds() { # the least of three runs
  for _ in 1 2 3; do run "$1" "$2" | awk '{ printf "%.2f\n", $2 + $3 }'; done | sort -n | head -n 1
}

echo "bounds (this tree's): $((size >> 20)) MiB, $bound keys and values"
empty=$(peak empty unregister | cut -d' ' -f1)
echo "an empty store: $((empty / 1024)) MiB"
for store in siblings chains values8 values9 values17 values33 chains8values17 chains5values9 long; do
  entries=$(cat "$work/$store.entries")
  line="$store ($entries keys and values, $(($(stat -c %s "$work/$store") / 1000000)) MB):"
  for command in unregister register; do
    read -r kb status < <(peak "$store" "$command")
    line="$line $command $((kb / 1024)) MiB ($(((kb - empty) * 1024 / entries)) bytes each$([ "$status" = 0 ] ||
      echo ", fails")),"
  done
  echo "${line%,}"
done

awk 'BEGIN {
  print "tvq-registry 1"; print "K LM"
  for (i = 0; i < 100000; i++) {
    printf "K LM \"k%d\"\n", i
    for (v = 0; v < 5; v++) printf "V \"v%d\" 4 x01000000\n", v
  }
  print "K CU"; print "E " (100000 * 6 + 2)
}' >"$work/large"
for store in empty large; do
  echo "$store store: register $(seconds "$store" register) s, unregister $(seconds "$store" unregister) s"
done
