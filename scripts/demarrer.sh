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
# The set-up tool asks for the first administrator's password only when
# the database has none (from a terminal, or CORVELLE_ADMIN_PASSWORD).
if ! "$build/corvelle_setup" "${options[@]}"; then
  echo "Sans terminal, donnez le mot de passe du premier administrateur (identifiant « admin ») dans CORVELLE_ADMIN_PASSWORD." >&2
  exit 1
fi

"$build/corvelle_desktop" "$@"
