#!/usr/bin/env bash
# The tests in a second tree, build-asan/, of the sanitized flavour (what CI runs), beside an
# optimised build/: coroutine lifetimes are easy to get wrong, and this catches a use-after-free
# the plain run hides.
set -euo pipefail
cd "$(dirname "$0")/.."
DORMEK_BUILD_FLAVOUR=sanitized DORMEK_BUILD_DIR=build-asan exec bash scripts/test.sh
