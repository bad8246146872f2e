#!/usr/bin/env bash
# Builds Ternolk for 64-bit Windows on this Debian machine and makes
#   build-windows/ternolk-<version>-setup.exe     the installer (NSIS)
#   build-windows/ternolk-<version>-windows.zip   the portable folder: unpack and run ternolk.exe
# Qt for Windows and the libraries Debian has no mingw package for are built
# once into a cache outside the clone (scripts/windows-qt.sh,
# scripts/windows-deps.sh; TERNOLK_WINDOWS_CACHE, default ~/.cache/ternolk-windows).
#
#   bash scripts/windows.sh            # build and package
#   bash scripts/windows.sh --check    # then install it silently under wine and try it
#                                      # (scripts/windows-check.sh: the editor, the CLI, the uninstaller)
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
for arg in "$@"; do
  case "$arg" in
    --check) check=1 ;;
    *) echo "usage: bash scripts/windows.sh [--check]" >&2; exit 2 ;;
  esac
done

bash scripts/deps.sh
missing=()
for p in g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 \
         nsis wine wine64 dpkg-dev ninja-build; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

export TERNOLK_WINDOWS_CACHE=${TERNOLK_WINDOWS_CACHE:-$HOME/.cache/ternolk-windows}
bash scripts/windows-qt.sh >/dev/null
bash scripts/windows-deps.sh

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
out=build-windows
start=$SECONDS
# Only what the packages hold: no tests, benchmarks or previews, and an
# install step that builds nothing more. The build type of the Linux package;
# CPack strips the programs.
cmake -S . -B "$out" -G Ninja "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DTERNOLK_BUILD_TESTS=OFF -DTERNOLK_BUILD_BENCH=OFF -DTERNOLK_BUILD_PREVIEWS=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$out" -j"${TERNOLK_JOBS:-$(nproc)}" --target ternolk ternolk-cli
# The fault tests' hooks are for test builds only: a shipped program holds none
# (as text of either width: a Windows program may name a variable in UTF-16).
for program in "$out"/ternolk.exe "$out"/ternolk-cli.exe; do
  if { strings -a "$program"; strings -a -e l "$program"; } | grep -q 'TERNOLK_TEST_'; then
    echo "windows.sh: $program holds a test hook (TERNOLK_TEST_…)" >&2
    exit 1
  fi
done
version=$(sed -n 's/^project(ternolk VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
rm -f "$out"/ternolk-*-setup.exe "$out"/ternolk-*-windows.zip
(cd "$out" && cpack -G NSIS >cpack-nsis.log 2>&1) || { tail -30 "$out/cpack-nsis.log" >&2; exit 1; }
(cd "$out" && cpack -G ZIP >cpack-zip.log 2>&1) || { tail -30 "$out/cpack-zip.log" >&2; exit 1; }
for f in "$out/ternolk-$version-setup.exe" "$out/ternolk-$version-windows.zip"; do
  [ -f "$f" ] || { echo "windows.sh: $f was not made" >&2; exit 1; }
  printf '%s  %s bytes\n' "$f" "$(stat -c %s "$f")"
done
echo "Windows build and packages: $((SECONDS - start)) s"

if ((check)); then
  bash scripts/windows-check.sh "$out/ternolk-$version-setup.exe"
fi
