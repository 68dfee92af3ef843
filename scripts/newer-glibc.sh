#!/usr/bin/env bash
# Runs a build's dtmframe under a newer C library than this machine's: in a
# root of Debian 13 (glibc 2.41, made with debootstrap where missing), as it
# is and with the processor's features masked to the baseline level
# (GLIBC_TUNABLES). Each run makes the checked load (the checks, the trial);
# the dump is compared with the build's own here.
#
#   scripts/newer-glibc.sh [BUILD_DIR]   (default build; as root)
#
# Environment: ROOT (the Debian 13 root, default ~/.cache/newer-glibc/trixie),
# MIRROR (default http://deb.debian.org/debian).
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "newer-glibc.sh: needs root (debootstrap, chroot)" >&2; exit 2; }
build=$(realpath "${1:-build}")
root=${ROOT:-$HOME/.cache/newer-glibc/trixie}
[ -x "$build/bin/dtmframe" ] || { echo "newer-glibc.sh: no $build/bin/dtmframe" >&2; exit 2; }
if [ ! -x "$root/lib64/ld-linux-x86-64.so.2" ]; then
  command -v debootstrap >/dev/null || apt-get install -y -q debootstrap >/dev/null
  mkdir -p "$(dirname "$root")"
  debootstrap --variant=minbase trixie "$root" "${MIRROR:-http://deb.debian.org/debian}" >/dev/null
fi
# The build's programs in a folder only root can write, as the trust check asks.
rm -rf "$root/opt/dtmframe"
mkdir -p "$root/opt/dtmframe"
cp -a "$build/bin" "$root/opt/dtmframe/"
chown -R root:root "$root/opt/dtmframe"
chmod -R go-w "$root/opt/dtmframe"
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
trap 'umount "$root/proc"; rm -rf "$root/opt/dtmframe" "$root/tmp/newer-glibc-store"' EXIT
baseline='glibc.cpu.hwcaps=-AVX2,-AVX,-FMA,-BMI1,-BMI2,-LZCNT,-MOVBE,-SSE4_2,-SSE4_1,-SSSE3,-POPCNT,-CMPXCHG16B,-LAHF64_SAHF64,-F16C,-XSAVE,-OSXSAVE'
expected=$("$build/bin/dtmframe" dump | sha256sum)
status=0
for tunables in "" "$baseline"; do
  in_root() { chroot "$root" env DTM_REGISTRY_FILE=/tmp/newer-glibc-store/store ${tunables:+GLIBC_TUNABLES=$tunables} "$@"; }
  mkdir -p -m 700 "$root/tmp/newer-glibc-store"
  echo "$(in_root ldd --version | awk 'NR == 1 {sub(/^ldd /, ""); print}')${tunables:+, processor masked to the baseline}"
  if dump=$(in_root /opt/dtmframe/bin/dtmframe dump | sha256sum) && [ "$dump" = "$expected" ]; then
    echo "  dtmframe dump: loaded, the same as here"
  else
    echo "  dtmframe dump: failed or differs"
    in_root /opt/dtmframe/bin/dtmframe info >/dev/null || true
    status=1
  fi
done
exit "$status"
