#!/usr/bin/env bash
# Draws every screen of the application, opened on the demo store in a 1366x768 window, into
# OUTDIR/<screen name>.png, and the sheets some open from their main button into
# OUTDIR/<screen name>--<button>.png, so that the looks before and after a change can be compared:
#   bash scripts/render-screens.sh /tmp/renders/before      # on the tree before the change
#   bash scripts/render-screens.sh /tmp/renders/after       # and after it
#   bash scripts/render-screens.sh --compare /tmp/renders/before /tmp/renders/after /tmp/renders/changes
# Options after OUTDIR go to the tool: --only NAME,... (screen names), --size WxH, --wait MS (the
# bound on a screen's loads, 5000), --port PORT (the in-process fake back-end's, 18765).
# It builds the tool in the tree's build folder (DORMEK_BUILD_DIR, build/ by default, configured
# already), clears OUTDIR's pictures and runs it offscreen. The demo store dates its records from
# today: with faketime installed (apt-get install faketime) the run is held at one moment,
# DORMEK_RENDER_TIME in India's time, so that runs on other days draw the same dates and times.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: bash scripts/render-screens.sh OUTDIR [--only NAME,...] [--size WxH] [--wait MS] [--port PORT]" >&2
  echo "       bash scripts/render-screens.sh --compare BEFORE_DIR AFTER_DIR OUTDIR" >&2
  exit 2
fi
build="${DORMEK_BUILD_DIR:-build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "render-screens: $build is not configured (scripts/build.sh makes it)." >&2
  exit 1
fi
source scripts/ccache-env.sh
source scripts/sanitizer-env.sh
cmake --build "$build" --target render-screens --parallel "${DORMEK_RENDER_JOBS:-2}"
if [ "$1" = --compare ]; then
  exec "$build/render-screens" "$@"
fi
out="$(realpath -m "$1")"
shift

export QT_QPA_PLATFORM=offscreen TZ=Asia/Kolkata
faketime_lib="$(ls /usr/lib/*/faketime/libfaketime.so.1 2> /dev/null | head -n1 || true)"
if [ -n "$faketime_lib" ]; then
  export LD_PRELOAD="$faketime_lib${LD_PRELOAD:+:$LD_PRELOAD}"
  export FAKETIME="@${DORMEK_RENDER_TIME:-2026-12-01 11:00:00}" FAKETIME_DONT_FAKE_MONOTONIC=1
  # The sanitized build's runtime comes second to it.
  export ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
else
  echo "render-screens: no faketime: the demo's dates and times follow the clock, so a run at another time differs there." >&2
fi
mkdir -p "$out"
rm -f "$out"/*.png
exec "$build/render-screens" "$out" "$@"
