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
