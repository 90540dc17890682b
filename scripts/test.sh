#!/usr/bin/env bash
# Builds and runs every test offscreen, in the tree scripts/build.sh makes (DORMEK_BUILD_DIR,
# build/ by default; CI's is the sanitized flavour).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
source scripts/sanitizer-env.sh
export QT_QPA_PLATFORM=offscreen
# One process per core: with twice as many, a loaded test's requests outlived their short time-outs.
ctest --test-dir "${DORMEK_BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" --timeout 300
