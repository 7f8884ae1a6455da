#!/usr/bin/env bash
# Configures and builds into build/ (or $CORVELLE_BUILD).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVELLE_BUILD:-$racine/build}
"$racine/scripts/installer-dependances.sh"
# CORVELLE_AVERTISSEMENTS_ERREURS=ON (CI): any compiler warning stops the build.
# A folder that scripts/demarrer.sh configured gets its tests back.
options=(-DCORVELLE_TESTS=ON)
if [ -n "${CORVELLE_AVERTISSEMENTS_ERREURS:-}" ]; then
  options+=(-DCORVELLE_AVERTISSEMENTS_ERREURS="$CORVELLE_AVERTISSEMENTS_ERREURS")
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$racine" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
elif [ ${#options[@]} -gt 1 ] || ! grep -qx 'CORVELLE_TESTS:BOOL=ON' "$build/CMakeCache.txt"; then
  cmake -S "$racine" -B "$build" "${options[@]}" >/dev/null
fi
cmake --build "$build" -j "$(nproc)"
