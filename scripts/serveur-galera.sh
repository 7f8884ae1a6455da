#!/usr/bin/env bash
# A MariaDB Galera cluster of N nodes on loopback, in a folder of its own.
#   serveur-galera.sh demarrer <dossier> [N] [compte]   start (set up on first use), N = 3 by default
#   serveur-galera.sh arreter  <dossier>                stop every node
#   serveur-galera.sh reprendre <dossier>               restart every node after all of them stopped at once
#                                                        (a crash): they form the cluster again from their saved state
# With CORVELLE_GALERA_DURABLE=1 the nodes flush InnoDB's log at every commit
# and keep the doublewrite buffer, so that a commit survives the loss of every
# node at once; by default they do neither, for speed.
# Node i lives in <dossier>/noeud<i>; once the cluster has N members, each
# <dossier>/noeud<i>/connexion.json (owner only) holds host, port, user and
# password of the account <compte> (default corvelle), the same on every node.
# As root the servers run as the mysql user, so the state transfer (rsync)
# can write the joining nodes' folders.
set -euo pipefail

action=${1:?action}
dossier=$(mkdir -p "${2:?dossier}" && cd "$2" && pwd)
noeuds=${3:-3}
compte=${4:-corvelle}

trouver() { command -v "$1" 2>/dev/null || ls /usr/sbin/"$1" /usr/bin/"$1" 2>/dev/null | head -n1; }
MARIADBD=$(trouver mariadbd); [ -n "$MARIADBD" ] || MARIADBD=$(trouver mysqld)
CLIENT=$(trouver mariadb); [ -n "$CLIENT" ] || CLIENT=$(trouver mysql)
ADMIN=$(trouver mariadb-admin); [ -n "$ADMIN" ] || ADMIN=$(trouver mysqladmin)
INSTALL=$(trouver mariadb-install-db); [ -n "$INSTALL" ] || INSTALL=$(trouver mysql_install_db)
FOURNISSEUR=""
for f in /usr/lib/galera/libgalera_smm.so /usr/lib/libgalera_smm.so /usr/lib/galera-4/libgalera_smm.so; do
  [ -f "$f" ] && { FOURNISSEUR=$f; break; }
done

moi=$(id -un)
if [ "$(id -u)" = 0 ]; then utilisateur=mysql; else utilisateur=$moi; fi

socket() { echo "$dossier/noeud$1/mysqld.sock"; }
sql() { local n=$1; shift; "$CLIENT" --no-defaults -S "$(socket "$n")" -u"$moi" "$@"; }
vivant() { "$ADMIN" --no-defaults -S "$(socket "$1")" -u"$moi" ping >/dev/null 2>&1; }
taille() { sql "$1" -N -e "SHOW STATUS LIKE 'wsrep_cluster_size'" 2>/dev/null | awk '{print $2}'; }
pret() { sql "$1" -N -e "SHOW STATUS LIKE 'wsrep_ready'" 2>/dev/null | awk '{print $2}'; }

port_libre() {
  local p
  for _ in $(seq 1 50); do
    p=$(( 20000 + RANDOM % 12000 ))  # below the ephemeral range
    # Neither listened on nor already given to another node.
    if cat "$dossier"/noeud*/ports "$dossier"/noeud*/ports.tmp 2>/dev/null | tr ' ' '\n' | grep -qx "$p"; then continue; fi
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return 0; fi
  done
  return 1
}

# Four ports per node: SQL, group communication, incremental and full state transfer.
ports() {
  local n=$1 f="$dossier/noeud$1/ports"
  if [ ! -s "$f" ]; then
    # One at a time, so that each pick sees the ones before it.
    local i p
    : > "$f.tmp"
    for i in 1 2 3 4; do
      p=$(port_libre) || return 1
      printf '%s ' "$p" >> "$f.tmp"
      cp "$f.tmp" "$f"
    done
    echo >> "$f.tmp"
    mv "$f.tmp" "$f"
  fi
  cat "$f"
}

if [ "${CORVELLE_GALERA_DURABLE:-0}" = 1 ]; then
  durabilite=(--innodb-flush-log-at-trx-commit=1 --innodb-doublewrite=1)
