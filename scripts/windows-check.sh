#!/usr/bin/env bash
# Tries the Windows installer as a user would, under wine and Xvfb, in a wine
# prefix of its own (made afresh each time):
#   1. `setup.exe /S` installs into C:\Program Files\Ternolk, with the
#      Start-menu entry "Ternolk" and an uninstaller;
#   2. ternolk-cli.exe from the install folder gives the same stdout, stderr,
#      exit codes and game files as the Linux ternolk-cli over the command
#      table of tests/windows (tests/windows/cli_compare.sh);
#   3. ternolk.exe, without settings, shows the folder window, whose search
#      finds the game in C:\Program Files; choosing it writes the settings in
#      the Windows place (%APPDATA%\Ternolk\_Sam_.tmx). Started again, it takes
#      the folder from there, opens slot 1 and the general editor as a user
#      would (keys, and clicks where wine's focus timing varies) and saves one changed value: exactly one byte of svd_00.sav
#      differs afterwards (cmp). No font of this machine is lent to it;
#   4. the uninstaller (/S) removes what was installed and leaves the user's
#      settings and change history.
# Screenshots of the steps go to build-windows/check/.
#   bash scripts/windows-check.sh SETUP.EXE [LINUX_CLI]   (default build/ternolk-cli)
# TERNOLK_CHECK_CLI=0 leaves out step 2 (the longest: about ten minutes).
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
# Wine would lend the program this machine's fonts (Nanum among them) through
# fontconfig; Windows has none of them. An empty font configuration, from
# before the prefix is made, leaves the program its own fonts alone.
cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>$work/fontconfig-cache</cachedir></fontconfig>
EOF
export FONTCONFIG_FILE=$work/fonts.conf
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
export WINELOADER=$wine

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
# shot NAME [WINDOW]: a picture of the window (its inside, without the frame), or of the screen.
shot() { import -window "${2:-root}" "$work/$1.png" 2>/dev/null || true; }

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
         platforms/qwindows.dll platforms/qminimal.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll imageformats/qgif.dll \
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
if [ "${TERNOLK_CHECK_CLI:-1}" = 0 ]; then
  echo "skipped: the installed ternolk-cli.exe against the Linux one (TERNOLK_CHECK_CLI=0)"
elif [ -f "$root/tests/windows/cli_compare.sh" ]; then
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

# --- 3. the editor -------------------------------------------------------------
# From here on the prefix has no Z: drive (wine's view of this machine's whole
# file system): the folder search must not find, nor the editor change, a
# game folder of anyone else on this machine.
rm -f "$WINEPREFIX/dosdevices/z:"
# The game (the demo folder) installed where its own installer would put it,
# under a Korean folder name; the program has no settings yet.
game_win='C:\Program Files\KOEI\삼국지8'
game="$WINEPREFIX/drive_c/Program Files/KOEI/삼국지8"
mkdir -p "$(dirname "$game")"
"$linux_cli" demo "$game" >/dev/null
cp "$game/svd_00.sav" "$work/svd_00.before"
appdata="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Ternolk"
localdata="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Ternolk"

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
# keys WINDOW KEY...: key presses into that window, as a user types them.
keys() {
  local w=$1
  shift
  xdotool windowactivate --sync "$w" >/dev/null 2>&1 || true
  for k in "$@"; do
    xdotool key --clearmodifiers "$k"
    sleep 0.4
  done
}
start_editor() {
  (cd "$WINEPREFIX/drive_c" && exec "$wine" "C:\\Program Files\\Ternolk\\ternolk.exe" >>"$work/ternolk.log" 2>&1) &
  disown
}
stop_editor() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
}

# First start: no settings, so the folder window; its search finds the game
# in Program Files, and Tab, Tab, Home, Enter chooses it.
start_editor
if folder=$(wait_window "삼국지폴더" 60); then
  sleep 3
  shot windows-folder-window "$folder"
  keys "$folder" Tab Tab Home Return
  if [ -f "$appdata/_Sam_.tmx" ] && cmp -s "$appdata/_Sam_.tmx" <(printf '%s\r\n' "$game_win" | iconv -f UTF-8 -t CP949); then
    pass "first start: the folder window found $game_win; choosing it wrote %APPDATA%\\Ternolk\\_Sam_.tmx"
  else
    fail "first start: choosing the found folder did not write the settings file as expected: $(od -c "$appdata/_Sam_.tmx" 2>&1 | head -n 3)"
  fi
  first=$(wait_window Ternolk 20) && sleep 2 && shot windows-main-window-first "$first"
else
  fail "first start: no folder window in 60 s"
  shot windows-no-folder-window
fi
stop_editor

# Second start (only on the check's own game): the folder from the settings;
# Ctrl+O, 1, Enter opens slot 1; a click on 장수 opens the general editor; a
# click into 무력, a new value and Ctrl+S save it.
if ! cmp -s "$appdata/_Sam_.tmx" <(printf '%s\r\n' "$game_win" | iconv -f UTF-8 -t CP949); then
  fail "second start skipped: the settings do not name the check's game folder"
else
start_editor
if main=$(wait_window Ternolk 60); then
  sleep 3
  pass "second start: the main window shows, with the game folder from the settings"
  keys "$main" ctrl+o
  if open=$(wait_window "세이브 파일 열기|대화 상자 캡션" 15); then
    sleep 1
    shot windows-open-save "$open"
    keys "$open" 1 Return
  else
    fail "the open-save window did not come"
  fi
  sleep 2
  shot windows-main-window "$main"
  # 장수 (the button at 44,76 of the window): where the keyboard focus is
  # after the open-save window closes depends on wine's timing, so a click.
  xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
  xdotool mousemove --window "$main" 64 96 click 1
  if gen=$(wait_window "장수정보" 20); then
    sleep 2
    # 무력 of the player's general (the box at 372,252 of the window).
    xdotool mousemove --window "$gen" 404 262 click 1
    sleep 0.4
    keys "$gen" ctrl+a 8 0 ctrl+s
    sleep 2
    shot windows-general-editor "$gen"
  else
    fail "the general editor did not open"
  fi
else
  fail "second start: no main window in 60 s"
  shot windows-no-main-window
fi
stop_editor
fi

diff_bytes=$(cmp -l "$work/svd_00.before" "$game/svd_00.sav" || true)
if [ "$(echo "$diff_bytes" | grep -c .)" = 1 ] && [ "$(echo "$diff_bytes" | awk '{print $3}')" = 120 ]; then
  pass "the general editor saved 무력 80: one byte of svd_00.sav changed (cmp: $diff_bytes)"
else
  fail "svd_00.sav after the edit: $(echo "$diff_bytes" | grep -c .) bytes differ (1 expected, to 80): $diff_bytes"
fi
[ -n "$(find "$localdata" -type f 2>/dev/null | head -n 1)" ] &&
  pass "the save is in the change history (%LOCALAPPDATA%\\Ternolk)" || fail "no change history under %LOCALAPPDATA%\\Ternolk"

# --- 4. the uninstaller ------------------------------------------------------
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
