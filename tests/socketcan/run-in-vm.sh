#!/usr/bin/env bash
# Boots a small Debian kernel under qemu (TCG, no KVM needed) with the CAN modules, creates
# vcan0 and runs one program there; the host's /usr is shared read-only, so the guest runs
# the host's own libraries and can-utils. Everything fetched or built stays in WORKDIR.
#
# Usage: run-in-vm.sh WORKDIR PROGRAM [ARGS...]
# Exit status: the program's, or 77 when this machine cannot make the guest (the reason is
# printed on a line starting with "SKIPPED:").
set -euo pipefail

work=$1
program=$2
shift 2
skip()
{
  echo "SKIPPED: $*"
  exit 77
}

command -v qemu-system-x86_64 >/dev/null || skip "qemu-system-x86_64 is not installed (Debian package qemu-system-x86)"
for tool in cansend candump cangen; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (Debian package can-utils)"
done
command -v ip >/dev/null || skip "ip is not installed (Debian package iproute2)"
busybox=$(command -v busybox || true)
if [ -z "$busybox" ] || LC_ALL=C ldd "$busybox" 2>&1 | grep -q '=>'; then
  skip "no static busybox (Debian package busybox-static)"
fi

mkdir -p "$work"
work=$(cd "$work" && pwd)
kernel_dir=$work/kernel

# The kernel and the few modules the guest needs, fetched once per build directory. apt
# checks the package against the archive's signed lists.
if [ ! -f "$kernel_dir/ready" ]; then
  rm -rf "$kernel_dir" "$work/download"
  mkdir -p "$work/download"
  package=$(apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends: linux-image-/ { print $2; exit }')
  [ -n "$package" ] || skip "apt does not know linux-image-amd64 (no Debian package lists?)"
  (cd "$work/download" && apt-get download "$package" >/dev/null 2>&1) ||
    skip "apt-get download $package failed (no network?)"
  deb=$(ls "$work/download"/*.deb)
  mkdir -p "$kernel_dir"
  dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$kernel_dir" --wildcards \
    './boot/vmlinuz-*' \
    './lib/modules/*/kernel/drivers/net/can/vcan.ko*' \
    './lib/modules/*/kernel/drivers/net/can/dev/*' \
    './lib/modules/*/kernel/net/can/can.ko*' \
    './lib/modules/*/kernel/net/can/can-raw.ko*' \
    './lib/modules/*/kernel/fs/9p/*' \
    './lib/modules/*/kernel/fs/netfs/*' \
    './lib/modules/*/kernel/fs/fscache/*' \
    './lib/modules/*/kernel/net/9p/9pnet.ko*' \
    './lib/modules/*/kernel/net/9p/9pnet_virtio.ko*' \
    './lib/modules/*/kernel/drivers/virtio/virtio*.ko*'
  rm -rf "$work/download"
  find "$kernel_dir" -name '*.ko.xz' -exec xz -d {} +
  find "$kernel_dir" -name '*.ko.zst' -exec zstd -q --rm -d {} +
  touch "$kernel_dir/ready"
fi
vmlinuz=$(ls "$kernel_dir"/boot/vmlinuz-* | head -n 1)

# Load order: every module after the modules it depends on.
declare -A module_path=()
while IFS= read -r ko; do
  name=$(basename "$ko" .ko)
  module_path[${name//-/_}]=$ko
done < <(find "$kernel_dir/lib/modules" -name '*.ko')
declare -A loaded=()
order=()
add_module()
{
  local key=${1//-/_}
  [ -n "${loaded[$key]:-}" ] && return 0
  [ -n "${module_path[$key]:-}" ] || { echo "run-in-vm: module $1 missing from the kernel package" >&2; exit 1; }
  loaded[$key]=1
  local deps
  deps=$(strings -a "${module_path[$key]}" | sed -n 's/^depends=//p' | head -n 1)
  local dep
  for dep in ${deps//,/ }; do
    add_module "$dep"
  done
  order+=("${module_path[$key]}")
}
for m in virtio_pci 9pnet_virtio 9p can can_raw vcan; do
  add_module "$m"
done

# The initramfs: busybox, the modules and an init that mounts the host's /usr.
root=$work/initramfs
rm -rf "$root"
mkdir -p "$root"/{busybox,dev,proc,sys,tmp,usr,mnt/program,modules}
cp "$busybox" "$root/busybox/busybox"
for applet in sh mount insmod poweroff; do
  ln -s busybox "$root/busybox/$applet"
done
# The host's merged /usr layout, so that its programs and their loader are found.
for dir in bin sbin lib lib64; do
  ln -s "usr/$dir" "$root/$dir"
done
insmods=""
for ko in "${order[@]}"; do
  cp "$ko" "$root/modules/"
  insmods+="insmod /modules/$(basename "$ko")"$'\n'
done
program_dir=$(cd "$(dirname "$program")" && pwd)
program_name=$(basename "$program")
quoted_args=""
[ $# -eq 0 ] || printf -v quoted_args ' %q' "$@"
cat > "$root/init" <<INIT
#!/busybox/sh
export PATH=/usr/sbin:/usr/bin:/busybox HOME=/tmp TMPDIR=/tmp LANG=C.UTF-8
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mount -t tmpfs tmp /tmp
$insmods
mount -t 9p -o trans=virtio,version=9p2000.L,ro,msize=262144 hostusr /usr
mount -t 9p -o trans=virtio,version=9p2000.L,ro,msize=262144 program /mnt/program
/usr/bin/ip link add dev vcan0 type vcan && /usr/bin/ip link set vcan0 up
cd /tmp
/mnt/program/$program_name$quoted_args
echo "guest-exit-status: \$?"
poweroff -f
INIT
chmod +x "$root/init"
(cd "$root" && find . | busybox cpio -o -H newc 2>/dev/null | gzip -1) > "$work/initramfs.cpio.gz"

# qboot, where qemu ships it, boots a few seconds sooner than the default BIOS.
firmware=()
[ -f /usr/share/qemu/qboot.rom ] && firmware=(-bios /usr/share/qemu/qboot.rom)
log=$work/console.log
timeout 600 qemu-system-x86_64 -accel tcg -m 512 -smp 1 -nographic -no-reboot -nodefaults \
  "${firmware[@]}" -serial stdio -kernel "$vmlinuz" -initrd "$work/initramfs.cpio.gz" \
  -append "console=ttyS0 quiet loglevel=3 panic=-1 rdinit=/init" \
  -virtfs local,path=/usr,mount_tag=hostusr,security_model=none,readonly=on \
  -virtfs "local,path=$program_dir,mount_tag=program,security_model=none,readonly=on" \
  </dev/null | tr -d '\r' | tee "$log" || true
status=$(sed -n 's/^guest-exit-status: \([0-9]*\)$/\1/p' "$log" | tail -n 1)
[ -n "$status" ] || { echo "run-in-vm: the guest did not report the program's exit status"; exit 1; }
exit "$status"
