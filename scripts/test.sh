#!/usr/bin/env bash
# Builds and runs every test through CTest; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300
# Second step: the core again under AddressSanitizer and UndefinedBehaviorSanitizer.
bash scripts/sanitize.sh
