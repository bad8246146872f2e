#!/usr/bin/env bash
# Cross-builds Qt 6 (Core, Gui, Widgets, Test; the windows, offscreen and
# minimal platforms) for 64-bit Windows with Debian's
# mingw-w64, from Debian's own qt6-base source, into a cache folder outside the
# clone. Built once: a later run with the same inputs (Qt version, options, this
# script, the compiler) only prints the prefix.
#
#   bash scripts/windows-qt.sh          # prints the Qt prefix on its last line
#
# TERNOLK_WINDOWS_CACHE names the cache (default ~/.cache/ternolk-windows),
# TERNOLK_JOBS the parallel jobs (default: the number of cores).
#
# The source comes through scripts/windows-apt-source.sh: a private apt
# configuration (a deb-src entry for every deb entry of the machine, same
# archive and suites); the machine's own apt configuration is read, never changed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${TERNOLK_WINDOWS_CACHE:-$HOME/.cache/ternolk-windows}"
jobs="${TERNOLK_JOBS:-$(nproc)}"
toolchain="$here/cmake/mingw-w64-x86_64.cmake"
prefix="$cache/qt"
mingw=x86_64-w64-mingw32

need=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools qt6-base-dev-tools
      qt6-translations-l10n dpkg-dev cmake ninja-build ccache)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}" >&2
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The host tools (moc, rcc, uic) are Debian's: the source must be the same Qt.
host_version="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)"
qt_version="${host_version%%+*}"
qt_version="${qt_version%%-*}"

options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  # Core, Gui, Widgets and Test only.
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_icu=OFF -DFEATURE_fontconfig=OFF
  # FreeType (Qt's copy) for the offscreen platform, which ternolk-cli draws its
  # cards with: no window, no screen (the windows draw through DirectWrite).
  -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF
  # Debian's source lacks wintab.h, and with OpenGL off 6.4's window code still
  # names an OpenGL class unless dynamic GL is off too.
  -DFEATURE_tabletevent=OFF -DFEATURE_dynamicgl=OFF
  # Qt's own copies: the mingw find root holds a zlib we would have to ship.
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_system_md4c=OFF
  # Whole-file compiles cache well in ccache; a precompiled header does not.
  -DBUILD_WITH_PCH=OFF -DQT_USE_CCACHE=ON
)
compiler="$($mingw-g++-posix --version | head -1)"
key="$(
  {
    echo "qt $host_version"
    echo "compiler $compiler"
    printf '%s\n' "${options[@]}"
    # The source helper only fetches: not an input of the build.
    sha256sum "${BASH_SOURCE[0]}" | cut -d' ' -f1
  } | sha256sum | cut -d' ' -f1
)"
# One build at a time (the test command and this script may both ask for Qt).
mkdir -p "$cache"
exec 8>"$cache/.qt.lock"
flock 8
if [ -f "$prefix/.key" ] && [ "$(cat "$prefix/.key")" = "$key" ]; then
  echo "Qt $qt_version for Windows is up to date in the cache." >&2
  echo "$prefix"
  exit 0
fi

# --- the source: Debian's, at the version of the host tools -----------------
src_dir="$(bash "$here/scripts/windows-apt-source.sh" qt6-base-dev-tools "$cache/src/qt6-base")"

# --- configure, build, install ---------------------------------------------
build="$cache/build/qt"
rm -rf "$build" "$prefix"
mkdir -p "$build"
# Same source and build paths every time, so a rebuild after a change of this
# script is mostly ccache hits.
export CCACHE_BASEDIR="$cache"
t0=$SECONDS
cmake -S "$src_dir" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" > "$build/configure.log" 2>&1 ||
  { tail -40 "$build/configure.log" >&2; exit 1; }
t1=$SECONDS
echo "Configured Qt $qt_version for Windows in $((t1 - t0)) s; building with $jobs jobs..." >&2
cmake --build "$build" --parallel "$jobs" > "$build/build.log" 2>&1 ||
  { grep -B2 -A12 -m3 -E 'error|FAILED' "$build/build.log" >&2; exit 1; }
t2=$SECONDS
cmake --install "$build" > "$build/install.log" 2>&1 || { tail -20 "$build/install.log" >&2; exit 1; }
t3=$SECONDS
# Qt's own Korean texts (dialog buttons, the colour and file dialogs): the .qm
# files are the same on every platform, so Debian's package gives them.
mkdir -p "$prefix/translations"
cp /usr/share/qt6/translations/qtbase_ko.qm "$prefix/translations/"
steps="$(grep -c '^\[' "$build/build.log" || true)"
printf 'configure %s s, build %s s (%s steps, %s jobs), install %s s\n' \
  "$((t1 - t0))" "$((t2 - t1))" "$steps" "$jobs" "$((t3 - t2))" > "$prefix/.build-times"
cat "$prefix/.build-times" >&2
rm -rf "$build"
echo "$key" > "$prefix/.key"
echo "$prefix"
