#!/usr/bin/env bash
# Measures what the README's two commands cost: the wall time of each and the
# disk its build folders take, run one after the other in a fresh clone of the
# committed tree (the dependencies already installed). Prints the machine it
# ran on.
set -uo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q "$source" "$work/clone"
cd "$work/clone" || exit 1
echo "machine: $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)), $(free -g | awk '/^Mem/ {print $2}') GB memory, load $(cut -d' ' -f1 /proc/loadavg)"
echo "clone: $(du -sh . | cut -f1)"
for command in run test; do
  start=$(date +%s)
  "scripts/$command.sh" >"$work/$command.log" 2>&1
  status=$?
  end=$(date +%s)
  case $command in
    run) folders=(build) ;;
    test) folders=(build-test build-tsan build-release) ;;
  esac
  echo "scripts/$command.sh: $((end - start)) s (exit $status), build folders $(du -shc "${folders[@]}" | tail -1 | cut -f1)"
done
