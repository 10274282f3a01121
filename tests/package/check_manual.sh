#!/usr/bin/env bash
# The manual is built in both editions, with the screenshots in it, and in its language.
# Usage: check_manual.sh DOCS_DIR
set -euo pipefail
docs=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in pdfimages pdftotext pdfinfo; do
  command -v "$tool" >/dev/null || fail "$tool missing (poppler-utils)"
done
check() {
  local pdf=$1 words=$2 foreign=$3
  [ -s "$pdf" ] || fail "$pdf was not built"
  local pages images text
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
  [ "$pages" -ge 5 ] || fail "$pdf has only $pages pages"
  # One line per embedded image after the two header lines; every screenshot is there.
  images=$(pdfimages -list "$pdf" | tail -n +3 | awk '$3 == "image"' | wc -l)
  [ "$images" -ge 8 ] || fail "$pdf holds $images images, not the 8 screenshots at least"
  text=$(pdftotext -enc UTF-8 "$pdf" -)
  local w
  IFS='|' read -ra want <<<"$words"
  for w in "${want[@]}"; do
    grep -qF -- "$w" <<<"$text" || fail "$pdf lacks \"$w\""
  done
  IFS='|' read -ra not <<<"$foreign"
  for w in "${not[@]}"; do
    if grep -qF -- "$w" <<<"$text"; then fail "$pdf has \"$w\" of the other language"; fi
  done
  echo "$pdf: $pages pages, $images images"
}
check "$docs/UserManual.pdf" \
  "User manual|The CAN connection|Reconnect|Expert mode|Calibration|converter-sim|persistentItems.ini|brelvik-cli|production benches" \
  "Manuel utilisateur|Démarrer le convertisseur|Reconnecter|Paramètres"
check "$docs/UserManual_fr.pdf" \
  "Manuel utilisateur|La connexion CAN|Reconnecter|Le mode expert|La calibration|converter-sim|persistentItems.ini|brelvik-cli|bancs de production" \
  "User manual|Start the converter|Parameters"
