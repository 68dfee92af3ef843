#!/usr/bin/env bash
# Installs the build tools and libraries this project needs, where missing.
set -euo pipefail

# btrfs-progs: the tests that mount a btrfs image make it with mkfs.btrfs.
packages=(build-essential cmake libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev zlib1g-dev binutils
  binutils-mingw-w64-x86-64 btrfs-progs)
# The fuzz target's engine, only when asked for.
[ "${1:-}" = "--fuzz" ] && packages+=(afl++)
echo "== checking the packages the build needs: ${packages[*]}"
missing=()
for p in "${packages[@]}"; do
  [[ $(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) == *"install ok installed"* ]] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  echo "== installing what is missing: ${missing[*]} (apt-get: the package lists first, then a line as each package is fetched and set up)"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q "${missing[@]}"
fi
