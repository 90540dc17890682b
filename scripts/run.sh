#!/usr/bin/env bash
# Builds dormek and starts it. Without DORMEK_API_BASE_URL it starts the bundled
# fake back-end and points the application at it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "dormek: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "        Run it inside a virtual display:  xvfb-run -a bash scripts/run.sh" >&2
  echo "        or without any window:            QT_QPA_PLATFORM=offscreen bash scripts/run.sh" >&2
  exit 1
fi

backend_pid=""
chat_pid=""
cleanup() {
  [ -n "$backend_pid" ] && kill "$backend_pid" 2>/dev/null || true
  [ -n "$chat_pid" ] && kill "$chat_pid" 2>/dev/null || true
}
trap cleanup EXIT

# With the demo back-end comes the demo chat service (tools/chat-server), where Node.js is installed;
# without it the order chat says that the chat service cannot be reached.
if [ -z "${DORMEK_API_BASE_URL:-}" ] && [ -z "${DORMEK_CHAT_BASE_URL:-}" ] && command -v node > /dev/null 2>&1; then
  chat_port="${DORMEK_CHAT_SERVER_PORT:-8766}"
  if chat_modules="$(bash scripts/chat-server-deps.sh)"; then
    NODE_PATH="$chat_modules" node tools/chat-server/server.js --port "$chat_port" --demo > /tmp/dormek-chat-server.log 2>&1 &
    chat_pid=$!
    for _ in $(seq 50); do
      grep -q '^listening ' /tmp/dormek-chat-server.log 2>/dev/null && break
      sleep 0.1
    done
    if grep -q '^listening ' /tmp/dormek-chat-server.log 2>/dev/null; then
      export DORMEK_CHAT_BASE_URL="$(sed -n 's/^listening //p' /tmp/dormek-chat-server.log | head -n1)/api/v1"
      echo "dormek: demo chat service at ${DORMEK_CHAT_BASE_URL%/api/v1}"
    else
      echo "dormek: the demo chat service could not start on port $chat_port (set DORMEK_CHAT_SERVER_PORT)." >&2
      kill "$chat_pid" 2>/dev/null || true
      chat_pid=""
    fi
  else
    echo "dormek: the demo chat service's packages could not be installed; the order chat will be offline." >&2
  fi
fi

if [ -z "${DORMEK_API_BASE_URL:-}" ]; then
  port="${DORMEK_FAKE_BACKEND_PORT:-8765}"
  build/tools/fake-backend/fake-backend "$port" > /tmp/dormek-fake-backend.url &
  backend_pid=$!
  for _ in $(seq 50); do
    [ -s /tmp/dormek-fake-backend.url ] && break
    sleep 0.1
  done
  if ! kill -0 "$backend_pid" 2>/dev/null; then
    echo "dormek: the fake back-end could not start on port $port (set DORMEK_FAKE_BACKEND_PORT)." >&2
    exit 1
  fi
  export DORMEK_API_BASE_URL="$(head -n1 /tmp/dormek-fake-backend.url)"
  export DORMEK_CHAT_BASE_URL="${DORMEK_CHAT_BASE_URL:-${DORMEK_API_BASE_URL%/api/v1}/chat/api/v1}"
  export DORMEK_WEBSITE_URL="${DORMEK_API_BASE_URL%/api/v1}"
  export DORMEK_PINCODE_BASE_URL="${DORMEK_PINCODE_BASE_URL:-${DORMEK_API_BASE_URL%/api/v1}}"
  export DORMEK_ASSISTANT_URL="${DORMEK_ASSISTANT_URL:-${DORMEK_API_BASE_URL%/api/v1}}"
  echo "dormek: using the bundled fake back-end at $DORMEK_API_BASE_URL (sign-in code 1234)"
fi

# The web engine refuses to start its sandbox as root; there it runs without it.
if [ "$(id -u)" -eq 0 ] && [ -z "${QTWEBENGINE_DISABLE_SANDBOX:-}" ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
  echo "dormek: running as root, so the assistant's web engine starts without its sandbox."
fi

build/dormek "$@"
