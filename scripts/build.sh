#!/usr/bin/env bash
# Configures and builds one variant: build.sh [release|sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."

variant=${1:-release}
case "$variant" in
    release)  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    sanitize) flags=(-DCMAKE_BUILD_TYPE=Debug -DVKTK_IL_SANITIZE=ON) ;;
    *) echo "usage: build.sh [release|sanitize]" >&2; exit 2 ;;
esac

cmake -S . -B "build/$variant" -G Ninja "${flags[@]}" >/dev/null
cmake --build "build/$variant" -j "$(nproc)"
