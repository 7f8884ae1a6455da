#!/usr/bin/env bash
# Installs what is missing, builds, starts a private MariaDB whose data lives
# in the user's data folder, sets up the database on first use, and starts
# the program. The server is stopped when the program exits.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVELLE_BUILD:-$racine/build}
donnees=${XDG_DATA_HOME:-$HOME/.local/share}/Corvelle/mariadb
# Only what runs is installed and built: the program, the application library
# with its assets and the set-up tool (not the tests nor the Windows cross-build).
echo "Vérification des paquets nécessaires…"
"$racine/scripts/installer-dependances.sh" --construction --journal "$build/paquets.log"
# What only the running program needs (the database server, fonts, Qt's
# translations) installs while the build runs.
"$racine/scripts/installer-dependances.sh" --execution --journal "$build/paquets_execution.log" --silencieux &
paquets_execution=$!
# Line tables only (-g1): backtraces keep their files and lines, the first
# build takes about 30 % less compiler time than with full debug info.
if [ ! -f "$build/build.ninja" ]; then
  echo "Configuration de la construction dans $build…"
  cmake -S "$racine" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVELLE_TESTS=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
fi
echo "Construction du programme, de sa bibliothèque et de l'outil d'installation…"
# One line counting the build steps; the compiler's output goes to the log.
journal="$build/construction.log"
progression() {
  local ligne
  while IFS= read -r ligne; do
    if [[ $ligne =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      printf '\r  étape %s sur %s' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    fi
  done
  printf '\n'
}
if ! cmake --build "$build" -j "$(nproc)" --target corvelle_desktop app corvelle_setup 2>&1 | tee "$journal" | progression; then
  echo "La construction a échoué. Fin du journal ($journal) :" >&2
  tail -n 40 "$journal" >&2
  exit 1
fi

if ! wait "$paquets_execution"; then
  echo "L'installation des paquets a échoué. Fin du journal ($build/paquets_execution.log) :" >&2
  tail -n 30 "$build/paquets_execution.log" >&2
  exit 1
fi

echo "Démarrage du serveur MariaDB local ($donnees)…"
# The account saved on this workstation has rights on the program's database only.
"$racine/scripts/serveur-mariadb.sh" demarrer "$donnees" corvelle corvelle_erp
trap '"$racine/scripts/serveur-mariadb.sh" arreter "$donnees"' EXIT
port=$(cat "$donnees/port")

options=(--host 127.0.0.1 --port "$port" --base corvelle_erp --utilisateur corvelle --sans-tls
         --fichier-mot-de-passe "$donnees/mot_de_passe" --enregistrer-poste)
# The set-up tool asks for the first administrator's password only when
# the database has none (from a terminal, or CORVELLE_ADMIN_PASSWORD).
echo "Préparation de la base de données…"
if ! "$build/corvelle_setup" "${options[@]}"; then
  echo "Sans terminal, donnez le mot de passe du premier administrateur (identifiant « admin ») dans CORVELLE_ADMIN_PASSWORD." >&2
  exit 1
fi

echo "Lancement de Corvelle."
"$build/corvelle_desktop" "$@"
