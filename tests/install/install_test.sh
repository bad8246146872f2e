#!/usr/bin/env bash
# install_test.sh BUILD SOURCE VERSION
# Installs the build into a scratch prefix and checks what a package would
# carry: exactly the programs and the desktop files, no run path into the build,
# no build or source path inside the programs, and programs that work with the
# source and build trees hidden (an empty file system mounted over each, in a
# private mount namespace). The desktop entry, AppStream file, icons and manual
# pages are checked with the tools distributions use, where installed.
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
version=$3
id=io.github.ternolk.Ternolk
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" || { cat "$work/install.log"; fail "install"; }

# Exactly these files: no libraries, tests, benchmarks or screenshot program.
expected=(
  bin/ternolk bin/ternolk-cli
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/ternolk.1.gz share/man/man1/ternolk-cli.1.gz
  share/doc/ternolk/copyright share/doc/ternolk/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x$size/apps/$id.png"); done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) ||
  fail "installed files differ from the list above (< expected, > installed)"

for program in ternolk ternolk-cli; do
  if readelf -d "$prefix/bin/$program" | grep -Eq 'RPATH|RUNPATH'; then fail "$program has a run path"; fi
  for tree in "$build" "$src"; do
    if strings "$prefix/bin/$program" | grep -qF "$tree"; then fail "$program names $tree"; fi
  done
done

# A neutral place to run from: own home, settings and history, cwd outside both trees.
mkdir -p "$work/run" "$work/home" "$work/xdg-run"
chmod 700 "$work/xdg-run"
cd "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/xdg-run TERNOLK_SETTINGS=$work/run/_Sam_.tmx PATH="$prefix/bin:$PATH"
hidden=()
if unshare -rm true 2>/dev/null; then
  hidden=(unshare -rm sh -c 'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && shift 2 && exec "$@"' sh "$build" "$src")
  # The hiding itself works: inside, the build tree has no files.
  "${hidden[@]}" test ! -e "$build/CMakeCache.txt" || fail "the build tree is still visible"
else
  echo "note: no private mount namespace here; the trees stay visible" >&2
fi
run() { "${hidden[@]}" "$@"; }

[ "$(run ternolk-cli --version)" = "ternolk-cli $version" ] || fail "ternolk-cli --version"
# The editor answers without a display and without starting Qt.
[ "$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "${hidden[@]}" ternolk --version)" = "ternolk $version" ] ||
  fail "ternolk --version"
help=$(env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "${hidden[@]}" ternolk --help) || fail "ternolk --help"
grep -q -- --version <<<"$help" || fail "ternolk --help does not name --version"

run ternolk-cli demo game >/dev/null || fail "ternolk-cli demo"
slots=$(run ternolk-cli --game game slots --json) || fail "ternolk-cli slots --json"
grep -q '"slot":1' <<<"$slots" || fail "ternolk-cli slots --json: $slots"
printf '%s\r\n' "$work/run/game" >"$TERNOLK_SETTINGS"

# The editor on the demo folder, offscreen: still running after 5 s means it
# came up and sits in its event loop (a failed start ends at once).
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "${hidden[@]}" ternolk >"$work/editor.log" 2>&1 || status=$?
[ "$status" = 124 ] || { cat "$work/editor.log"; fail "ternolk ended with $status before its main window stayed up"; }

# Under Xvfb the main window itself can be seen: titled Ternolk, carrying the
# emblem as its icon at every size the X server is given (up to 128 px).
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null; then
  cat >"$work/x.sh" <<'X'
set -u
QT_QPA_PLATFORM=xcb "$@" >"$LOG" 2>&1 &
pid=$!
win=$(timeout 60 xdotool search --sync --name '^Ternolk$' | head -n 1)
[ -n "$win" ] || { echo "no main window" >&2; kill "$pid"; exit 1; }
xprop -id "$win" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u
kill "$pid"
X
  LOG=$work/x-editor.log xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/x.sh" "${hidden[@]}" ternolk \
    >"$work/icons.txt" || { cat "$work/x-editor.log"; fail "no main window under Xvfb"; }
  for size in 16 22 24 32 48 64 128; do grep -q "Icon ($size x $size)" "$work/icons.txt" || fail "window icon lacks $size px"; done
else
  echo "note: xvfb-run, xdotool or xprop missing; the window itself is not looked at" >&2
fi

# Icons: each PNG has its directory's size.
for size in 16 22 24 32 48 64 128 256; do
  [ "$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png")" = "${size}x$size" ] ||
    fail "icon ${size}x$size has another size"
done

# Manual pages: no groff warnings, and the CLI's page names every command its --help lists.
for page in ternolk ternolk-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
  zgrep -q "Ternolk $version" "$prefix/share/man/man1/$page.1.gz" || fail "$page.1 is not for version $version"
done
# The first word of each entry under COMMANDS, against the commands of --help: the same set.
commands=$(run ternolk-cli --help | sed -n '/^Subcommands:/,$p' | awk 'NR > 1 && NF { print $1 }' | sort -u)
[ -n "$commands" ] || fail "no commands in ternolk-cli --help"
documented=$(zcat "$prefix/share/man/man1/ternolk-cli.1.gz" | sed -n '/^\.SH COMMANDS/,/^\.SH /p' |
  awk '/^\.(TP|TQ)/ { tag = 1; next } tag { print; tag = 0 }' |
  sed -E 's/^\.[A-Z]+ +//; s/\\f[BIRP]//g; s/"//g' | awk '{ print $1 }' | sort -u)
diff <(echo "$commands") <(echo "$documented") ||
  fail "ternolk-cli.1's COMMANDS differ from ternolk-cli --help (< --help, > manual page)"

# The package's changelog is for this version.
zcat "$prefix/share/doc/ternolk/changelog.gz" | head -n 1 | grep -q "^ternolk ($version)" ||
  fail "packaging/changelog's newest entry is not for version $version"

if command -v desktop-file-validate >/dev/null; then
  # Hints fail too: one of them is two main categories, which some menus show twice.
  out=$(desktop-file-validate "$prefix/share/applications/$id.desktop") || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate: $out"
else
  echo "note: desktop-file-validate not installed" >&2
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1 ||
    { cat "$work/as.log"; fail "appstreamcli validate"; }
else
  echo "note: appstreamcli not installed" >&2
fi
echo "installed layout OK"
