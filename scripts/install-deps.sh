#!/usr/bin/env bash
# Installs every Debian package, and the one npm package, that building, testing and running the
# programs need.
# Idempotent: when everything is there it changes nothing and touches no network.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ lld pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libopenal-dev libx11-dev libxcb1-dev libepoxy-dev libjpeg62-turbo-dev libstb-dev libfreetype-dev fonts-dejavu-core
  qt6-base-dev libqt6opengl6-dev qt6-multimedia-dev libcurl4-openssl-dev
  xvfb xauth libgl1-mesa-dri
  # the tests that fly more players than one computer's loopback holds cable them with ip
  iproute2
  xfonts-base xfonts-75dpi xfonts-100dpi xfonts-scalable openbox x11-utils x11-apps xdotool
  espeak-ng
  # the tests read the program's IGC flight records with an outside reader of the format
  gpsbabel
  python3 python3-pyftpdlib python3-openssl openssl
  locales
  clang-14 libclang-rt-14-dev
)

# The starter world's map of the globe is drawn from Natural Earth's 1:110m land (public domain),
# as the npm registry carries it; the build finds it under npm's global folder.
NPM_PACKAGES=(world-atlas@2.0.2)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A machine may bring its own node with npm; otherwise Debian's.
command -v npm >/dev/null || missing+=(nodejs npm)

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

npm_root=$(npm root -g)
for p in "${NPM_PACKAGES[@]}"; do
  name=${p%@*}
  want=${p##*@}
  have=$(node -p "require('$npm_root/$name/package.json').version" 2>/dev/null || true)
  if [ "$have" != "$want" ]; then
    echo "installing from npm: $p"
    $SUDO npm install --global --no-audit --no-fund --loglevel=error "$p" >/dev/null
  fi
done
