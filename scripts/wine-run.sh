#!/usr/bin/env bash
# Runs a Windows program under wine, as the cross build's tests and the CLI
# comparison do: wine's own messages off, the mingw runtime DLLs (and the
# cross-built Qt's, when there) on the program's path, and a wine prefix of the
# project's own (TERNOLK_WINEPREFIX, default in the Windows cache), made once.
#   scripts/wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
cache=${TERNOLK_WINDOWS_CACHE:-$HOME/.cache/ternolk-windows}
export WINEPREFIX=${TERNOLK_WINEPREFIX:-$cache/wine}
# Wine's own messages off (TERNOLK_WINEDEBUG turns some on: err+all).
export WINEDEBUG=${TERNOLK_WINEDEBUG:--all}
# No Mono or Gecko installer, no menu entries, no crash dialog.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
export WINELOADER=$wine
# Wine leaves the QT_* variables out of a Windows program's environment (they
# are Linux Qt's); the ones the tests set reach it under wine's WINE prefix,
# which wine takes off again.
for v in QT_QPA_PLATFORM QT_FORCE_STDERR_LOGGING; do
  if [ -n "${!v+x}" ]; then export "WINE$v=${!v}"; fi
done

ready=$WINEPREFIX/.ternolk-ready
stamp=$("$wine" --version)
if [ "$(cat "$ready" 2>/dev/null)" != "$stamp" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 7>"$WINEPREFIX.lock"
  flock 7
  if [ "$(cat "$ready" 2>/dev/null)" != "$stamp" ]; then
    rm -rf "$WINEPREFIX"
    DISPLAY= "$wine" wineboot --init >/dev/null 2>&1
    wineserver -w 2>/dev/null || /usr/lib/wine/wineserver64 -w
    echo "$stamp" >"$ready"
  fi
  flock -u 7
  exec 7>&-
fi

gcc_dll=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
winepath="Z:${gcc_dll//\//\\};Z:\\usr\\x86_64-w64-mingw32\\lib"
[ -d "$cache/qt/bin" ] && winepath="$winepath;Z:${cache//\//\\}\\qt\\bin"
export WINEPATH=$winepath
exec "$wine" "$@"
