#!/usr/bin/env bash
# Installs what is missing, configures and builds. The one way a tree is made: the README's commands
# and CI both come through here, so CI compiles exactly what a newcomer compiles.
#
#   DORMEK_BUILD_DIR      the tree (build/ by default)
#   DORMEK_BUILD_FLAVOUR  optimised (the default): the application as it ships, with debug information;
#                         sanitized (CI's): the address and undefined-behaviour sanitizers (coroutine
#                         lifetimes are easy to get wrong), warnings as errors, asserts on, no debug
#                         information (a report still names the functions), and every source compiled
#                         once more alone, so that one leaning on a unity neighbour's include fails.
# A tree keeps the flavour it was made with; asking another of it configures it anew.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ccache-env.sh
bash scripts/install-deps.sh

dir="${DORMEK_BUILD_DIR:-build}"
flavour="${DORMEK_BUILD_FLAVOUR:-}"
made_as="$(sed -n 's/^DORMEK_BUILD_FLAVOUR:STRING=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)"
if [ -z "$flavour" ]; then
  flavour="${made_as:-optimised}"
fi

# Unity batches of 32 sources in both flavours: a cold build on two cores stays short. A tree of your
# own may batch otherwise (DORMEK_UNITY_BATCH_SIZE): the sanitized flavour proves every file compiles alone.
common=(-G Ninja -DDORMEK_UNITY_BUILD=ON -DDORMEK_UNITY_BATCH_SIZE=32 -DDORMEK_SHARED_CORE=ON
  "-DDORMEK_BUILD_FLAVOUR:STRING=$flavour")
case "$flavour" in
  optimised)
    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DDORMEK_SANITIZE=OFF -DDORMEK_WERROR=OFF -DDORMEK_CHECK_INCLUDES=OFF) ;;
  sanitized)
    options=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g0 -DDORMEK_SANITIZE=ON -DDORMEK_WERROR=ON
      -DDORMEK_CHECK_INCLUDES=ON) ;;
  *)
    echo "build: DORMEK_BUILD_FLAVOUR is 'optimised' or 'sanitized', not '$flavour'" >&2
    exit 2 ;;
esac

if [ ! -f "$dir/build.ninja" ] || [ "$flavour" != "$made_as" ]; then
  cmake -S . -B "$dir" "${common[@]}" "${options[@]}"
fi
cmake --build "$dir" --parallel "$(nproc)"
