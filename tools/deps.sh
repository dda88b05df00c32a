#!/usr/bin/env bash
# Installs what the game, its stand-in server and its tests need on Debian.
set -euo pipefail
# libcurl4 is the library the HTTP client loads at run time (libcurl.so.4); of its
# -dev package the build takes only the headers, as the program does not link it.
pkgs=(cmake ninja-build g++ pkg-config
      libsdl2-dev libsdl2-mixer-dev libcairo2-dev libpango1.0-dev fonts-dejavu-core
      libcurl4 libcurl4-openssl-dev libpugixml-dev libsqlite3-dev libcpp-httplib-dev libsodium-dev libxml2-dev
      libgtest-dev libgmock-dev libbenchmark-dev xdg-utils
      clang libclang-rt-14-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