else
  durabilite=(--innodb-flush-log-at-trx-commit=2 --innodb-doublewrite=0)
fi

attendre_noeud() {
  local n=$1
  for _ in $(seq 1 240); do
    vivant "$n" && return 0
    sleep 0.25
  done
  tail -n 30 "$dossier/noeud$n/erreurs.log" >&2; echo "Le noeud $n ne démarre pas." >&2; exit 1
}

# Starts node n; with attendre=0 it does not wait for the node to answer.
demarrer_noeud() {
  local n=$1 nouveau=$2 adresse=$3 attendre=${4:-1}
  local rep="$dossier/noeud$n"
  vivant "$n" && return 0
  read -r sqlp grp ist sst < <(ports "$n")
  if [ ! -d "$rep/data/mysql" ] && [ "$nouveau" = 1 ]; then
    rm -rf "$rep/data"
    "$INSTALL" --no-defaults --datadir="$rep/data" --user="$utilisateur" \
      --auth-root-authentication-method=socket --skip-test-db >"$rep/installation.log" 2>&1 \
      || { cat "$rep/installation.log" >&2; echo "Initialisation de MariaDB impossible (noeud $n)." >&2; exit 1; }
  fi
  mkdir -p "$rep/data" "$rep/tmp"
  [ "$utilisateur" = "$(id -un)" ] || chown -R "$utilisateur" "$rep"
  rm -f "$(socket "$n")"
  # The replication thread waits for a row lock with the server's global
  # innodb_lock_wait_timeout before it aborts the holder again: a local
  # transaction that holds such a row while its own commit waits on flow control
  # stops the whole cluster that long.
  local options=(--no-defaults --datadir="$rep/data" --tmpdir="$rep/tmp" --socket="$(socket "$n")" --port="$sqlp"
    --bind-address=127.0.0.1 --pid-file="$rep/mysqld.pid" --log-error="$rep/erreurs.log"
    --user="$utilisateur" --skip-name-resolve --max-connections=400
    --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci
    --innodb-buffer-pool-size=128M "${durabilite[@]}"
    --binlog-format=ROW --default-storage-engine=InnoDB --innodb-autoinc-lock-mode=2
    --innodb-lock-wait-timeout=3
    --wsrep-on=ON --wsrep-provider="$FOURNISSEUR" --wsrep-cluster-name=corvelle
    --wsrep-cluster-address="gcomm://$adresse" --wsrep-node-address="127.0.0.1:$grp"
    --wsrep-node-name="noeud$n" --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$sst"
    --wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:$grp;ist.recv_addr=127.0.0.1:$ist")
  local amorce=()
  [ "$nouveau" = 1 ] && amorce=(--wsrep-new-cluster)
  if [ "$nouveau" = reprise ]; then
    # The last transaction this node's storage holds, as the cluster's recovery script would find it.
    rm -f "$rep/recuperation.log"
    "$MARIADBD" "${options[@]}" --wsrep-recover --log-error="$rep/recuperation.log" >/dev/null 2>&1 || true
    local position
    position=$(grep -o 'Recovered position: [^ ]*' "$rep/recuperation.log" 2>/dev/null | tail -n1 | awk '{print $3}')
    [ -n "$position" ] || { tail -n 20 "$rep/recuperation.log" >&2; echo "Position du noeud $n introuvable." >&2; exit 1; }
    amorce=(--wsrep-start-position="$position")
  fi
  "$MARIADBD" "${options[@]}" "${amorce[@]}" >/dev/null 2>&1 &
  [ "$attendre" = 1 ] && attendre_noeud "$n"
  return 0
}

adresse_cluster() {
  local i adresse=""
  for i in $(seq 1 "$noeuds"); do
    read -r _ grp _ _ < <(ports "$i")
    adresse="${adresse:+$adresse,}127.0.0.1:$grp"
  done
  echo "$adresse"
}

# Until the cluster has every node and each one takes queries: a node counted
# in the cluster may still be receiving its state ("WSREP has not yet
# prepared node for application use").
attendre_cluster() {
  local i
  for _ in $(seq 1 240); do
    [ "$(taille 1)" = "$noeuds" ] && break
    sleep 0.5
  done
  [ "$(taille 1)" = "$noeuds" ] || { echo "Le cluster n'a que $(taille 1) noeud(s) sur $noeuds." >&2; exit 1; }
  for i in $(seq 1 "$noeuds"); do
    for _ in $(seq 1 240); do
      [ "$(pret "$i")" = ON ] && break
      sleep 0.5
    done
    [ "$(pret "$i")" = ON ] || { echo "Le noeud $i ne prend pas de requêtes (wsrep_ready)." >&2; exit 1; }
  done
}

# After every node stopped at once, none may start a new cluster alone: all of
# them start together and form the primary component again from their saved
# view (pc.recovery), each from the last transaction its storage holds.
reprendre() {
  local i adresse
  noeuds=$(ls -d "$dossier"/noeud* 2>/dev/null | wc -l)
  adresse=$(adresse_cluster)
  for i in $(seq 1 "$noeuds"); do demarrer_noeud "$i" reprise "$adresse" 0; done
  for i in $(seq 1 "$noeuds"); do attendre_noeud "$i"; done
  attendre_cluster
}

demarrer() {
  [ -n "$FOURNISSEUR" ] || { echo "Galera n'est pas installé (paquet galera-4)." >&2; exit 1; }
  command -v rsync >/dev/null || { echo "rsync manque (paquet rsync)." >&2; exit 1; }
  local i adresse=""
  for i in $(seq 1 "$noeuds"); do
    mkdir -p "$dossier/noeud$i"
    read -r _ grp _ _ < <(ports "$i")
    adresse="${adresse:+$adresse,}127.0.0.1:$grp"
  done
  # The first node starts a new cluster unless one of its members still runs.
  local amorcer=1
  for i in $(seq 1 "$noeuds"); do vivant "$i" && amorcer=0; done
  demarrer_noeud 1 "$amorcer" "$adresse"
  for i in $(seq 2 "$noeuds"); do demarrer_noeud "$i" 0 "$adresse"; done
  attendre_cluster

  if [ ! -s "$dossier/mot_de_passe" ]; then
    (umask 077; head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24 > "$dossier/mot_de_passe")
  fi
  local mdp; mdp=$(cat "$dossier/mot_de_passe")
  # Accounts replicate to every node; the statement goes through standard input.
  sql 1 <<SQL
CREATE USER IF NOT EXISTS '$compte'@'127.0.0.1' IDENTIFIED BY '$mdp';
ALTER USER '$compte'@'127.0.0.1' IDENTIFIED BY '$mdp';
GRANT ALL PRIVILEGES ON *.* TO '$compte'@'127.0.0.1' WITH GRANT OPTION;
SQL
  for i in $(seq 1 "$noeuds"); do
    read -r sqlp _ _ _ < <(ports "$i")
    (umask 077
     printf '{"host":"127.0.0.1","port":%s,"user":"%s","password":"%s","secure":false}\n' \
       "$sqlp" "$compte" "$mdp" > "$dossier/noeud$i/connexion.json.tmp")
    mv "$dossier/noeud$i/connexion.json.tmp" "$dossier/noeud$i/connexion.json"
  done
}

arreter_noeud() {
  local n=$1 rep="$dossier/noeud$1"
  if vivant "$n"; then
    "$ADMIN" --no-defaults -S "$(socket "$n")" -u"$moi" shutdown >/dev/null 2>&1 || true
  fi
  if [ -s "$rep/mysqld.pid" ]; then
    local pid; pid=$(cat "$rep/mysqld.pid")
    for _ in $(seq 1 120); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
    kill -9 "$pid" 2>/dev/null || true
  fi
}

arreter() {
  local i n
  n=$(ls -d "$dossier"/noeud* 2>/dev/null | wc -l)
  # The last node down keeps the cluster's latest state.
  for i in $(seq "$n" -1 1); do arreter_noeud "$i"; done
}

case "$action" in
  demarrer) demarrer ;;
  arreter) arreter ;;
  reprendre) reprendre ;;
  arreter-noeud) arreter_noeud "${3:?noeud}" ;;
  *) echo "action inconnue : $action" >&2; exit 2 ;;
esac
