#!/usr/bin/env bash
# The README's screenshot program still reaches every window: run on a fresh
# demo folder, it writes one picture per window and skips none.
set -euo pipefail
cli=$1
shots=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cli" demo "$work/game" >/dev/null
export TERNOLK_SETTINGS="$work/_Sam_.tmx" XDG_DATA_HOME="$work/data"
"$shots" "$work/game" "$work/out" 2>"$work/log" || { cat "$work/log"; exit 1; }
if grep -q skipped "$work/log"; then cat "$work/log"; exit 1; fi
for name in main-window open-save folder-window general-editor item-editor city-editor \
            roster-window new-general-editor item-definition-editor face-editor; do
  [ -s "$work/out/$name.png" ] || { echo "no picture: $name"; cat "$work/log"; exit 1; }
done
