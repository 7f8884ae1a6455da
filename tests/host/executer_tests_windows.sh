#!/bin/sh
# executer_tests_windows.sh <wine64> <wineserver> <prefix> <programs folder>
# The host's Windows test programs under Wine, all in one Wine session on the
# X server that xvfb-run gives: the unit tests, then the real entry and
# message loop (hote_essai.exe) with and without an engine.
set -u
wine=$1
serveur=$2
export WINEPREFIX="$3" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
bin=$4
echec=0

journal=$(mktemp)
trap 'rm -f "$journal"' EXIT

# lancer <program> <arguments...>: sets code and sortie (without the CRs of Windows line ends).
lancer() {
  "$wine" "$@" >"$journal" 2>&1
  code=$?
  sortie=$(tr -d '\r' <"$journal")
  printf '%s\n' "$sortie"
}

verifier() { # <output> <expected line>
  if ! printf '%s\n' "$1" | grep -qxF -- "$2"; then
    echo "ÉCHEC : ligne attendue absente : $2"
    echec=1
  fi
}

"$wine" "$bin/test_hote_windows.exe" || echec=1

echo "== hote_essai.exe, trois arguments"
lancer "$bin/hote_essai.exe" "été" "deux mots" ""
[ "$code" -eq 0 ] || { echo "ÉCHEC : code de sortie $code, 0 attendu"; echec=1; }
verifier "$sortie" "arguments: 3 [été][deux mots][]"
verifier "$sortie" "bibliotheque: data/app"
verifier "$sortie" "greffons: GreffonStockageSecurise,GreffonImpressionPdf,GreffonInformationsEcran,GreffonGestionFenetre"
verifier "$sortie" "titre: Corvelle"
verifier "$sortie" "cadre: 10 10 1280 720"
verifier "$sortie" "vue enfant: oui"
verifier "$sortie" "visible avant image: non"
verifier "$sortie" "visible apres image: oui"
verifier "$sortie" "moteur: arrete"

echo "== hote_essai.exe, sans moteur"
export CORVELLE_ESSAI_SANS_MOTEUR=1
lancer "$bin/hote_essai.exe"
unset CORVELLE_ESSAI_SANS_MOTEUR
[ "$code" -eq 1 ] || { echo "ÉCHEC : code de sortie $code, 1 attendu"; echec=1; }
verifier "$sortie" "arguments: 0 "
verifier "$sortie" "moteur: absent"
if printf '%s\n' "$sortie" | grep -q "^visible"; then
  echo "ÉCHEC : la fenêtre ne doit pas s'afficher"
  echec=1
fi

# The session ends here, before its X server goes.
"$serveur" -w
exit $echec
