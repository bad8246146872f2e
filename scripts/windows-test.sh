#!/usr/bin/env bash
# The Windows side of the test command: cross-builds the core libraries,
# ternolk-cli and the core tests for 64-bit Windows with Debian's mingw-w64 into
# build-windows-tests/, runs those tests under wine (label core, and the Windows
# cases of tests/windows), and compares ternolk-cli.exe with the Linux
# ternolk-cli of build/ over a table of commands (tests/windows/cli_cases.txt).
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
# One wine server, and wine's own background programs, for the whole run,
# started here with no output of ours: started by a test, they would keep
# that test's output open (and ctest waiting) until the server ends.
{
  scripts/wine-run.sh cmd /c exit
  WINEPREFIX=$TERNOLK_WINEPREFIX wineserver -p || true  # one may be running already
  scripts/wine-run.sh cmd /c exit
} </dev/null >/dev/null 2>&1
trap 'WINEPREFIX=$TERNOLK_WINEPREFIX wineserver -k 2>/dev/null || true' EXIT
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# Optimised as the Linux build, without its debug information: the test programs
# are ten times smaller and link much faster (the tests' own code keeps -g1).
cmake -S . -B build-windows-tests "${launcher[@]}" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DTERNOLK_WERROR=ON -DTERNOLK_BUILD_TESTS=ON -DTERNOLK_BUILD_BENCH=OFF \
      -DTERNOLK_BUILD_PREVIEWS=OFF -DTERNOLK_WITH_QT=$with_qt -DTERNOLK_LINUX_CLI="$linux_cli" >/dev/null
cmake --build build-windows-tests -j"$jobs" --target ternolk-cli ternolk_core_checks ternolk_windows_checks
echo "Windows build: $((SECONDS - start)) s"

# A wine server under load now and then drops a test program's connection (the program
# exits -1 or 9009 before it starts); such a test is run once more, a real failure fails twice.
ctest --test-dir build-windows-tests -L 'core|windows' --repeat until-pass:2 --output-on-failure -j"$jobs" --timeout 900
echo "Windows build and tests under wine: $((SECONDS - start)) s"
