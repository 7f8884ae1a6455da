#!/usr/bin/env bash
# Configures and builds into build/ (or $CORVELLE_BUILD).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVELLE_BUILD:-$racine/build}
"$racine/scripts/installer-dependances.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$racine" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$(nproc)"
