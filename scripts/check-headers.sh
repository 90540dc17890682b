#!/usr/bin/env bash
# Compiles every header alone, without the precompiled header, which would hide a missing include.
# Run it before merging a change that adds or edits headers; CI leaves it out for time.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
bash scripts/install-deps.sh
if [ ! -f build-headers/build.ninja ]; then
  cmake -S . -B build-headers -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORMEK_UNITY_BUILD=ON -DDORMEK_SHARED_CORE=ON \
    -DDORMEK_WERROR=ON -DDORMEK_CHECK_HEADERS=ON
fi
cmake --build build-headers --target dormek_header_check --parallel "$(nproc)"
