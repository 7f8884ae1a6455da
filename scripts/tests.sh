#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test in parallel against a
# throwaway MariaDB server that ctest starts and stops itself.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVELLE_BUILD:-$racine/build}
"$racine/scripts/construire.sh"
cd "$build"
# The server of a previous interrupted run is stopped and forgotten.
"$racine/scripts/serveur-mariadb.sh" arreter "$build/tests/mariadb" >/dev/null 2>&1 || true
rm -rf "$build/tests/mariadb"
ctest --output-on-failure -j "$(nproc)" --timeout 900 "$@"
