#!/usr/bin/env bash
# Measures what the README's two commands cost: the wall time of each, its
# CPU time (user and system, of every process it ran: what scales to another
# machine) and the disk its build folders take, run one after the other in a
# fresh clone of the committed tree (the dependencies already installed).
# Prints the machine it ran on.
set -uo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q --no-local "$source" "$work/clone"
cd "$work/clone" || exit 1
echo "machine: $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)), $(free -g | awk '/^Mem/ {print $2}') GB memory, load $(cut -d' ' -f1 /proc/loadavg)"
echo "clone: $(du -sh . | cut -f1)"
TIMEFORMAT='%0R %0U %0S'
for command in run test; do
  # bash's time counts the CPU time of every process the command waited for.
  { time "scripts/$command.sh" >"$work/$command.log" 2>&1; } 2>"$work/$command.time"
  status=$?
  read -r wall user system <"$work/$command.time"
  case $command in
    run) folders=(build) ;;
    test) folders=(build-test build-tsan build-release) ;;
  esac
  echo "scripts/$command.sh: $wall s (exit $status), CPU $((user + system)) s (user $user s, system $system s)," \
    "build folders $(du -shc "${folders[@]}" | tail -1 | cut -f1)"
done
