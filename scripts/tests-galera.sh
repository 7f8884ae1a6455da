#!/usr/bin/env bash
# The cluster suite: a three-node Galera cluster on loopback; every race of
# the modules (each test that released several workstations together in the
# build's own run, as the test programs noted it in <build>/tests/courses),
# its workstations spread over the nodes, several programs at once; the
# cluster's own tests (the pool's transactions on a node, the dashboards'
# figures kept by each node, the eight tills, one node killed in the middle of
# the sales, a node cut off from the others, a till's node killed under its validation and restarted, a start that
# names a node suspended or incoherent); then, with
# durable settings, every node killed at once during
# the sales, several times; then the cluster stopped.
#   tests-galera.sh <dossier de construction>
# CORVELLE_GALERA_PROGRAMMES: how many test programs run at once (4).
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?dossier de construction}" && pwd)
cluster="$build/tests/galera"
releve="$build/tests/courses"
journaux="$build/tests/galera-journaux"

# Tests of the cluster itself, which start no race: program, then gtest filter.
propres=(
  "test_core_base_donnees BaseDonneesTest.*"
  "test_dashboards_noeuds_tableaux_bord *"
  "test_till_service_panier_caisse *HuitCaisses*:*FermetureDeSessionPendantLesVentes*"
  "test_till_totaux_jours_ventes *LignesReprisesParUnAutreNoeud*"
  "test_reports_classement_produits *LesTotauxGardesDonnentLeClassementDesVentes*"
)

shopt -s nullglob
courses=("$releve"/test_*)
if [ ${#courses[@]} = 0 ]; then
  echo "Aucune course relevée dans $releve : lancez d'abord les tests de ce dossier (ctest)." >&2
  exit 1
fi

"$racine/scripts/serveur-galera.sh" arreter "$cluster" >/dev/null 2>&1 || true
rm -rf "$cluster" "$journaux"
mkdir -p "$journaux"
trap '"$racine/scripts/serveur-galera.sh" arreter "$cluster" >/dev/null 2>&1 || true' EXIT
# A port taken meanwhile by a program that does not reserve its own: start again on new ports.
for essai in 1 2 3; do
  if "$racine/scripts/serveur-galera.sh" demarrer "$cluster" 3; then break; fi
  "$racine/scripts/serveur-galera.sh" arreter "$cluster" >/dev/null 2>&1 || true
  rm -rf "$cluster"
  [ "$essai" = 3 ] && exit 1
done
noeuds="$cluster/noeud1/connexion.json:$cluster/noeud2/connexion.json:$cluster/noeud3/connexion.json"
export QT_QPA_PLATFORM=offscreen CORVELLE_DATA_DIR="$build/data"
export CORVELLE_TEST_CONNEXION="$cluster/noeud1/connexion.json" CORVELLE_TEST_NOEUDS="$noeuds" CORVELLE_TEST_GALERA="$cluster"
# What the programs note is the single server's run, not this one.
unset CORVELLE_TEST_COURSES

# One gtest filter per program: its races, and its tests of the cluster itself.
declare -A filtres=()
for f in "${courses[@]}"; do
  programme=$(basename "$f")
  # (a program whose every race is kept off the cluster lists none)
  filtre=$(grep -v '^#' "$f" | paste -sd: - || true)
  [ -n "$filtre" ] && filtres[$programme]=$filtre
  # A race kept off the cluster, or a test that orders its workstations by hand, and why.
  grep '^#' "$f" | sed "s/^# /hors cluster : $programme /" || true
done
for p in "${propres[@]}"; do
  read -r programme filtre <<<"$p"
  filtres[$programme]="${filtres[$programme]:+${filtres[$programme]}:}$filtre"
done

# Each program works on databases of its own (named after its process): several run at once.
echecs=()
declare -A enCours=()
attendre_un() {
  local pid rc
  if wait -n -p pid; then rc=0; else rc=$?; fi
  [ "$rc" = 0 ] || echecs+=("${enCours[$pid]}")
  unset "enCours[$pid]"
}
debut=$SECONDS
for programme in $(printf '%s\n' "${!filtres[@]}" | sort); do
  while [ ${#enCours[@]} -ge "${CORVELLE_GALERA_PROGRAMMES:-4}" ]; do attendre_un; done
  "$build/tests/$programme" --gtest_filter="${filtres[$programme]}" >"$journaux/$programme.log" 2>&1 &
  enCours[$!]=$programme
done
while [ ${#enCours[@]} -gt 0 ]; do attendre_un; done
echo "Courses sur le cluster : ${#filtres[@]} programmes en $((SECONDS - debut)) s"
for programme in "${echecs[@]}"; do
  echo "=== $programme (échec) ==="
  # Each failure with the message that follows it (the errors the test saw).
  awk '/Failure|error:/ {p = 1} /^\[/ {p = 0} /^\[  FAILED  \]/ || p' "$journaux/$programme.log" | head -n 80 || true
done

# Alone on the cluster: a node cut off from the others refused in French; a lost COMMIT whose node is out of reach,
# cut off or while another node stops, never said not recorded; a till's node killed as soon as its validation's write-set reaches another node, then
# restarted from its position (an incremental transfer).
CORVELLE_TEST_GALERA_SCRIPT="$racine/scripts/serveur-galera.sh" \
  "$build/tests/test_core_base_donnees" --gtest_filter='*NoeudCoupeDuCluster*:*NoeudHorsDePortee*' \
  || echecs+=("NoeudCoupeDuCluster")
CORVELLE_TEST_GALERA_SCRIPT="$racine/scripts/serveur-galera.sh" \
  "$build/tests/test_till_service_panier_caisse" --gtest_filter='*NoeudTueQuand*' || echecs+=("NoeudTueQuand")
# Alone on the cluster: a start with a node suspended, or incoherent, fails at once and names it.
CORVELLE_TEST_GALERA_SCRIPT="$racine/scripts/serveur-galera.sh" \
  "$build/tests/test_till_service_panier_caisse" --gtest_filter='*DemarrageDuClusterNommeLeNoeudInutilisable*' \
  || echecs+=("DemarrageDuClusterNommeLeNoeudInutilisable")

# Alone on the cluster: one node killed in the middle of the sales.
"$build/tests/test_till_service_panier_caisse" --gtest_filter='*NoeudPerdu*' || echecs+=("NoeudPerdu")

# The same cluster again with durable settings: every node killed at once in
# the middle of the sales, several times, each time restarted from what each
# one's storage holds.
"$racine/scripts/serveur-galera.sh" arreter "$cluster"
CORVELLE_GALERA_DURABLE=1 "$racine/scripts/serveur-galera.sh" demarrer "$cluster" 3
CORVELLE_GALERA_DURABLE=1 CORVELLE_TEST_GALERA_SCRIPT="$racine/scripts/serveur-galera.sh" \
  "$build/tests/test_till_service_panier_caisse" --gtest_filter='*PanneDeTousLesNoeuds*' || echecs+=("PanneDeTousLesNoeuds")

if [ ${#echecs[@]} -gt 0 ]; then
  echo "Échecs sur le cluster : ${echecs[*]} (journaux : $journaux)" >&2
  exit 1
fi
