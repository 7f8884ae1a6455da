#!/usr/bin/env bash
# Installs what is missing, builds, starts a private MariaDB whose data lives
# in the user's data folder, sets up the database on first use, and starts
# the program. The server is stopped when the program exits.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVELLE_BUILD:-$racine/build}
donnees=${XDG_DATA_HOME:-$HOME/.local/share}/Corvelle/mariadb
"$racine/scripts/construire.sh"

"$racine/scripts/serveur-mariadb.sh" demarrer "$donnees" corvelle
trap '"$racine/scripts/serveur-mariadb.sh" arreter "$donnees"' EXIT
port=$(cat "$donnees/port")

options=(--host 127.0.0.1 --port "$port" --base corvelle_erp --utilisateur corvelle --sans-tls
         --fichier-mot-de-passe "$donnees/mot_de_passe" --enregistrer-poste)
if [ ! -f "$donnees/base_installee" ]; then
  if [ -z "${CORVELLE_ADMIN_PASSWORD:-}" ] && [ ! -t 0 ]; then
    echo "Première installation : donnez le mot de passe du premier administrateur (identifiant « admin »)" >&2
    echo "dans la variable CORVELLE_ADMIN_PASSWORD, ou lancez ce script depuis un terminal." >&2
    exit 1
  fi
  [ -t 0 ] && [ -z "${CORVELLE_ADMIN_PASSWORD:-}" ] && echo "Première installation : choisissez le mot de passe de l'administrateur « admin »."
fi
"$build/corvelle_setup" "${options[@]}"
touch "$donnees/base_installee"

"$build/corvelle_desktop" "$@"
