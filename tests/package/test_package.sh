#!/usr/bin/env bash
# Builds the Debian package with cpack, unpacks it into a scratch root (dpkg -x: the
# machine's own root is never touched), checks the layout and the declared dependencies,
# then starts the installed program offscreen against the installed converter-sim for a
# few seconds and checks that its commands reach the bus.
# Usage: test_package.sh BUILD_DIR SCRATCH_DIR TEST_MANUAL_INSTALLED
set -euo pipefail
build=$1
scratch=$2
manual_test=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch/pkg" "$scratch/root" "$scratch/home" "$scratch/run"
chmod 700 "$scratch/run"
(cd "$scratch/pkg" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/pkg" >cpack.log 2>&1) ||
  { cat "$scratch/pkg/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(ls "$scratch"/pkg/brelvik-hmi_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || fail "no package built"
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for need in libqt5widgets5 libqt5network5 libqt5core5a qttranslations5-l10n libc6; do
  grep -q "\\b$need\\b" <<<"$depends" || fail "the package does not depend on $need"
done

dpkg -x "$deb" "$scratch/root"
root=$scratch/root
lib=$root/usr/lib/brelvik-hmi
for f in "$lib/BrelvikHMI" "$lib/brelvik-cli" "$lib/converter-sim" "$lib/BrelvikHMI_en.qm" "$lib/BrelvikHMI_fr.qm" \
         "$lib/docs/UserManual.pdf" "$lib/docs/UserManual_fr.pdf" \
         "$root/usr/share/applications/brelvik-hmi.desktop" \
         "$root/usr/share/icons/hicolor/scalable/apps/brelvik-hmi.svg" \
         "$root/usr/share/doc/brelvik-hmi/copyright"; do
  [ -s "$f" ] || fail "missing from the package: ${f#"$root"}"
done
/usr/bin/python3 "$(dirname "$0")/check_copyright.py" "$root/usr/share/doc/brelvik-hmi/copyright" ||
  fail "the copyright file is not in Debian's machine-readable format"
for cmd in brelvik-hmi brelvik-cli converter-sim; do
  [ -x "$root/usr/bin/$cmd" ] || fail "/usr/bin/$cmd does not lead to the program"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/brelvik-hmi.desktop"
fi
# Every library the installed programs need is on this machine (and so named in Depends).
if ldd "$lib/BrelvikHMI" "$lib/brelvik-cli" "$lib/converter-sim" | grep -q 'not found'; then
  fail "unresolved libraries: $(ldd "$lib/BrelvikHMI" "$lib/brelvik-cli" | grep 'not found')"
fi
# The bench's command line runs where no display library is installed.
if ldd "$lib/brelvik-cli" | grep -Eq 'libQt5(Widgets|Gui)'; then
  fail "brelvik-cli links a display library: $(ldd "$lib/brelvik-cli" | grep -E 'libQt5(Widgets|Gui)')"
fi

# The installed program against the installed simulator, through the commands in bin/.
export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run QT_QPA_PLATFORM=offscreen
log=$scratch/bus.log
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT
mkfifo "$scratch/sim.in"
"$root/usr/bin/converter-sim" --adapter pcan-usb1 --bitrate 500 --address 0 --log "$log" \
  <"$scratch/sim.in" >"$scratch/sim.out" 2>&1 &
pids+=("$!")
exec {keep}>"$scratch/sim.in" # holds the simulator's input open
for _ in $(seq 100); do grep -q ready "$scratch/sim.out" && break; sleep 0.1; done
grep -q ready "$scratch/sim.out" || { cat "$scratch/sim.out" >&2; fail "converter-sim did not start"; }

# "Manuel" from the installed folder, in both languages.
cp "$manual_test" "$lib/"
timeout 120 "$lib/$(basename "$manual_test")" || fail "\"Manuel\" does not find the installed manual"
rm -f "$lib/$(basename "$manual_test")"

# The installed command line: its help names the exit codes, and its JSON status of the
# simulated converter reads in Python.
"$root/usr/bin/brelvik-cli" --help | grep -q '^  6 ' || fail "brelvik-cli --help lists no exit codes"
(cd "$scratch/home" && timeout 60 "$root/usr/bin/brelvik-cli" --json status) >"$scratch/cli.json" 2>"$scratch/cli.err" ||
  { cat "$scratch/cli.err" >&2; fail "the installed brelvik-cli could not read the converter's status"; }
/usr/bin/python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert d["exitCode"] == 0 and d["state"], d' \
  "$scratch/cli.json" || fail "the installed brelvik-cli's JSON status does not read"
echo "brelvik-cli status: $(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["state"])' "$scratch/cli.json")"

(cd "$scratch/home" && exec "$root/usr/bin/brelvik-hmi") >"$scratch/hmi.out" 2>&1 &
hmi=$!
pids+=("$hmi")
sleep 5
kill -0 "$hmi" 2>/dev/null || { cat "$scratch/hmi.out" >&2; fail "the installed program ended early"; }
kill "$hmi"
wait "$hmi" 2>/dev/null || true
echo quit >&"$keep"
exec {keep}>&-
wait 2>/dev/null || true
pids=()
# The control frame (base identifier 0x100000, node address 0) is sent every 20 ms.
frames=$(grep -c ' 00100000#' "$log" || true)
echo "control frames from the installed program: $frames"
[ "$frames" -ge 20 ] || fail "the installed program's commands did not reach the bus"
echo "package installed in the scratch root $root and ran against converter-sim"
