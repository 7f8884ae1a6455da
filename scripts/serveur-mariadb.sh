#!/usr/bin/env bash
# Private MariaDB server in a folder of its own, on loopback only.
#   serveur-mariadb.sh demarrer <dossier> [compte] [base]   start (set up on first use)
#   serveur-mariadb.sh arreter  <dossier>                   stop
# On start, <dossier>/connexion.json (owner only) holds host, port, user and
# password of an account <compte> (default corvelle) with every right, or,
# with <base>, with every right on that database only.
# When <dossier>/tls/serveur.pem and serveur.key exist, the server also speaks TLS with them.
set -euo pipefail

action=${1:?action}
dossier=$(mkdir -p "${2:?dossier}" && cd "$2" && pwd)
compte=${3:-corvelle}
base=${4:-}
[[ -z "$base" || "$base" =~ ^[A-Za-z0-9_]+$ ]] || { echo "Nom de base invalide : $base" >&2; exit 2; }
socket="$dossier/mysqld.sock"
moi=$(id -un)

trouver() { command -v "$1" 2>/dev/null || ls /usr/sbin/"$1" /usr/bin/"$1" 2>/dev/null | head -n1; }
MARIADBD=$(trouver mariadbd); [ -n "$MARIADBD" ] || MARIADBD=$(trouver mysqld)
CLIENT=$(trouver mariadb); [ -n "$CLIENT" ] || CLIENT=$(trouver mysql)
ADMIN=$(trouver mariadb-admin); [ -n "$ADMIN" ] || ADMIN=$(trouver mysqladmin)
INSTALL=$(trouver mariadb-install-db); [ -n "$INSTALL" ] || INSTALL=$(trouver mysql_install_db)

sql() { "$CLIENT" --no-defaults -S "$socket" -u"$moi" "$@"; }
vivant() { "$ADMIN" --no-defaults -S "$socket" -u"$moi" ping >/dev/null 2>&1; }

. "$(dirname "$0")/ports-reserves.sh"

demarrer() {
  if vivant; then return 0; fi
  if [ ! -d "$dossier/data/mysql" ]; then
    rm -rf "$dossier/data"
    "$INSTALL" --no-defaults --datadir="$dossier/data" --user="$moi" \
      --auth-root-authentication-method=socket --skip-test-db >"$dossier/installation.log" 2>&1 \
      || { cat "$dossier/installation.log" >&2; echo "Initialisation de MariaDB impossible." >&2; exit 1; }
  fi
  if [ ! -s "$dossier/port" ]; then
    liberer_ports "$dossier"
    reserver_port "$dossier" > "$dossier/port.tmp"
    mv "$dossier/port.tmp" "$dossier/port"
  fi
  local port; port=$(cat "$dossier/port")
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "Le port $port est déjà pris : arrêtez le programme qui l'utilise ou supprimez $dossier/port." >&2
    exit 1
  fi
  rm -f "$socket"
  local tls=()
  if [ -s "$dossier/tls/serveur.pem" ] && [ -s "$dossier/tls/serveur.key" ]; then
    tls=(--ssl-cert="$dossier/tls/serveur.pem" --ssl-key="$dossier/tls/serveur.key")
  fi
  mkdir -p "$dossier/tmp"
  "$MARIADBD" --no-defaults --datadir="$dossier/data" --tmpdir="$dossier/tmp" --socket="$socket" --port="$port" \
    --bind-address=127.0.0.1 --pid-file="$dossier/mysqld.pid" --log-error="$dossier/erreurs.log" \
    --user="$moi" --skip-name-resolve --max-connections=400 \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
    --innodb-buffer-pool-size=256M --innodb-flush-log-at-trx-commit=2 --innodb-doublewrite=0 \
    --skip-log-bin "${tls[@]}" >/dev/null 2>&1 &
  for _ in $(seq 1 120); do
    vivant && break
    sleep 0.25
  done
  vivant || { tail -n 30 "$dossier/erreurs.log" >&2; echo "Le serveur MariaDB ne démarre pas." >&2; exit 1; }

  if [ ! -s "$dossier/connexion.json" ]; then
    local mdp
    mdp=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
    # The statement goes through standard input, never the command line.
    sql <<SQL
CREATE USER IF NOT EXISTS '$compte'@'127.0.0.1' IDENTIFIED BY '$mdp';
CREATE USER IF NOT EXISTS '$compte'@'localhost' IDENTIFIED BY '$mdp';
ALTER USER '$compte'@'127.0.0.1' IDENTIFIED BY '$mdp';
ALTER USER '$compte'@'localhost' IDENTIFIED BY '$mdp';
SQL
    (umask 077
     printf '{"host":"127.0.0.1","port":%s,"user":"%s","password":"%s","secure":false}\n' \
       "$port" "$compte" "$mdp" > "$dossier/connexion.json.tmp"
     printf '%s\n' "$mdp" > "$dossier/mot_de_passe.tmp")
    mv "$dossier/mot_de_passe.tmp" "$dossier/mot_de_passe"
    mv "$dossier/connexion.json.tmp" "$dossier/connexion.json"
  fi
  # Rights set at every start, so a folder made before keeps up with its caller.
  local portee="*.*" option=" WITH GRANT OPTION"
  [ -z "$base" ] || { portee="\`$base\`.*"; option=""; }
  sql <<SQL
REVOKE ALL PRIVILEGES, GRANT OPTION FROM '$compte'@'127.0.0.1', '$compte'@'localhost';
GRANT ALL PRIVILEGES ON $portee TO '$compte'@'127.0.0.1'$option;
GRANT ALL PRIVILEGES ON $portee TO '$compte'@'localhost'$option;
SQL
}

arreter() {
  if vivant; then
    "$ADMIN" --no-defaults -S "$socket" -u"$moi" shutdown >/dev/null 2>&1 || true
  fi
  if [ -s "$dossier/mysqld.pid" ]; then
    local pid; pid=$(cat "$dossier/mysqld.pid")
    for _ in $(seq 1 80); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
    kill -9 "$pid" 2>/dev/null || true
  fi
}

case "$action" in
  demarrer) demarrer ;;
  arreter) arreter ;;
  *) echo "action inconnue : $action" >&2; exit 2 ;;
esac
