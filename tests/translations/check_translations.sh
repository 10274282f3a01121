#!/usr/bin/env bash
# The English translation covers every French text of the program: refreshing a copy of it
# from the sources changes nothing, and no entry is unfinished, obsolete or vanished.
# Usage: check_translations.sh SOURCE_DIR SCRATCH_DIR
set -euo pipefail
src=$1
scratch=$2
ts=$src/translations/BrelvikHMI_en.ts
mkdir -p "$scratch"
copy=$scratch/BrelvikHMI_en.ts
cp "$ts" "$copy"
BRELVIK_TS_FILE=$copy "$src/scripts/update-translations" -silent >/dev/null
if ! diff -u "$ts" "$copy"; then
  echo "FAIL: translations/BrelvikHMI_en.ts is not up to date with the sources;" \
       "run scripts/update-translations and translate the new entries" >&2
  exit 1
fi
bad=$(grep -c -E 'type="(unfinished|obsolete|vanished)"' "$ts" || true)
if [ "$bad" -ne 0 ]; then
  echo "FAIL: $bad entries of translations/BrelvikHMI_en.ts are unfinished or obsolete:" >&2
  grep -B3 -E 'type="(unfinished|obsolete|vanished)"' "$ts" | grep '<source>' | head -50 >&2
  exit 1
fi
echo "translations/BrelvikHMI_en.ts: $(grep -c '<message>' "$ts") entries, all translated"

# The French file only gives French to the few texts written in English; each of its
# entries must still be a text of the program (the English file holds them all).
/usr/bin/python3 - "$ts" "$src/translations/BrelvikHMI_fr.ts" <<'PY'
import sys
import xml.etree.ElementTree as ET
def entries(path, finished_only=False):
    out = set()
    for ctx in ET.parse(path).getroot().iter("context"):
        name = ctx.findtext("name")
        for m in ctx.iter("message"):
            t = m.find("translation")
            if finished_only and (t is None or t.get("type") or not (t.text or "")):
                print("FAIL: unfinished French entry %s: %r" % (name, m.findtext("source")))
                sys.exit(1)
            out.add((name, m.findtext("source")))
    return out
stale = entries(sys.argv[2], True) - entries(sys.argv[1])
if stale:
    print("FAIL: BrelvikHMI_fr.ts has texts the program no longer holds: %s" % sorted(stale))
    sys.exit(1)
print("translations/BrelvikHMI_fr.ts: %d entries, all in the program" % len(entries(sys.argv[2])))
PY
