#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages, when it is
# missing; `setup.sh fuzz` adds what the fuzz targets need. Safe to run again:
# it installs nothing that is already there.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkgconf
    libboost1.81-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev
    rapidjson-dev
)
if [ "${1:-}" = fuzz ]; then
    packages+=(clang libclang-rt-14-dev)
fi

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "setup: need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
    sudo=sudo
fi

if installed libboost1.74-dev && [[ " ${missing[*]} " == *" libboost1.81-dev "* ]]; then
    echo "setup: libboost1.74-dev is installed and conflicts with libboost1.81-dev;" \
         "installing libboost1.81-dev replaces it." >&2
fi

echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
