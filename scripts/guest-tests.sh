#!/usr/bin/env bash
# Runs a build's trust tests (and, with CTEST_REGEX, shards of its suite) in a
# guest under full-system emulation (QEMU, TCG): another processor model and
# another kernel than this machine's: by default an Intel model (Haswell),
# and Debian 12's own kernel (6.1).
#
#   scripts/guest-tests.sh BUILD_DIR [GTEST_FILTER]   (an empty filter: ctest alone)
#
# Environment: CPU (default Haswell), SMP (default 4, at most 4), MEM (MiB,
# default 4096), USER_RUN (uid for a second, non-root run; default 1000,
# empty to skip), KERNEL_ROOT (where boot/vmlinuz-* and lib/modules/ are,
# default /: the installed Debian kernel, installed when missing; a
# linux-image .deb unpacked with dpkg-deb -x and depmod -b there serves
# too), KERNEL (default: the newest KERNEL_ROOT/boot/vmlinuz-*), CTEST_REGEX
# (also run ctest -R it in the guest, as root; e.g. '^test_(frame|platform)/';
# default none), RUN_TIMEOUT (seconds each run of test_frame and of ctest in
# the guest may take, default 3600), GUEST_TIMEOUT (seconds QEMU may run,
# default 14400), WORK (the initramfs and the results, default
# ~/.cache/guest-tests), OUT (the results, default WORK/run-<date>).
#
# Its exit code is the guest's: 0 where every run passed, else 1 (and 1
# where the guest did not get to its end: QEMU ended or was ended first).
#
# The guest's root is the host's root through virtio-9p, read-only; /tmp,
# /run, /dev/shm and /var/tmp are the guest's own tmpfs and /etc a copy in
# one (the tests add users). The build folder is copied (without object
# files) into the guest's tmpfs at the same path, and the source folder is
# shown read-only at its own path, so the paths compiled into the tests
# hold. The host is written only in WORK. One guest at a time: a second run
# waits for the first (a lock), so that at most SMP emulated CPUs run.
set -euo pipefail
WORK=${WORK:-$HOME/.cache/guest-tests}
mkdir -p "$WORK"
exec 9>"$WORK/lock"
flock 9

BUILD=$(realpath "${1:?usage: $0 BUILD_DIR [GTEST_FILTER]}")
FILTER=${2-'TrialProgramPlace.*:TrustRule.*:TrialLoad.*:TrialSteps.*:FileChecks.*'}
CPU=${CPU:-Haswell}
SMP=${SMP:-4}
MEM=${MEM:-4096}
USER_RUN=${USER_RUN-1000}
RUN_TIMEOUT=${RUN_TIMEOUT:-3600}
GUEST_TIMEOUT=${GUEST_TIMEOUT:-14400}
((SMP <= 4)) || { echo "SMP is at most 4" >&2; exit 2; }
[ -z "$FILTER" ] || [ -x "$BUILD/bin/test_frame" ] || { echo "$BUILD/bin/test_frame is not there" >&2; exit 2; }
[ -n "$FILTER${CTEST_REGEX:-}" ] || { echo "nothing to run: an empty filter and no CTEST_REGEX" >&2; exit 2; }
SOURCE=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$BUILD/CMakeCache.txt")

