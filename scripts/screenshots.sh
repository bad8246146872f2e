#!/usr/bin/env bash
# Pictures of the main window and of every editor, for the README, made from
# the synthetic demo folder under Xvfb with the Nanum fonts. Run it again after
# changing a window: the PNG files in docs/screenshots/ are replaced.
#
#   bash scripts/screenshots.sh                   # builds into build/ first
#   BUILD=build-x NO_BUILD=1 bash scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
OUT=docs/screenshots
if [ -z "${NO_BUILD:-}" ]; then
  if [ "$BUILD" = build ]; then
    bash scripts/build.sh
  else
    cmake --build "$BUILD" -j"$(nproc)" --target ternolk-cli ternolk-screenshots
  fi
fi

# A fixed folder name, because the main window shows the game folder.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
GAME=/tmp/ternolk-demo
rm -rf "$GAME"
"$BUILD/ternolk-cli" demo "$GAME" >/dev/null

# A home of its own, with a Wine prefix the game is installed in, so the folder
# window shows what its search finds (a fixed name: the window shows it).
FAKE_HOME=/tmp/ternolk-home
rm -rf "$FAKE_HOME"
mkdir -p "$FAKE_HOME/.wine/drive_c/Program Files/KOEI/San8"
cp "$GAME/SAM8.EXE" "$FAKE_HOME/.wine/drive_c/Program Files/KOEI/San8/"
export HOME="$FAKE_HOME"

# Nothing of the user's own: settings and change history stay in the scratch folder.
export TERNOLK_SETTINGS="$WORK/_Sam_.tmx"
export XDG_DATA_HOME="$WORK/data"
export XDG_RUNTIME_DIR="$WORK/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf '%s\r\n' "$GAME" > "$TERNOLK_SETTINGS"

mkdir -p "$OUT"
xvfb-run -a -s "-screen 0 1280x900x24" "$BUILD/ternolk-screenshots" "$GAME" "$WORK/shots"
cp "$WORK"/shots/*.png "$OUT"/
rm -rf "$GAME" "$FAKE_HOME"
ls -1 "$OUT"
