#!/usr/bin/env bash
# The cluster suite: a three-node Galera cluster on loopback, the pool's
# transactions on a node, the tills' concurrency tests, the "only once" rules
# of the other modules, the eight-workstation postings with their workstations
# spread over the nodes (one node killed in the middle of the sales), the
# dashboards' figures kept by each node, then, with durable settings, every
# node killed at once during the sales; then the cluster stopped.
#   tests-galera.sh <dossier de construction>
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?dossier de construction}" && pwd)
cluster="$build/tests/galera"
"$racine/scripts/serveur-galera.sh" arreter "$cluster" >/dev/null 2>&1 || true
rm -rf "$cluster"
trap '"$racine/scripts/serveur-galera.sh" arreter "$cluster" >/dev/null 2>&1 || true' EXIT
# A port taken meanwhile by another program: start again on new ports.
for essai in 1 2 3; do
  if "$racine/scripts/serveur-galera.sh" demarrer "$cluster" 3; then break; fi
  "$racine/scripts/serveur-galera.sh" arreter "$cluster" >/dev/null 2>&1 || true
  rm -rf "$cluster"
  [ "$essai" = 3 ] && exit 1
done
noeuds="$cluster/noeud1/connexion.json:$cluster/noeud2/connexion.json:$cluster/noeud3/connexion.json"
export QT_QPA_PLATFORM=offscreen CORVELLE_DATA_DIR="$build/data"
export CORVELLE_TEST_CONNEXION="$cluster/noeud1/connexion.json" CORVELLE_TEST_NOEUDS="$noeuds" CORVELLE_TEST_GALERA="$cluster"
# The pool's transactions on a node: every statement of a message, the one an abort interrupts included.
"$build/tests/test_core_base_donnees" --gtest_filter='BaseDonneesTest.*'
"$build/tests/test_till_service_sessions_caisse" --gtest_filter='*DeuxPostes*:*HuitPostes*'
"$build/tests/test_accounting_comptabilisation" --gtest_filter='*UnDocument*'
"$build/tests/test_accounting_service_comptes_comptables" --gtest_filter='*HuitPostes*'
"$build/tests/test_accounting_declarations_tva" --gtest_filter='*Courses*'
"$build/tests/test_treasury_paiements" --gtest_filter='*Courses*'
# Rules that rest on a guard row both sides write, or on a unique key.
"$build/tests/test_till_service_fne" --gtest_filter='*HuitPostes*'
"$build/tests/test_hr_service_conges" --gtest_filter='*HuitPostes*'
"$build/tests/test_stock_inventaires" --gtest_filter='*HuitPostes*'
"$build/tests/test_stock_bons_livraison" --gtest_filter='*HuitPostes*'
"$build/tests/test_treasury_guichets" --gtest_filter='*Courses*'
"$build/tests/test_accounting_service_exercices" --gtest_filter='*HuitPostes*'
"$build/tests/test_accounting_clotures" --gtest_filter='*DeblocagesPendantLaClotureDeLExercice*'
# A sale recorded through one node and cancelled through another: the dashboards' kept figures.
"$build/tests/test_dashboards_noeuds_tableaux_bord"
# One program each: every run works on a database of its own.
"$build/tests/test_till_service_panier_caisse" --gtest_filter='*HuitCaisses*'
"$build/tests/test_till_service_panier_caisse" --gtest_filter='*FermetureDeSessionPendantLesVentes*'
"$build/tests/test_till_service_panier_caisse" --gtest_filter='*NoeudPerdu*'

# The same cluster again with durable settings: every node killed at once in
# the middle of the sales, then restarted from what each one's storage holds.
"$racine/scripts/serveur-galera.sh" arreter "$cluster"
CORVELLE_GALERA_DURABLE=1 "$racine/scripts/serveur-galera.sh" demarrer "$cluster" 3
CORVELLE_GALERA_DURABLE=1 CORVELLE_TEST_GALERA_SCRIPT="$racine/scripts/serveur-galera.sh" \
  "$build/tests/test_till_service_panier_caisse" --gtest_filter='*PanneDeTousLesNoeuds*'
