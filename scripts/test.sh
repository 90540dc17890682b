#!/usr/bin/env bash
# Builds and runs every test offscreen (in whatever build/ holds: CI's is sanitized).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
source scripts/sanitizer-env.sh
export QT_QPA_PLATFORM=offscreen
# Twice the cores: most of a test's time is spent waiting on timers and the fake back-end.
ctest --test-dir build --output-on-failure --parallel "$(( $(nproc) * 2 ))" --timeout 300
