#!/bin/sh
# prefixe_wine.sh <wine64> <wineserver> <prefix>
# The Wine prefix of the host's Windows tests, made once per build folder,
# without the Mono and Gecko set-up.
set -eu
wine=$1
serveur=$2
prefixe=$(realpath -m "$3")
if [ -f "$prefixe/.corvelle_pret" ]; then
  exit 0
fi
rm -rf "$prefixe"
mkdir -p "$prefixe"
export WINEPREFIX="$prefixe" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# No display here: the tests bring their own X server.
env -u DISPLAY "$wine" wineboot --init
# Windows not managed by a window manager: Xvfb has none to wait for.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
"$serveur" -w
touch "$prefixe/.corvelle_pret"
