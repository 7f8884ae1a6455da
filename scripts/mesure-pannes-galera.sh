#!/usr/bin/env bash
# Measures how many sales confirmed to their till a durable three-node cluster
# loses when every node is killed at once: `essais` runs of the durable test,
# each killing every node `pannes` times. Not run by CI (long).
#   mesure-pannes-galera.sh <dossier de construction> [essais=13] [pannes=8] [script du cluster]
# The last argument runs another version of serveur-galera.sh (e.g. an older one, for comparison).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?dossier de construction}" && pwd)
essais=${2:-13}
pannes=${3:-8}
script=${4:-$racine/scripts/serveur-galera.sh}
cluster="$build/tests/${CORVELLE_PANNES_DOSSIER:-galera-pannes}"
journaux="$cluster-journaux"
mkdir -p "$journaux"
trap '"$script" arreter "$cluster" >/dev/null 2>&1 || true' EXIT
export QT_QPA_PLATFORM=offscreen CORVELLE_DATA_DIR="$build/data" CORVELLE_GALERA_DURABLE=1 CORVELLE_TEST_PANNES=$pannes
export CORVELLE_TEST_CONNEXION="$cluster/noeud1/connexion.json" CORVELLE_TEST_GALERA="$cluster" CORVELLE_TEST_GALERA_SCRIPT="$script"
export CORVELLE_TEST_NOEUDS="$cluster/noeud1/connexion.json:$cluster/noeud2/connexion.json:$cluster/noeud3/connexion.json"
unset CORVELLE_TEST_COURSES
tues=0 perdues=0 confirmees=0 avecPerte=0 rates=0
for essai in $(seq 1 "$essais"); do
  "$script" arreter "$cluster" >/dev/null 2>&1 || true
  rm -rf "$cluster"
  "$script" demarrer "$cluster" 3 >/dev/null
  journal="$journaux/essai$essai.log"
  "$build/tests/test_till_service_panier_caisse" --gtest_filter='*PanneDeTousLesNoeuds*' >"$journal" 2>&1 || true
  ligne=$(grep -o 'Ventes confirmées : [0-9]* sur [0-9]*, pannes : [0-9]*, ventes confirmées perdues : [0-9]*' "$journal" || true)
  if [ -z "$ligne" ]; then
    rates=$((rates + 1)); echo "essai $essai : pas de résultat ($journal)"; continue
  fi
  read -r c t p < <(echo "$ligne" | sed 's/Ventes confirmées : \([0-9]*\) sur [0-9]*, pannes : \([0-9]*\), ventes confirmées perdues : \([0-9]*\)/\1 \2 \3/')
  confirmees=$((confirmees + c)); tues=$((tues + t)); perdues=$((perdues + p))
  [ "$p" = 0 ] || avecPerte=$((avecPerte + 1))
  echo "essai $essai : $t pannes, $c ventes confirmées, $p perdue(s)"
done
echo "Total : $essais essais ($rates sans résultat), $tues pannes de tous les noeuds, $confirmees ventes confirmées, $perdues perdue(s), $avecPerte essai(s) avec perte"
