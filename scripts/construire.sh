#!/usr/bin/env bash
# Configures and builds into build/ (or $CORVELLE_BUILD).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVELLE_BUILD:-$racine/build}
"$racine/scripts/installer-dependances.sh"
# CORVELLE_AVERTISSEMENTS_ERREURS=ON (CI): any compiler warning stops the build.
options=()
if [ -n "${CORVELLE_AVERTISSEMENTS_ERREURS:-}" ]; then
  options=(-DCORVELLE_AVERTISSEMENTS_ERREURS="$CORVELLE_AVERTISSEMENTS_ERREURS")
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$racine" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
elif [ ${#options[@]} -gt 0 ]; then
  cmake -S "$racine" -B "$build" "${options[@]}" >/dev/null
fi
cmake --build "$build" -j "$(nproc)"
