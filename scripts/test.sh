#!/usr/bin/env bash
# Builds the programs and the tests into build/ (warnings are errors; no
# benchmarks or previews: scripts/build.sh makes those) and runs every test
# through CTest, then the core tests again under ASan + UBSan
# (scripts/sanitize.sh), then the Windows side: the core, ternolk-cli, the
# core tests and the window tests cross-built with mingw-w64 and run under
# wine, and ternolk-cli.exe
# compared with build/ternolk-cli over a table of commands
# (scripts/windows-test.sh). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
start=$SECONDS
# The layout of every C++ file, as .clang-format has it.
bash scripts/format-check.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERNOLK_WERROR=ON \
      -DTERNOLK_BUILD_TESTS=ON -DTERNOLK_BUILD_BENCH=OFF -DTERNOLK_BUILD_PREVIEWS=OFF >/dev/null
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300
echo "Build and tests: $((SECONDS - start)) s"
# Second step: the core again under AddressSanitizer and UndefinedBehaviorSanitizer.
bash scripts/sanitize.sh
# Third step: the Windows side.
bash scripts/windows-test.sh "$PWD/build/ternolk-cli"
