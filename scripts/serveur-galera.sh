#!/usr/bin/env bash
# A MariaDB Galera cluster of N nodes on loopback, in a folder of its own.
#   serveur-galera.sh demarrer <dossier> [N] [compte]   start (set up on first use), N = 3 by default; also
#                                                        restarts crashed nodes while one member still runs, each
#                                                        from its recovered position (an incremental transfer)
#   serveur-galera.sh arreter  <dossier>                stop every node
#   serveur-galera.sh reprendre <dossier>               restart every node after all of them stopped at once
#                                                        (a crash): they form the cluster again from their saved state
# demarrer and reprendre fail at once, naming the node and with the last lines of its error log, when a node cannot
# serve: its server stopped, suspended, or incoherent (it could not apply a write-set and left the cluster); and
# after two minutes when a node is still not a synced member of the primary component.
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
# A server that accepts but never answers (suspended, or stuck in its shutdown) holds a client without end: every
# call is bounded, and killed if it ignores the end of its time.
borne() { local s=$1; shift; timeout -k 2 "$s" "$@"; }
sql() { local n=$1; shift; borne 20 "$CLIENT" --no-defaults --connect-timeout=5 -S "$(socket "$n")" -u"$moi" "$@"; }
vivant() { borne 8 "$ADMIN" --no-defaults --connect-timeout=5 -S "$(socket "$1")" -u"$moi" ping >/dev/null 2>&1; }

. "$(dirname "$0")/ports-reserves.sh"

# Four ports per node: SQL, group communication, incremental and full state
# transfer, all of the cluster's reserved at once on its first start and kept
# in its folder for its whole life (the last two are only listened on during a
# node's state transfer, which may come much later).
reserver_ports_cluster() {
  local i j p
  [ -s "$dossier/noeud1/ports" ] && return 0
  liberer_ports "$dossier"
  for i in $(seq 1 "$noeuds"); do
    mkdir -p "$dossier/noeud$i"
    : > "$dossier/noeud$i/ports.tmp"
    for j in 1 2 3 4; do
      p=$(reserver_port "$dossier") || exit 1
      printf '%s ' "$p" >> "$dossier/noeud$i/ports.tmp"
    done
    echo >> "$dossier/noeud$i/ports.tmp"
  done
  for i in $(seq 1 "$noeuds"); do mv "$dossier/noeud$i/ports.tmp" "$dossier/noeud$i/ports"; done
}

ports() {
  local f="$dossier/noeud$1/ports"
  [ -s "$f" ] || { echo "Ports du noeud $1 introuvables ($f)." >&2; exit 1; }
  cat "$f"
}

