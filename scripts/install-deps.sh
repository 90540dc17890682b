#!/usr/bin/env bash
# Installs every Debian package that building, testing and running dormek need.
# Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config python3 clang
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-svg-dev qt6-websockets-dev
  qt6-httpserver-dev qt6-charts-dev qt6-webengine-dev qt6-multimedia-dev
  qt6-connectivity-dev qt6-positioning-dev qt6-tools-dev qt6-l10n-tools
  libqt6sql6-sqlite qt6-qpa-plugins libqt6svg6
  qtkeychain-qt6-dev qcoro-qt6-dev nlohmann-json3-dev
  libzxing-dev libqrencode-dev libbenchmark-dev
  cups cups-client printer-driver-cups-pdf libcups2-dev
  xvfb xauth poppler-utils fonts-dejavu-core faketime
  libgl-dev libxkbcommon-dev libxcb1-dev xdotool
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
