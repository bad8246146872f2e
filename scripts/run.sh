#!/usr/bin/env bash
# Builds, writes the demo game folder if missing and starts the editor on it.
# The settings file lives inside build/, so the user's own settings stay untouched.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
[ -d build/demo-game ] || build/ternolk-cli demo build/demo-game
export TERNOLK_SETTINGS="$PWD/build/demo-settings.tmx"
build/ternolk-cli --game build/demo-game slots >/dev/null  # fails early on a broken demo folder
printf '%s\r\n' "$PWD/build/demo-game" > "$TERNOLK_SETTINGS"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: starting the editor under xvfb-run." >&2
  exec xvfb-run -a -s "-screen 0 1280x900x24" build/ternolk "$@"
fi
exec build/ternolk "$@"
