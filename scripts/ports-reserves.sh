# Ports of the test servers, reserved on this machine for as long as the
# folder that owns them exists (sourced by serveur-mariadb.sh and
# serveur-galera.sh). A port a Galera node only listens on during a state
# transfer is reserved all the same, so that no other server takes it meanwhile.
# The reservation of port p is the link $CORVELLE_PORTS/p -> owner's folder.
reserve_ports=${CORVELLE_PORTS:-${TMPDIR:-/tmp}/corvelle-ports-$(id -u)}

# Drops what `dossier` reserved before (a folder removed and made again).
liberer_ports() {
  local d=$1 l
  mkdir -p "$reserve_ports"
  for l in "$reserve_ports"/*; do
    [ -L "$l" ] && [ "$(readlink "$l")" = "$d" ] && rm -f "$l"
  done
  return 0
}

# Reserves a port for `dossier`, neither listened on nor held by a folder that still exists, and prints it.
reserver_port() {
  local d=$1 p l
  mkdir -p "$reserve_ports"
  for _ in $(seq 1 100); do
    p=$(( 20000 + RANDOM % 12000 ))  # below the ephemeral range
    l="$reserve_ports/$p"
    if [ -L "$l" ]; then
      [ -d "$(readlink "$l")" ] && continue
      rm -f "$l"  # its folder is gone
    fi
    if (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then continue; fi
    # The link is made atomically: of two pickers of the same port, one wins.
    ln -s "$d" "$l" 2>/dev/null || continue
    echo "$p"
    return 0
  done
  echo "Aucun port libre entre 20000 et 32000." >&2
  return 1
}

# Whether `p` is reserved by `dossier` (false when another folder holds it).
port_reserve_par() {
  local l="$reserve_ports/$2"
  [ -L "$l" ] && [ "$(readlink "$l")" = "$1" ]
}