need=()
command -v qemu-system-x86_64 >/dev/null || need+=(qemu-system-x86)
[ -x /bin/busybox ] && file -L /bin/busybox | grep -q 'statically linked' || need+=(busybox-static)
KERNEL_ROOT=${KERNEL_ROOT:-/}
ls "$KERNEL_ROOT"/boot/vmlinuz-* >/dev/null 2>&1 || need+=(linux-image-amd64)
if ((${#need[@]})); then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${need[@]}"
fi
KERNEL=${KERNEL:-$(ls "$KERNEL_ROOT"/boot/vmlinuz-* | sort -V | tail -1)}
KVER=${KERNEL##*/vmlinuz-}

# The initramfs: static busybox, the modules for virtio-9p, an init that
# mounts the host's root and the job folder, runs the job in a chroot under
# busybox init (which reaps orphans as a real init does) and powers off.
VM=$WORK
INITRD=$VM/initrd-$KVER.cpio.gz
if [ ! -s "$INITRD" ] || [ "$0" -nt "$INITRD" ]; then
  rm -rf "$VM/root"
  mkdir -p "$VM/root"/{bin,sbin,etc,proc,sys,dev,newroot,modules,hosttmp}
  cp /bin/busybox "$VM/root/bin/busybox"
  : >"$VM/root/modules/order"
  # loop, btrfs and overlay: the tests that mount a btrfs image or an overlay.
  for m in virtio_pci 9pnet_virtio 9p loop btrfs overlay; do
    modprobe -d "$KERNEL_ROOT" -S "$KVER" --show-depends "$m" | awk '$1 == "insmod" {print $2}'
  done | awk '!seen[$0]++' | while read -r ko; do
    # busybox's insmod takes plain modules: newer kernels ship them compressed.
    name=$(basename "$ko"); name=${name%.xz}; name=${name%.zst}
    case "$ko" in
      *.xz) xz -dc "$ko" >"$VM/root/modules/$name" ;;
      *.zst) zstd -qdc "$ko" >"$VM/root/modules/$name" ;;
      *) cp "$ko" "$VM/root/modules/$name" ;;
    esac
    echo "$name" >>"$VM/root/modules/order"
  done
  cat >"$VM/root/init" <<'EOF'
#!/bin/busybox sh
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
exec </dev/console >/dev/console 2>&1
for m in $(cat /modules/order); do insmod /modules/$m 2>/dev/null || echo "insmod $m failed"; done
o=trans=virtio,version=9p2000.L,msize=512000
mount -t 9p -o $o,ro,cache=loose root /newroot || { echo "cannot mount the host's root"; poweroff -f; }
mount --bind /newroot/tmp /hosttmp
mount -t tmpfs -o mode=1777 tmp /newroot/tmp
mount -t tmpfs -o mode=0755 run /newroot/run
mount -t tmpfs -o mode=1777 vartmp /newroot/var/tmp
mkdir -p /newroot/run/host-tmp /newroot/run/job
mount --move /hosttmp /newroot/run/host-tmp
mount -t 9p -o $o,cache=none job /newroot/run/job
mount -t proc proc /newroot/proc
mount -t sysfs sys /newroot/sys
mount -t devtmpfs dev /newroot/dev
mkdir -p /newroot/dev/pts /newroot/dev/shm
mount -t devpts devpts /newroot/dev/pts
mount -t tmpfs -o mode=1777 shm /newroot/dev/shm
printf '::sysinit:/bin/stage2\n' >/etc/inittab
printf '#!/bin/sh\nchroot /newroot /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/tmp/home LANG=C.UTF-8 /bin/bash /run/job/guest.sh </dev/null >/dev/console 2>&1\necho "guest.sh exit code $?" >/dev/console\nsync\npoweroff -f\n' >/bin/stage2
chmod +x /bin/stage2
exec /bin/init
EOF
  chmod +x "$VM/root/init"
  (cd "$VM/root" && find . | cpio -o -H newc --quiet | gzip -1) >"$INITRD"
fi

OUT=${OUT:-$WORK/run-$(date +%Y%m%d-%H%M%S)}
mkdir -p "$OUT"
# What the guest runs, as root in the chroot of the host's root.
cat >"$OUT/guest.sh" <<EOF
#!/bin/bash
BUILD='$BUILD' SOURCE='$SOURCE' FILTER='$FILTER' USER_RUN='$USER_RUN' CTEST_REGEX='${CTEST_REGEX:-}' RUN_TIMEOUT='$RUN_TIMEOUT'
EOF
cat >>"$OUT/guest.sh" <<'EOF'
set -u
J=/run/job
status=0  # 1 once a run failed
mkdir -p /tmp/home
start=$(date +%s)
# The host's view of a path, whether under /tmp (the guest's own) or not.
hostpath() { case "$1" in /tmp/*) echo "/run/host-tmp/${1#/tmp/}" ;; *) echo "$1" ;; esac; }
{
  echo "== guest: $(uname -r), $(nproc) CPUs, $(grep -m1 MemTotal /proc/meminfo)"
  grep -m1 vendor_id /proc/cpuinfo
  grep -m1 'model name' /proc/cpuinfo
  grep -m1 '^flags' /proc/cpuinfo
} | tee $J/machine.txt

# /etc writable (a copy in tmpfs): the tests add users and groups (useradd).
cp -a /etc /run/etc && mount --bind /run/etc /etc
# The source at its own path, read-only; the build at its own, writable (a
# tmpfs, over the source's when it lies in it), without object files.
if [ -n "$SOURCE" ] && [ "$(hostpath "$SOURCE")" != "$SOURCE" ]; then
  mkdir -p "$SOURCE"; mount --bind "$(hostpath "$SOURCE")" "$SOURCE"; mount -o remount,bind,ro "$SOURCE"
fi
orig=$(hostpath "$BUILD")
if [ "$orig" = "$BUILD" ]; then mkdir -p /run/orig-build; mount --bind "$BUILD" /run/orig-build; orig=/run/orig-build; fi
mkdir -p "$BUILD"
mount -t tmpfs -o mode=0755 build "$BUILD"
tar -C "$orig" --exclude='*.o' --exclude='*.gch' --exclude='*.pch' -cf - . | tar -C "$BUILD" -xpf -
echo "== build copied in $(($(date +%s) - start)) s ($(du -sh "$BUILD" | cut -f1))"

run() {  # label, then the command's prefix
  local label=$1; shift
  local t0=$(date +%s)
  echo "== test_frame --gtest_filter=$FILTER as $label"
  (cd "$BUILD" && timeout "$RUN_TIMEOUT" "$@" env DTM_REGISTRY_FILE=/tmp/registry-$label.store "$BUILD/bin/test_frame" \
    --gtest_filter="$FILTER" --gtest_color=no --gtest_output=json:/tmp/result-$label.json) >"$J/$label.log" 2>&1
  local rc=$?
  ((rc == 0)) || status=1
  cp /tmp/result-$label.json "$J/" 2>/dev/null
  echo "== $label: exit code $rc in $(($(date +%s) - t0)) s; $(grep -c '^\[       OK' "$J/$label.log") ok, $(grep -c '^\[  FAILED  \] [A-Za-z]*\.[A-Za-z]* (' "$J/$label.log") failed, $(grep -c '^\[  SKIPPED \] [A-Za-z]*\.[A-Za-z]* (' "$J/$label.log") skipped"
  grep -E '^\[  FAILED  \] .*\(' "$J/$label.log"
}
[ -z "$FILTER" ] || run root
if [ -n "$FILTER" ] && [ -n "$USER_RUN" ]; then
  mkdir -p /tmp/home-user && chown "$USER_RUN:$USER_RUN" /tmp/home-user
  # The tests write copies beside the module: the user owns its build, as a developer does.
  chown -R "$USER_RUN:$USER_RUN" "$BUILD"
  run "user$USER_RUN" setpriv --reuid="$USER_RUN" --regid="$USER_RUN" --clear-groups env HOME=/tmp/home-user
fi
# Optionally a ctest run of the build's own registered tests, as root,
# SMP at a time (CTEST_REGEX, e.g. '^test_frame/').
if [ -n "$CTEST_REGEX" ]; then
  chown -R 0:0 "$BUILD"
  t0=$(date +%s)
  echo "== ctest -R '$CTEST_REGEX' -j$(nproc) as root"
  (cd "$BUILD" && timeout "$RUN_TIMEOUT" ctest -R "$CTEST_REGEX" -j"$(nproc)" --output-on-failure) >"$J/ctest.log" 2>&1
  rc=$?
  ((rc == 0)) || status=1
  echo "== ctest: exit code $rc in $(($(date +%s) - t0)) s: $(grep -E 'tests passed|tests failed' "$J/ctest.log")"
  grep -E '^\[  FAILED  \] .*\(' "$J/ctest.log" | sort | uniq
fi
echo "== guest total $(($(date +%s) - start)) s"
exit $status
EOF

echo "== results in $OUT"
QEMU=(qemu-system-x86_64 -machine q35 -accel tcg,thread=multi -cpu "$CPU" -smp "$SMP" -m "$MEM"
  -kernel "$KERNEL" -initrd "$INITRD" -append "console=ttyS0 panic=-1 quiet loglevel=3"
  -nographic -no-reboot -nic none
  -virtfs local,path=/,mount_tag=root,security_model=passthrough,readonly=on,multidevs=remap
  -virtfs "local,path=$OUT,mount_tag=job,security_model=passthrough")
printf '%q ' "${QEMU[@]}" >"$OUT/qemu-command.txt"; echo >>"$OUT/qemu-command.txt"
t0=$(date +%s)
timeout "$GUEST_TIMEOUT" "${QEMU[@]}" </dev/null 2>&1 | tee "$OUT/console.log" || true
echo "== qemu ended after $(($(date +%s) - t0)) s" | tee -a "$OUT/console.log"
# The guest's result: guest.sh's exit code, which its init writes last.
result=$(sed -n 's/^guest\.sh exit code \([0-9]*\).*/\1/p' "$OUT/console.log" | tail -1)
[ -n "$result" ] || { echo "guest-tests.sh: the guest did not finish its runs" >&2; exit 1; }
((result == 0))
