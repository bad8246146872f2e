#!/usr/bin/env bash
# Builds the core libraries, ternolk-cli and the core tests with AddressSanitizer
# and UndefinedBehaviorSanitizer into build-asan/ and runs those tests. Any
# sanitizer report fails the test it happens in. No windows, no benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
start=$SECONDS
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# -O1: the sanitizers' own advice, and compiles far faster than -O2 with them.
cmake -S . -B build-asan "${launcher[@]}" -DTERNOLK_SANITIZE=ON -DTERNOLK_WERROR=ON \
      -DTERNOLK_BUILD_BENCH=OFF -DTERNOLK_BUILD_PREVIEWS=OFF \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" >/dev/null
cmake --build build-asan -j"$(nproc)" --target ternolk_core_checks
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-asan -L core --output-on-failure -j"$(nproc)" --timeout 600
echo "Sanitizer build and tests: $((SECONDS - start)) s"
