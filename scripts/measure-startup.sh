#!/usr/bin/env bash
# Measures how soon dormek shows its first window and how much memory it holds, under one Xvfb:
# - the time from start to the first mapped window of dormek and of a bare Qt Widgets window
#   (tools/startup-probe), taken in turns, run by run (nine pairs; DORMEK_STARTUP_PAIRS), medians;
# - dormek's resident memory at the landing screen (before sign-in), at the demo store's counter
#   after signing in, and at the counter of the 10,000-product demo catalogue
#   (DORMEK_DEMO_CATALOGUE=10k), with its first page and once every page of it has arrived.
#
# Usage: bash scripts/measure-startup.sh [BUILD_FOLDER]
# Without a folder it builds build/ first (scripts/build.sh, the optimised build). Needs Xvfb and
# xdotool (scripts/install-deps.sh). Every run starts with empty settings in a temporary folder,
# so the landing screen is the first start's, and the machine's own settings are not touched.
# The sign-in is typed and clicked into the window by xdotool at the places the demo's screens
# put their fields in a 1280x800 window; it waits for the application's log to confirm each step.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
pairs="${DORMEK_STARTUP_PAIRS:-9}"
if [ "$build" = build ]; then
  bash scripts/build.sh > /dev/null
fi
for program in dormek tools/startup-probe/bare-window tools/startup-probe/first-map tools/fake-backend/fake-backend; do
  if [ ! -x "$build/$program" ]; then
    echo "measure-startup: $build/$program is missing; build it first (cmake --build $build)." >&2
    exit 1
  fi
done
for tool in Xvfb xdotool; do
  if ! command -v "$tool" > /dev/null; then
    echo "measure-startup: $tool is missing (bash scripts/install-deps.sh installs it)." >&2
    exit 1
  fi
done

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# One display for everything, without a window manager: the first window mapped is the program's.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# A fake back-end on a free port; its base URL in `backend_url`.
start_backend() {
  DORMEK_DEMO_CATALOGUE="${1:-}" "$build/tools/fake-backend/fake-backend" 0 > "$work/backend.url" 2> /dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/backend.url" ] && break; sleep 0.05; done
  backend_url="$(head -n1 "$work/backend.url")"
  rm -f "$work/backend.url"
}

# The application's environment: the back-end, and settings of its own in a new folder.
fresh_settings() {
  local home
  home="$(mktemp -d "$work/home.XXXX")"
  export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
  export DORMEK_API_BASE_URL="$backend_url"
  export DORMEK_CHAT_BASE_URL="${backend_url%/api/v1}/chat/api/v1"
  export DORMEK_WEBSITE_URL="${backend_url%/api/v1}"
  export DORMEK_PINCODE_BASE_URL="${backend_url%/api/v1}"
  export DORMEK_ASSISTANT_URL="${backend_url%/api/v1}"
  export DORMEK_NETWORK_PROBE_URLS="${backend_url%/api/v1}/"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
rss_mb() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

# Milliseconds to the first mapped window of a program (run again if the display refused it).
first_map() {
  local out
  for _ in 1 2 3; do
    if out="$("$build/tools/startup-probe/first-map" --timeout 30 -- "$@" 2> /dev/null)"; then
      echo "${out%% *}"
      return
    fi
    sleep 0.2
  done
  echo "measure-startup: $1 mapped no window" >&2
  exit 1
}

# Waits until the application's log has a line matching $1 (at most $2 seconds).
wait_for_log() {
  local limit=$(( ${2:-30} * 10 ))
  for _ in $(seq "$limit"); do
    grep -q -- "$1" "$work/app.log" && return 0
    sleep 0.1
  done
  echo "measure-startup: the application never logged \"$1\" (log: $work/app.log)" >&2
  tail -n 20 "$work/app.log" >&2
  exit 1
}

# A click at a point of the application's window (window pixels).
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.4; }

# Starts dormek and leaves it running: `app` is its process, `window` its window, its log in app.log.
start_app() {
  fresh_settings
  local out
  out="$("$build/tools/startup-probe/first-map" --keep --timeout 30 -- "$build/dormek" 2> "$work/app.log")"
  app="${out##* }"
  pids+=("$app")
  window="$(xdotool search --sync --onlyvisible --pid "$app" | head -n1)"
}

# Signs in to the demo store and opens its counter, from the first start's landing screen.
sign_in_to_counter() {
  # The onboarding's three pages, then the sign-in.
  for _ in 1 2 3; do click 1193 740; sleep 0.5; done
  wait_for_log "to LoginScreen"
  sleep 0.5
  click 1013 410
  xdotool type --delay 30 9876543210
  click 959 481
  wait_for_log "send-otp/.result = success"
  sleep 0.8
  xdotool type --delay 60 1234
  sleep 0.3
  click 959 509
  wait_for_log "to StoreSelectionScreen"
  sleep 1.5
  # The demo store's card, then the customer sheet of the counter: continue as a guest.
  click 220 410
  wait_for_log "to StoreOwnerDashboardScreen"
  wait_for_log "StoreOwnerPOS: Loaded [0-9]* products"
  sleep 1.5
  click 647 759
  wait_for_log "pop from StoreOwnerDashboardScreen"
  sleep 1
}

echo "dormek start-up and memory ($(date -u +%Y-%m-%d), $(nproc) cores, $(uname -m), load $(cut -d' ' -f1-3 /proc/loadavg))"
echo "build: $build ($(grep -m1 '^CMAKE_BUILD_TYPE' "$build/CMakeCache.txt" 2> /dev/null | cut -d= -f2))"

start_backend ""
bare_times=()
dormek_times=()
for run in $(seq "$pairs"); do
  fresh_settings
  bare_times+=("$(first_map "$build/tools/startup-probe/bare-window")")
  dormek_times+=("$(first_map "$build/dormek")")
  echo "  pair $run: bare window ${bare_times[-1]} ms, dormek ${dormek_times[-1]} ms"
done
bare_median="$(printf '%s\n' "${bare_times[@]}" | median)"
dormek_median="$(printf '%s\n' "${dormek_times[@]}" | median)"
echo "first window, median of $pairs: bare Qt window $bare_median ms, dormek $dormek_median ms," \
  "ratio $(awk -v a="$dormek_median" -v b="$bare_median" 'BEGIN { printf "%.2f", a / b }')"

# Memory: the landing screen, then the demo store's counter.
start_app
sleep 6
echo "resident memory at the landing screen: $(rss_mb "$app") MB"
sign_in_to_counter
echo "resident memory at the demo store's counter: $(rss_mb "$app") MB"
kill "$app"

# The 10,000-product catalogue: its first page, then every page of it.
start_backend 10k
start_app
sleep 6
sign_in_to_counter
echo "resident memory at the 10,000-product counter, first page: $(rss_mb "$app") MB"

# Every further page: the scroll bar pulled to its end (a middle click there), page after page.
pages_before=0
for _ in $(seq 40); do
  grep -q "Product cache size: 10000" "$work/app.log" && break
  xdotool mousemove --window "$window" 935 738 click 2
  for _ in $(seq 50); do
    pages_now="$(grep -c "Product cache size" "$work/app.log" || true)"
    [ "$pages_now" -gt "$pages_before" ] && break
    sleep 0.1
  done
  pages_before="$pages_now"
done
wait_for_log "Product cache size: 10000" 5
sleep 1
echo "resident memory at the 10,000-product counter, all loaded: $(rss_mb "$app") MB"
