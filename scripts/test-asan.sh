#!/usr/bin/env bash
# Builds a second tree with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test in it:
# coroutine lifetimes are easy to get wrong, and this catches a use-after-free the plain run hides.
# Only the test executables are built there: the application, the tools and the benchmarks are not.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
bash scripts/install-deps.sh
if [ ! -f build-asan/build.ninja ]; then
  # Line tables (-g1) are all a sanitizer report needs, at a fraction of full debug information's cost.
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DDORMEK_UNITY_BUILD=ON \
    -DDORMEK_SHARED_CORE=ON -DDORMEK_SANITIZE=ON
fi
cmake --build build-asan --target dormek_tests --parallel "$(nproc)"
source scripts/sanitizer-env.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" --timeout 600
