#!/usr/bin/env bash
# Installs the chat server's npm packages (tools/chat-server) exactly as its lock file says,
# into a cache folder keyed by the lock file, and prints that node_modules folder. A clean
# clone on this machine reuses the cached install without reaching the registry again.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
src="$root/tools/chat-server"
command -v node > /dev/null 2>&1 || { echo "chat-server-deps: Node.js is not installed" >&2; exit 2; }
command -v npm > /dev/null 2>&1 || { echo "chat-server-deps: npm is not installed" >&2; exit 2; }

key="$(cat "$src/package.json" "$src/package-lock.json" | sha256sum | cut -c1-16)"
base="${DORMEK_CHAT_SERVER_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dormek/chat-server}"
target="$base/$key"
mkdir -p "$base"

# One install at a time (tests start in parallel); the others wait and reuse it.
exec 9> "$base/.lock"
flock 9
if [ ! -f "$target/.installed" ]; then
  work="$(mktemp -d "$base/.install.XXXXXX")"
  cp "$src/package.json" "$src/package-lock.json" "$work/"
  (cd "$work" && npm ci --omit=dev --ignore-scripts --no-audit --no-fund --loglevel=error >&2)
  rm -rf "$target"
  mv "$work" "$target"
  touch "$target/.installed"
fi
echo "$target/node_modules"
