#!/usr/bin/env bash
# Renders the emblem packaging/icons/ternolk.svg into the PNGs beside it, one per
# hicolor size. Run it after changing the SVG and commit the PNGs: the build
# compiles them into the editor (its window icon) and installs them for the
# desktop's menus, so building needs no SVG renderer. ternolk.ico (the Windows
# programs' icon and the installer's) is made from the same PNGs.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v rsvg-convert >/dev/null || ! command -v convert >/dev/null; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends librsvg2-bin imagemagick
fi
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" packaging/icons/ternolk.svg -o "packaging/icons/ternolk-$size.png"
done
# Windows shows 16 to 256 px in Explorer, the Start menu and the task bar.
convert packaging/icons/ternolk-{16,24,32,48,64,128,256}.png packaging/icons/ternolk.ico
ls -l packaging/icons
