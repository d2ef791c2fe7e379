#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need; skips what is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache clang clang-format libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libsqlite3-dev libsodium-dev libcurl4-openssl-dev libcpp-httplib-dev libssl-dev libboost-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core
  mono-devel python3
  # The account server's shared database and the balancer in front of several servers.
  postgresql libpq-dev haproxy nginx
)
# The browser build and its test: emscripten, the tools that unpack and build Debian's
# source packages for it, and a headless browser.
if [ "${1:-}" = "--web" ]; then
  # python3-fonttools cuts the page's fonts to the characters the game shows.
  packages+=(emscripten dpkg-dev autoconf automake libtool tcl chromium python3-fonttools)
  # The machine's own node and npm serve when there are any; else Debian's.
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
