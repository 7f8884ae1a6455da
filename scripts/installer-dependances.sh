#!/usr/bin/env bash
# Installs, with apt-get, the Debian 12 packages that are missing. Idempotent.
set -euo pipefail

# What building the program needs (--construction; the build copies the Roboto fonts)...
PAQUETS_CONSTRUCTION=(
  cmake ninja-build ccache g++ lld pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-httpserver-dev qt6-websockets-dev
  qt6-pdf-dev qt6-svg-dev qt6-l10n-tools libqt6opengl6-dev
  qtkeychain-qt6-dev libzint-dev libzip-dev libmariadb-dev libcrypt-dev
  fonts-roboto-unhinted
  libxkbcommon-dev libgl-dev
)
# ...what running it adds (--execution; both: --programme)...
PAQUETS_EXECUTION=(
  qt6-translations-l10n
  mariadb-server mariadb-client
  fonts-noto-color-emoji
)
PAQUETS_PROGRAMME=("${PAQUETS_CONSTRUCTION[@]}" "${PAQUETS_EXECUTION[@]}")
# ...and what the tests, the benchmarks and the Windows cross-build add.
PAQUETS_TESTS=(
  libgtest-dev libgmock-dev libbenchmark-dev ledger
  g++-mingw-w64-x86-64 wine64
  qpdf poppler-utils zbar-tools xvfb xauth libxcb1-dev
  libxml2-utils galera-4 rsync iproute2
)
PAQUETS=("${PAQUETS_PROGRAMME[@]}" "${PAQUETS_TESTS[@]}")

# --liste prints every package, one a line (read by verifier-dependances.sh).
if [ "${1:-}" = --liste ]; then
  printf '%s\n' "${PAQUETS[@]}"
  exit 0
fi
# Without the rights to install, the message names every package of the
# program that is missing, even when only one group was asked for.
DROITS_POUR=("${PAQUETS[@]}")
case "${1:-}" in
  --programme) PAQUETS=("${PAQUETS_PROGRAMME[@]}"); DROITS_POUR=("${PAQUETS[@]}"); shift ;;
  --construction) PAQUETS=("${PAQUETS_CONSTRUCTION[@]}"); DROITS_POUR=("${PAQUETS_PROGRAMME[@]}"); shift ;;
  --execution) PAQUETS=("${PAQUETS_EXECUTION[@]}"); DROITS_POUR=("${PAQUETS_PROGRAMME[@]}"); shift ;;
esac
# --journal <fichier>: apt's output goes to that file and one line shows the
# progress (scripts/demarrer.sh); the end of the file is shown on failure.
# --silencieux (after it): no progress line, for an installation running
# while something else shows its own.
journal=
silencieux=
if [ "${1:-}" = --journal ]; then
  journal=${2:?fichier du journal}
  [ "${3:-}" = --silencieux ] && silencieux=1
fi

manquants_parmi() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      echo "$p"
    fi
  done
}
mapfile -t manquants < <(manquants_parmi "${PAQUETS[@]}")

if [ ${#manquants[@]} -eq 0 ]; then
  exit 0
fi

[ -n "$silencieux" ] || echo "Paquets manquants : ${manquants[*]}"
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    SUDO=sudo
  else
    mapfile -t a_installer < <(manquants_parmi "${DROITS_POUR[@]}")
    echo "Installez-les d'abord en administrateur :" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${a_installer[*]}" >&2
    exit 1
  fi
else
  SUDO=
fi

export DEBIAN_FRONTEND=noninteractive
# apt's status lines (APT::Status-Fd) make the progress line; the rest goes to the journal.
progression() {
  local ligne etape pourcent affiche=
  while IFS= read -r ligne; do
    case $ligne in
      dlstatus:*) etape="téléchargement" ;;
      pmstatus:*) etape="installation" ;;
      *) printf '%s\n' "$ligne" >>"$journal"; continue ;;
    esac
    IFS=: read -r _ _ pourcent _ <<<"$ligne"
    pourcent=${pourcent%%.*}
    if [ -z "$silencieux" ] && [ "$etape $pourcent" != "$affiche" ]; then
      affiche="$etape $pourcent"
      printf '\r  %s : %s %%   ' "$etape" "$pourcent"
    fi
  done
}
lancer_apt() {
  if [ -z "$journal" ]; then
    $SUDO apt-get "$@"
  elif ! $SUDO apt-get -o APT::Status-Fd=1 "$@" 2>&1 | progression; then
    if [ -z "$silencieux" ]; then
      printf '\n'
      echo "L'installation des paquets a échoué. Fin du journal ($journal) :" >&2
      tail -n 30 "$journal" >&2
    fi
    exit 1
  fi
}
if [ -n "$journal" ]; then
  mkdir -p "$(dirname "$journal")"
  : >"$journal"
fi
lancer_apt update -qq
# mariadb-server must not start a system-wide service: our scripts run their own server.
if [ ! -e /usr/sbin/policy-rc.d ] && [ -z "$SUDO" ] && [ ! -d /run/systemd/system ]; then
  printf '#!/bin/sh\nexit 101\n' > /usr/sbin/policy-rc.d && chmod +x /usr/sbin/policy-rc.d
  # Removed again even when the installation fails.
  trap 'rm -f /usr/sbin/policy-rc.d' EXIT
fi
# dpkg's sync before each file it renames into place takes about 15 % of a
# first installation; ext4, Debian's default, already writes a renamed file's
# data before the rename.
lancer_apt install -y -qq --no-install-recommends -o Dpkg::Options::=--force-unsafe-io "${manquants[@]}"
if [ -n "$journal" ] && [ -z "$silencieux" ]; then printf '\r  paquets installés.          \n'; fi
