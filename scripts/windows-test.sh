#!/usr/bin/env bash
# The Windows side of the test command: cross-builds the core libraries,
# ternolk-cli, the core tests and the window tests for 64-bit Windows with
# Debian's mingw-w64 into build-windows-tests/, runs those tests under wine
# (labels core and window, and the Windows cases of tests/windows; windows on
# an X display of their own, Xvfb with openbox), and compares ternolk-cli.exe
# with the Linux ternolk-cli of build/ over a table of commands
# (tests/windows/cli_cases.txt).
# The libraries Debian has no mingw package for, and Qt for Windows, come from
# the cache that scripts/windows-deps.sh and scripts/windows-qt.sh fill (built
# there the first time). Exits non-zero on any failure.
#   bash scripts/windows-test.sh [LINUX_CLI]     (default build/ternolk-cli)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
linux_cli=${1:-$root/build/ternolk-cli}
export TERNOLK_WINDOWS_CACHE=${TERNOLK_WINDOWS_CACHE:-$HOME/.cache/ternolk-windows}
jobs=${TERNOLK_JOBS:-$(nproc)}
start=$SECONDS
[ -x "$linux_cli" ] || { echo "windows-test: no Linux ternolk-cli at $linux_cli (build it first)" >&2; exit 1; }

bash scripts/windows-deps.sh
# Qt for Windows: the CLI's picture and card commands (and the Qt core tests) need QtGui.
with_qt=OFF
if [ -f scripts/windows-qt.sh ]; then
  bash scripts/windows-qt.sh >/dev/null
  with_qt=ON
fi
echo "Windows libraries ready: $((SECONDS - start)) s"

# A wine prefix of the build's own, made once (scripts/wine-run.sh); the build
# runs the test programs too, to list their cases.
export TERNOLK_WINEPREFIX=$root/build-windows-tests/wine
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
xvfb_pid= wm_pid=
finish() {
  WINEPREFIX=$TERNOLK_WINEPREFIX "$wineserver" -k 2>/dev/null || true
  [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap finish EXIT
# The Linux step's platform is not the Windows tests': each names its own.
unset QT_QPA_PLATFORM
# Wine draws a Windows program's windows through X: an X display of the run's
# own (the first free one), with a window manager, without which wine waits
# about 2 s for every window it shows (general_window_tests: 68 s, 2 s with one).
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do grep -q . "$display_file" && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$display_file")
rm -f "$display_file"
[ "$DISPLAY" != ":" ] || { echo "windows-test: Xvfb did not start" >&2; exit 1; }
openbox >/dev/null 2>&1 &
wm_pid=$!
# One wine server for the whole run, there before any test starts and told to
# stay (-p; given to a server already running, -p does nothing): otherwise a
# server ends 3 s after its last program and a later test starts another, so
# tests start while a server and wine's background programs shut down. Made
# with no output of ours: a server or background program started by a test
# would keep that test's output open (and ctest waiting) until it ends.
{
  scripts/wine-run.sh cmd /c exit  # the prefix, made once
  WINEPREFIX=$TERNOLK_WINEPREFIX "$wineserver" -k || true
  WINEPREFIX=$TERNOLK_WINEPREFIX "$wineserver" -p
  scripts/wine-run.sh cmd /c exit  # wine's background programs
} </dev/null >/dev/null 2>&1 || { echo "windows-test: the wine server did not start" >&2; exit 1; }
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# Optimised as the Linux build, without its debug information: the test programs
# are ten times smaller and link much faster (the tests' own code keeps -g1).
cmake -S . -B build-windows-tests "${launcher[@]}" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DTERNOLK_WERROR=ON -DTERNOLK_BUILD_TESTS=ON -DTERNOLK_BUILD_BENCH=OFF \
      -DTERNOLK_BUILD_PREVIEWS=OFF -DTERNOLK_WITH_QT=$with_qt -DTERNOLK_LINUX_CLI="$linux_cli" >/dev/null
cmake --build build-windows-tests -j"$jobs" --target ternolk-cli ternolk_core_checks ternolk_windows_checks ternolk_window_checks
echo "Windows build: $((SECONDS - start)) s"

# The core tests, the Windows cases and the CLI comparison (core, windows) and
# the window tests (window). A test that fails is run once more, so a real
# failure fails twice: with a server that stays, a test program no longer
# loses its server, but under heavy load cmd.exe has now and then refused to
# start ternolk-cli for a test ("Sharing violation.", cause not found).
ctest --test-dir build-windows-tests -L 'core|window' --repeat until-pass:2 --output-on-failure -j"$jobs" --timeout 900
echo "Windows build and tests under wine: $((SECONDS - start)) s"
