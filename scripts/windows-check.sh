#!/usr/bin/env bash
# Tries the Windows installer as a user would, under wine and Xvfb, in a wine
# prefix of its own (made afresh each time):
#   1. `setup.exe /S` installs into C:\Program Files\Ternolk, with the
#      Start-menu entry "Ternolk" and an uninstaller;
#   2. ternolk-cli.exe from the install folder gives the same stdout, stderr,
#      exit codes and game files as the Linux ternolk-cli over the command
#      table of tests/windows (tests/windows/cli_compare.sh);
#   3. ternolk.exe starts with the game folder from its settings file in the
#      Windows place (%APPDATA%\Ternolk\_Sam_.tmx), opens slot 1 and its
#      general editor by the keyboard, and saves one changed value: exactly
#      one byte of svd_00.sav differs afterwards (cmp);
#   4. the uninstaller (/S) removes what was installed and leaves the user's
#      settings and change history.
# Screenshots of the steps go to build-windows/check/.
#   bash scripts/windows-check.sh SETUP.EXE [LINUX_CLI]   (default build/ternolk-cli)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: bash scripts/windows-check.sh SETUP.EXE [LINUX_CLI]" >&2; exit 2; }
setup=$(realpath "$1")
linux_cli=$(realpath "${2:-$root/build/ternolk-cli}")
[ -x "$linux_cli" ] || { echo "windows-check: no Linux ternolk-cli at $linux_cli (build it first)" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1280x900x24' bash "$0" "$setup" "$linux_cli"
fi

cache=${TERNOLK_WINDOWS_CACHE:-$HOME/.cache/ternolk-windows}
work=$root/build-windows/check
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$cache/wine-check
export WINEDEBUG=-all
# No Mono or Gecko installer, no menu entries in the desktop's menu, no crash dialog.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
unset XDG_DATA_HOME TERNOLK_SETTINGS
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
export WINELOADER=$wine

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
shot() { import -window root "$work/$1.png" 2>/dev/null || true; }

rm -rf "$WINEPREFIX"
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w
# A window manager, so focus and stacking behave as on a desktop.
wm_pid=
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm_pid=$!
fi
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
}
trap cleanup EXIT

# --- 1. the silent install ---------------------------------------------------
t0=$SECONDS
"$wine" "$setup" /S >/dev/null 2>&1
"$wineserver" -w
inst="$WINEPREFIX/drive_c/Program Files/Ternolk"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Ternolk"
missing=()
for f in ternolk.exe ternolk-cli.exe Uninstall.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll qt.conf \
         platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qgif.dll \
         libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll translations/qtbase_ko.qm \
         fonts/NanumGothic.ttf fonts/NanumGothicBold.ttf fonts/NanumMyeongjo.ttf fonts/NanumMyeongjoBold.ttf \
         fonts/OFL.txt LICENSE.txt; do
  [ -f "$inst/$f" ] || missing+=("$f")
