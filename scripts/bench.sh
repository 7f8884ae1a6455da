#!/usr/bin/env bash
# Builds and runs every benchmark of bench/ in full (the tests run each once,
# reduced: bench/CMakeLists.txt). The database benchmarks use a private
# MariaDB started and stopped here.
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
# The full measures, whatever the environment says (the tests run them reduced).
unset CORVELLE_BENCH_REDUIT
echecs=()
for b in "$build"/bench/bench_*; do
  # Only the programs: CMake also leaves bench_*_autogen folders here.
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  # A program stopped on an error does not stop the others.
  "$b" "$@" || echecs+=("$(basename "$b")")
  # A program's data sets take gigabytes: dropped once it is done.
  for base in $(sql -N -e "SELECT schema_name FROM information_schema.schemata WHERE schema_name LIKE 'bench\\_%'"); do
    sql -e "DROP DATABASE \`$base\`"
  done
done
if [ ${#echecs[@]} -gt 0 ]; then
  echo "Arrêtés sur une erreur : ${echecs[*]}" >&2
  exit 1
fi
