#!/usr/bin/env bash
# Makes the Debian package build/ternolk_<version>_amd64.deb with CPack and
# checks it with lintian. Install it with: apt install ./build/ternolk_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The package's own tools: dpkg-shlibdeps computes the library dependencies,
# lintian checks the result.
missing=()
for p in dpkg-dev lintian; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# A build of its own with only what the package installs: no tests,
# benchmarks or previews (they are most of the build's time), and an install
# step that builds nothing more.
out=build/package
cmake -S . -B "$out" "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTERNOLK_BUILD_TESTS=OFF -DTERNOLK_BUILD_BENCH=OFF -DTERNOLK_BUILD_PREVIEWS=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$out" -j"$(nproc)" --target ternolk ternolk-cli ternolk_docs
# The fault tests' hooks are for test builds only: a shipped program holds none.
for program in "$out"/ternolk "$out"/ternolk-cli; do
  if strings "$program" | grep -q 'TERNOLK_TEST_'; then
    echo "package.sh: $program holds a test hook (TERNOLK_TEST_…)" >&2
    exit 1
  fi
done
rm -f build/ternolk_*.deb "$out"/ternolk_*.deb
(cd "$out" && cpack -G DEB >/dev/null)
mv "$out"/ternolk_*.deb build/
deb=$(ls build/ternolk_*.deb)
# Errors fail the script; warnings and notes are shown.
lintian --fail-on error --tag-display-limit 0 "$deb"
ls -l "$deb"