done
if ((${#missing[@]})); then fail "silent install: missing in $inst: ${missing[*]}"
else pass "silent install into C:\\Program Files\\Ternolk ($((SECONDS - t0)) s, $(find "$inst" -type f | wc -l) files)"; fi
[ -f "$menu/Ternolk.lnk" ] && pass "Start-menu entry Ternolk\\Ternolk.lnk" || fail "no Start-menu entry at $menu/Ternolk.lnk"
installed_files=$(cd "$inst" && find . -type f | sort)

# --- 2. the installed CLI against the Linux one -------------------------------
# Runs the installed program alone: no WINEPATH, so a DLL the bundle lacks is
# not found elsewhere.
runner=$work/run-installed.sh
printf '#!/usr/bin/env bash\nexec "%s" "$@"\n' "$wine" >"$runner"
chmod +x "$runner"
t0=$SECONDS
if [ -f "$root/tests/windows/cli_compare.sh" ]; then
  if TERNOLK_COMPARE_JOBS=${TERNOLK_JOBS:-4} bash "$root/tests/windows/cli_compare.sh" "$linux_cli" \
       "$inst/ternolk-cli.exe" "$runner" "$root/tests/windows/cli_cases.txt" "$work/cli" >"$work/cli.log" 2>&1; then
    pass "installed ternolk-cli.exe: $(tail -n 1 "$work/cli.log") ($((SECONDS - t0)) s)"
  else
    fail "installed ternolk-cli.exe differs from the Linux build:"
    sed 's/^/    /' "$work/cli.log" | tail -n 40
  fi
else
  fail "tests/windows/cli_compare.sh not found"
fi

# --- 3. the editor: settings, slot 1, the general editor, one byte saved -----------
game=$work/game
"$linux_cli" demo "$game" >/dev/null
cp "$game/svd_00.sav" "$work/svd_00.before"
appdata="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Ternolk"
mkdir -p "$appdata"
# The settings line is the folder in code page 949, ending in CR LF (the demo
# path is ASCII, so its bytes are the same).
printf 'Z:%s\r\n' "${game//\//\\}" >"$appdata/_Sam_.tmx"

# wait_window TITLE SECONDS: the id of the visible window with that title.
wait_window() {
  local id="" i
  for ((i = 0; i < $2 * 4; i++)); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.25
  done
  return 1
}
keys() {
  local w=$1
  shift
  xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w" 2>/dev/null || true
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.3
  done
}

(cd "$work" && "$wine" "C:\\Program Files\\Ternolk\\ternolk.exe" >"$work/ternolk.log" 2>&1) &
app_pid=$!
if main=$(wait_window Ternolk 60); then
  sleep 2
  pass "ternolk.exe started: its main window is shown"
  shot windows-main-window
  # Ctrl+O: the open-save window; 1 chooses slot 1, Enter opens it.
  keys "$main" ctrl+o
  if open=$(wait_window "세이브 열기" 15); then
    sleep 1
    shot windows-open-save
    keys "$open" 1 Return
  else
    fail "the open-save window did not come"
  fi
  sleep 2
  # The buttons go left to right; 장수 (generals) is the second.
  keys "$main" shift+Tab shift+Tab space
  if gen=$(wait_window "장수" 20); then
    sleep 2
    shot windows-general-editor-before
    # Tab from the general list to the first value box, a new value, Ctrl+S.
    keys "$gen" ctrl+f
  else
    fail "the general editor did not open"
  fi
else
  fail "ternolk.exe showed no main window in 60 s"
  shot windows-no-main-window
fi
kill "$app_pid" 2>/dev/null || true
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true

changed=$(cmp -l "$work/svd_00.before" "$game/svd_00.sav" | wc -l || true)
if [ "$changed" = 1 ]; then pass "the general editor saved one changed byte of svd_00.sav ($(cmp "$work/svd_00.before" "$game/svd_00.sav" || true))"
else fail "svd_00.sav: $changed bytes differ after the edit (1 expected)"; fi

# --- 4. the uninstaller ------------------------------------------------------
localdata="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Ternolk"
"$wine" "C:\\Program Files\\Ternolk\\Uninstall.exe" /S >/dev/null 2>&1
"$wineserver" -w
sleep 3  # the uninstaller runs a copy of itself, which removes the folder
left=$( [ -d "$inst" ] && (cd "$inst" && find . -type f | sort) || true)
if [ -n "$left" ]; then fail "the uninstaller left in the install folder: $left"
else pass "the uninstaller removed the $(echo "$installed_files" | wc -l) installed files and the folder"; fi
[ -d "$menu" ] && fail "the Start-menu entry is still there" || pass "the Start-menu entry is gone"
[ -f "$appdata/_Sam_.tmx" ] && pass "the settings (%APPDATA%\\Ternolk\\_Sam_.tmx) stay" || fail "the uninstaller removed the settings"
if [ -d "$localdata" ] && [ -n "$(find "$localdata" -type f | head -n 1)" ]; then
  pass "the change history (%LOCALAPPDATA%\\Ternolk) stays"
else
  fail "no change history under %LOCALAPPDATA%\\Ternolk after the uninstall"
fi

if ((failures)); then
  echo "windows-check: $failures failures"
  exit 1
fi
echo "windows-check: everything held"
