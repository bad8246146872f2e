#!/usr/bin/env bash
# Configures and builds everything into build/: the programs (build/ternolk,
# build/ternolk-cli), the tests, the benchmarks (build/bench/bench_*) and the
# window previews. ccache is used when installed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTERNOLK_BUILD_BENCH=ON -DTERNOLK_BUILD_PREVIEWS=ON >/dev/null
cmake --build build -j"$(nproc)"