# Before a node starts: its ports are still this cluster's and nobody listens on them.
verifier_ports() {
  local n=$1 p
  for p in $(ports "$n"); do
    if ! port_reserve_par "$dossier" "$p"; then
      if [ -L "$reserve_ports/$p" ] && [ -d "$(readlink "$reserve_ports/$p")" ]; then
        echo "Le port $p du noeud $n est réservé par $(readlink "$reserve_ports/$p")." >&2; exit 1
      fi
      rm -f "$reserve_ports/$p"
      ln -s "$dossier" "$reserve_ports/$p" 2>/dev/null || { echo "Le port $p du noeud $n vient d'être pris." >&2; exit 1; }
    fi
    if (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
      echo "Le port $p du noeud $n est déjà pris par un autre programme." >&2; exit 1
    fi
  done
}

if [ "${CORVELLE_GALERA_DURABLE:-0}" = 1 ]; then
  # Without a binary log the server still commits through the binary log's
  # group commit (it builds the write-sets with it), and InnoDB then leaves a
  # commit's own log record for later, counting on a binary log that is not
  # written: a transaction acknowledged just before every node dies comes back
  # only prepared, and each node's recovery rolls it back. A binary log synced
  # at each commit holds it, and the recovery commits it again.
  durabilite=(--innodb-flush-log-at-trx-commit=1 --innodb-doublewrite=1 --sync-binlog=1 --log-slave-updates=ON
    --max-binlog-size=64M --binlog-expire-logs-seconds=86400)
else
  durabilite=(--innodb-flush-log-at-trx-commit=2 --innodb-doublewrite=0)
fi

# Whether process `pid` is node n's server (a pid of a node's earlier life may belong to another program now).
est_noeud() {
  [ -r "/proc/$2/cmdline" ] && tr '\0' '\n' < "/proc/$2/cmdline" 2>/dev/null | grep -qxF -- "--datadir=$dossier/noeud$1/data"
}

# Whether the server started for node n still runs.
processus_vivant() {
  local f="$dossier/noeud$1/processus"
  [ -s "$f" ] && est_noeud "$1" "$(cat "$f")"
}

# The reason, then the last lines of the node's error log.
echec_noeud() {
  local journal="$dossier/noeud$1/erreurs.log"
  { echo "$2"
    journal_recent "$1" | grep -F '[ERROR]' | tail -n 10 | sed 's/^/  /' || true
    echo "Dernières lignes de $journal :"; tail -n 30 "$journal" 2>/dev/null; } >&2
  exit 1
}

# What node n wrote to its error log since this script started it (its whole log when it started before).
journal_recent() {
  local debut
  debut=$(cat "$dossier/noeud$1/debut_journal" 2>/dev/null || echo 0)
  tail -c +"$((debut + 1))" "$dossier/noeud$1/erreurs.log" 2>/dev/null
}

# A server that runs but is suspended answers nobody: fails at once.
refuser_noeud_suspendu() {
  local n=$1 pid
  pid=$(cat "$dossier/noeud$n/processus" 2>/dev/null || true)
  if [ -n "$pid" ] && est_noeud "$n" "$pid" && [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" = T ]; then
    echec_noeud "$n" "Le noeud $n est suspendu (processus $pid) : il ne répond plus."
  fi
  return 0
}

# Fails at once when node n can no longer become a member: its server suspended, or it found that it could not
# apply a write-set (its storage differs from the cluster's) and left. `etat` is its local state when known.
refuser_noeud_inutilisable() {
  local n=$1 etat=${2:-}
  refuser_noeud_suspendu "$n"
  if [ "$etat" = Inconsistent ] || journal_recent "$n" \
      | grep -qE 'Failed to apply write set|Inconsistency detected|Node consistency compromised|Inconsistent by consensus'; then
    echec_noeud "$n" "Le noeud $n est incohérent : il n'a pas pu appliquer une écriture du cluster et l'a quitté."
  fi
  return 0
}

# A minute at most; a server that stopped or cannot serve fails at once.
attendre_noeud() {
  local n=$1 fin=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$fin" ]; do
    vivant "$n" && return 0
    processus_vivant "$n" || echec_noeud "$n" "Le noeud $n s'est arrêté au démarrage."
    refuser_noeud_inutilisable "$n"
    sleep 0.25
  done
  echec_noeud "$n" "Le noeud $n ne démarre pas en une minute."
}

# Starts node n; with attendre=0 it does not wait for the node to answer.
demarrer_noeud() {
  local n=$1 nouveau=$2 adresse=$3 attendre=${4:-1}
  local rep="$dossier/noeud$n"
  vivant "$n" && return 0
  verifier_ports "$n"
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
    --wsrep-node-name="noeud$n" --wsrep-node-incoming-address="127.0.0.1:$sqlp" --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:$sst"
    --wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:$grp;ist.recv_addr=127.0.0.1:$ist")
  [ "${CORVELLE_GALERA_DURABLE:-0}" = 1 ] && options+=(--log-bin="$rep/data/binlog")
  local amorce=()
  [ "$nouveau" = 1 ] && amorce=(--wsrep-new-cluster)
  if [ "$nouveau" = reprise ]; then
    # The last transaction this node's storage holds, as the cluster's recovery script would find it.
    rm -f "$rep/recuperation.log"
    borne 120 "$MARIADBD" "${options[@]}" --wsrep-recover --log-error="$rep/recuperation.log" >/dev/null 2>&1 || true
    local position
    position=$(grep -o 'Recovered position: [^ ]*' "$rep/recuperation.log" 2>/dev/null | tail -n1 | awk '{print $3}')
    [ -n "$position" ] || { tail -n 20 "$rep/recuperation.log" >&2; echo "Position du noeud $n introuvable." >&2; exit 1; }
    amorce=(--wsrep-start-position="$position")
  fi
  wc -c < "$rep/erreurs.log" > "$rep/debut_journal" 2>/dev/null || echo 0 > "$rep/debut_journal"
  "$MARIADBD" "${options[@]}" "${amorce[@]}" >/dev/null 2>&1 &
  local pid=$!
  echo "$pid" > "$rep/processus"
  demarres+=("$n")
  # The child is still the shell until it has become the server (exec): it is judged only after that, 5 s at most.
  for _ in $(seq 1 500); do
    est_noeud "$n" "$pid" && break
    [ -e "/proc/$pid" ] && [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" != Z ] || break
    sleep 0.01
  done
  [ "$attendre" = 1 ] && attendre_noeud "$n"
  return 0
}

# The nodes this run started: a failed start stops them, so that none is left running outside the cluster.
demarres=()
abandonner() {
  local rc=$? n pid
  [ "$rc" = 0 ] && return 0
  for n in "${demarres[@]}"; do
    pid=$(cat "$dossier/noeud$n/processus" 2>/dev/null) || continue
    est_noeud "$n" "$pid" || continue
    echo "Arrêt du noeud $n, démarré sans rejoindre le cluster." >&2
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 60); do est_noeud "$n" "$pid" || break; sleep 0.25; done
    est_noeud "$n" "$pid" && kill -9 "$pid" 2>/dev/null || true
  done
  return "$rc"
}

# Whether node n answers as a member of the primary component.
primaire() {
  [ "$(sql "$1" -N -e "SHOW STATUS LIKE 'wsrep_cluster_status'" 2>/dev/null | awk '{print $2}')" = Primary ]
}

# How a stopped node starts again: from the position its storage holds when it has one (after a crash too), so
# that it receives only the missing write-sets (IST) while a member still holds them; a full transfer otherwise.
mode_reprise() {
  if [ -d "$dossier/noeud$1/data/mysql" ]; then echo reprise; else echo 0; fi
}

adresse_cluster() {
  local i adresse=""
  for i in $(seq 1 "$noeuds"); do
    read -r _ grp _ _ < <(ports "$i")
    adresse="${adresse:+$adresse,}127.0.0.1:$grp"
  done
  echo "$adresse"
}

# A node serves once it is a synced member of the whole cluster: a member
# still joining answers "WSREP has not yet prepared node for application use".
# Sets `etat` to what it reports: its cluster's size, ready, local state, cluster status.
pret() {
  etat=$(sql "$1" -N -e "SHOW STATUS WHERE Variable_name IN ('wsrep_cluster_size', 'wsrep_ready', 'wsrep_local_state_comment', 'wsrep_cluster_status')" 2>/dev/null \
    | awk '{v[$1]=$2} END {print v["wsrep_cluster_size"], v["wsrep_ready"], v["wsrep_local_state_comment"], v["wsrep_cluster_status"]}')
  [ "$etat" = "$noeuds ON Synced Primary" ]
}

# Two minutes at most (a state transfer of the test data takes seconds); a node that stopped or cannot serve fails
# at once, and a node still not a synced member of the primary component then is named.
attendre_cluster() {
  local i tous etat etat_local taille_vue pret_vu statut fin=$((SECONDS + 120))
  while :; do
    tous=1
    for i in $(seq 1 "$noeuds"); do
      if ! pret "$i"; then
        tous=0
        vivant "$i" || processus_vivant "$i" || echec_noeud "$i" "Le noeud $i s'est arrêté en rejoignant le cluster."
        read -r _ _ etat_local _ <<<"$etat"
        refuser_noeud_inutilisable "$i" "${etat_local:-}"
        if [ "$SECONDS" -ge "$fin" ]; then
          read -r taille_vue pret_vu etat_local statut <<<"$etat"
          echec_noeud "$i" "Le noeud $i n'est pas un membre synchronisé du cluster au bout de 2 minutes (état « ${etat_local:-inconnu} », composant « ${statut:-inconnu} », ${taille_vue:-0} noeud(s) sur $noeuds, prêt : ${pret_vu:-non})."
        fi
      fi
    done
    [ "$tous" = 1 ] && return 0
    sleep 0.25
  done
}

# After every node stopped at once, none may start a new cluster alone: all of
# them start together and form the primary component again from their saved
# view (pc.recovery), each from the last transaction its storage holds.
reprendre() {
  local i adresse
  noeuds=$(ls -d "$dossier"/noeud* 2>/dev/null | wc -l)
  adresse=$(adresse_cluster)
  trap abandonner EXIT
  for i in $(seq 1 "$noeuds"); do refuser_noeud_suspendu "$i"; done
  for i in $(seq 1 "$noeuds"); do vivant "$i" || verifier_ports "$i"; done
  for i in $(seq 1 "$noeuds"); do demarrer_noeud "$i" reprise "$adresse" 0; done
  for i in $(seq 1 "$noeuds"); do attendre_noeud "$i"; done
  attendre_cluster
}

demarrer() {
  [ -n "$FOURNISSEUR" ] || { echo "Galera n'est pas installé (paquet galera-4)." >&2; exit 1; }
  command -v rsync >/dev/null || { echo "rsync manque (paquet rsync)." >&2; exit 1; }
  local i adresse
  reserver_ports_cluster
  adresse=$(adresse_cluster)
  trap abandonner EXIT
  for i in $(seq 1 "$noeuds"); do refuser_noeud_suspendu "$i"; done
  # The first node starts a new cluster unless one of its members still runs.
  local amorcer=1 quorum=0
  for i in $(seq 1 "$noeuds"); do
    if vivant "$i"; then amorcer=0; primaire "$i" && quorum=1; fi
  done
  if [ "$amorcer" = 0 ] && [ "$quorum" = 0 ]; then
    # The nodes still running lost their quorum with the others (two of three crashed): the stopped ones start
    # together from their positions and form the primary component again with them, from their saved view.
    for i in $(seq 1 "$noeuds"); do vivant "$i" || verifier_ports "$i"; done
    for i in $(seq 1 "$noeuds"); do vivant "$i" || demarrer_noeud "$i" "$(mode_reprise "$i")" "$adresse" 0; done
    for i in $(seq 1 "$noeuds"); do attendre_noeud "$i"; done
  elif [ "$amorcer" = 1 ]; then
    demarrer_noeud 1 1 "$adresse"
    for i in $(seq 2 "$noeuds"); do demarrer_noeud "$i" "$(mode_reprise "$i")" "$adresse"; done
  else
    for i in $(seq 1 "$noeuds"); do vivant "$i" || demarrer_noeud "$i" "$(mode_reprise "$i")" "$adresse"; done
  fi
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
    borne 60 "$ADMIN" --no-defaults --connect-timeout=5 -S "$(socket "$n")" -u"$moi" shutdown >/dev/null 2>&1 || true
  fi
  # Also a server still starting, which has written no pid file yet.
  local f pid
  for f in "$rep/mysqld.pid" "$rep/processus"; do
    [ -s "$f" ] || continue
    pid=$(cat "$f")
    for _ in $(seq 1 120); do est_noeud "$n" "$pid" || break; sleep 0.25; done
    est_noeud "$n" "$pid" && kill -9 "$pid" 2>/dev/null || true
  done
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
