#!/usr/bin/env bash
# Builds and runs every benchmark of bench/ (never part of the tests). The
# database benchmarks use a private MariaDB started and stopped here.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVELLE_BUILD:-$racine/build}
"$racine/scripts/construire.sh"
serveur="$build/bench/mariadb"
"$racine/scripts/serveur-mariadb.sh" demarrer "$serveur" corvelle_bench
trap '"$racine/scripts/serveur-mariadb.sh" arreter "$serveur"' EXIT
client=$(command -v mariadb || command -v mysql || ls /usr/bin/mariadb 2>/dev/null)
sql() { "$client" --no-defaults -S "$serveur/mysqld.sock" -u"$(id -un)" "$@"; }
export CORVELLE_TEST_CONNEXION="$serveur/connexion.json" CORVELLE_DATA_DIR="$build/data" QT_QPA_PLATFORM=offscreen
for b in "$build"/bench/bench_*; do
  # Only the programs: CMake also leaves bench_*_autogen folders here.
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
  # A program's data sets take gigabytes: dropped once it is done.
  for base in $(sql -N -e "SELECT schema_name FROM information_schema.schemata WHERE schema_name LIKE 'bench\\_%'"); do
    sql -e "DROP DATABASE \`$base\`"
  done
done
