#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the programs need.
# Idempotent: when everything is there it changes nothing and touches no network.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libopenal-dev libx11-dev libxcb1-dev libepoxy-dev libjpeg62-turbo-dev libstb-dev libfreetype-dev fonts-dejavu-core
  qt6-base-dev libqt6opengl6-dev qt6-multimedia-dev libcurl4-openssl-dev
  xvfb xauth libgl1-mesa-dri
  xfonts-base xfonts-75dpi xfonts-100dpi xfonts-scalable openbox x11-utils x11-apps xdotool
  espeak-ng
  python3 python3-pyftpdlib python3-openssl openssl
  locales
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
