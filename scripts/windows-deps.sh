#!/usr/bin/env bash
# Builds, for 64-bit Windows with Debian's mingw-w64, the libraries Debian has no
# mingw package for, into a cache folder outside the clone:
#   SQLite (the amalgamation made from Debian's sqlite3 source), libcsv (Debian's
#   source), GoogleTest and GoogleMock (/usr/src/googletest), all static;
#   nlohmann-json and CLI11 (header-only: Debian's headers and CMake files, copied).
# The prefix is $TERNOLK_WINDOWS_CACHE/deps (default ~/.cache/ternolk-windows); it is
# reused as long as the package versions, the compiler and this script are unchanged.
# cmake/mingw-w64-x86_64.cmake finds it by itself.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${TERNOLK_WINDOWS_CACHE:-$HOME/.cache/ternolk-windows}
prefix=$cache/deps
jobs=${TERNOLK_JOBS:-$(nproc)}
export TERNOLK_WINDOWS_CACHE=$cache
mkdir -p "$cache"

mingw=x86_64-w64-mingw32
packages=(sqlite3 libcsv-dev googletest nlohmann-json3-dev libcli11-dev g++-mingw-w64-x86-64-posix)
key=$({
  dpkg-query -W -f='${Package} ${Version}\n' "${packages[@]}"
  "$mingw-g++-posix" --version | head -n 1
  sha256sum "$0" "$root/cmake/mingw-w64-x86_64.cmake" "$root/scripts/windows-apt-source.sh" | cut -d' ' -f1
} | sha256sum | cut -d' ' -f1)

exec 8>"$cache/.deps.lock"
flock 8
if [ -f "$prefix/.key" ] && [ "$(cat "$prefix/.key")" = "$key" ]; then
  exit 0
fi
start=$SECONDS
echo "Building the Windows libraries into $prefix"
work=$cache/work-deps
rm -rf "$work" "$prefix.new"
mkdir -p "$work" "$cache/src" "$prefix.new/include" "$prefix.new/lib" "$prefix.new/share/cmake"
cc=("$mingw-gcc-posix" -O2 -g0)

# SQLite: Debian's source makes the amalgamation natively (a cross configure
# fails); the amalgamation alone is compiled for Windows.
sqlite_src=$(bash "$root/scripts/windows-apt-source.sh" sqlite3 "$cache/src")
mkdir -p "$work/sqlite"
(cd "$work/sqlite" && "$sqlite_src/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
"${cc[@]}" -c "$work/sqlite/sqlite3.c" -o "$work/sqlite/sqlite3.o"
"$mingw-gcc-ar-posix" rcs "$prefix.new/lib/libsqlite3.a" "$work/sqlite/sqlite3.o"
cp "$work/sqlite/sqlite3.h" "$work/sqlite/sqlite3ext.h" "$prefix.new/include/"

# libcsv: one C file.
csv_src=$(bash "$root/scripts/windows-apt-source.sh" libcsv-dev "$cache/src")
mkdir -p "$work/csv"
"${cc[@]}" -I"$csv_src" -c "$csv_src/libcsv.c" -o "$work/csv/libcsv.o"
"$mingw-gcc-ar-posix" rcs "$prefix.new/lib/libcsv.a" "$work/csv/libcsv.o"
cp "$csv_src/csv.h" "$prefix.new/include/"

# GoogleTest and GoogleMock, static, with their CMake package files.
TERNOLK_WINDOWS_PREFIX=$prefix.new cmake -S /usr/src/googletest -B "$work/gtest" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix.new" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON >/dev/null
cmake --build "$work/gtest" -j"$jobs" >/dev/null
cmake --install "$work/gtest" >/dev/null

# Header-only libraries: Debian's headers and package files; the package files
# find their headers relative to themselves.
cp -r /usr/include/nlohmann /usr/include/CLI "$prefix.new/include/"
cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$prefix.new/share/cmake/"

echo "$key" >"$prefix.new/.key"
rm -rf "$prefix" "$work"
mv "$prefix.new" "$prefix"
echo "Windows libraries: $((SECONDS - start)) s"
