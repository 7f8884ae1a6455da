#!/usr/bin/env bash
# Fails when a file the configure step of <build folder> read (CMake package
# files, libraries and programs it found) comes from a Debian package that
# installer-dependances.sh neither names nor pulls in through Depends or
# Pre-Depends (Recommends are not installed there). Exits 77 without dpkg.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: verifier-dependances.sh <dossier de construction>}" && pwd)
command -v dpkg-query >/dev/null 2>&1 || { echo "dpkg absent : vérification sautée"; exit 77; }
[ -f "$build/build.ninja" ] || { echo "$build n'est pas configuré avec Ninja : vérification sautée"; exit 77; }

# Files read by the configure step: what build.ninja re-runs CMake for, and
# every FILEPATH the cache found, less libraries found but never linked (GLU
# and EGL, probed by FindOpenGL).
lus=$(
  {
    sed -n 's/^build build\.ninja: RERUN_CMAKE[^|]*| //p' "$build/build.ninja" | tr ' ' '\n'
    sed -n 's/^[A-Za-z0-9_.+-]*:FILEPATH=\(\/.*\)$/\1/p' "$build/CMakeCache.txt" | while read -r f; do
      case "$f" in *.so | *.a) grep -qF -- "$f" "$build/build.ninja" || continue ;; esac
      echo "$f"
    done
  } | while read -r f; do
    case "$f" in "$racine"/* | "$build"/* | "") continue ;; esac
    if [ -e "$f" ]; then echo "$f"; fi
  done | sort -u
)
[ -n "$lus" ] || { echo "Aucun fichier lu par la configuration de $build" >&2; exit 1; }

# Packages the script installs, with everything they depend on.
mapfile -t nommes < <("$racine/scripts/installer-dependances.sh" --liste)
couverts=$(
  dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Depends}, ${Pre-Depends}\t${Provides}\n' \
    | awk -F '\t' -v nommes="${nommes[*]}" '
      function nom(x) { gsub(/\(.*\)|:[a-z0-9]+|[ \t]/, "", x); return x }
      $1 ~ /^ii/ {
        installe[$2] = 1; deps[$2] = $3
        n = split($4, p, ",")
        for (i = 1; i <= n; i++) if (nom(p[i]) != "") fournis[nom(p[i])] = fournis[nom(p[i])] " " $2
      }
      END {
        n = split(nommes, file, " ")
        for (i = 1; i <= n; i++) vu[file[i]] = 1
        while (n > 0) {
          q = file[n--]
          cibles = (q in installe) ? q : ""
          cibles = cibles fournis[q]
          m = split(cibles, c, " ")
          for (j = 1; j <= m; j++) {
            if (c[j] in fait) continue
            fait[c[j]] = 1; print c[j]
            k = split(deps[c[j]], d, /[,|]/)
            for (l = 1; l <= k; l++) {
              x = nom(d[l])
              if (x != "" && !(x in vu)) { vu[x] = 1; file[++n] = x }
            }
          }
        }
      }' | sort -u
)

# Owner of each file (one dpkg query for all), matched against that set. A
# file no package names is looked for under its /usr-less name (merged /usr),
# then through its links (alternatives such as /usr/bin/c++).
noms() { echo "$1"; echo "${1#/usr}"; local r; r=$(readlink -f "$1"); echo "$r"; echo "${r#/usr}"; }
candidats=$(while IFS= read -r f; do noms "$f"; done <<<"$lus" | sort -u)
proprietaires=$(xargs -d '\n' dpkg-query -S <<<"$candidats" 2>/dev/null | grep -v '^diversion by' || true)
proprietaire() {
  local n
  while IFS= read -r n; do
    awk -v f="$n" '{ i = index($0, ": /"); if (substr($0, i + 2) == f) print substr($0, 1, i - 1) }' <<<"$proprietaires" \
      | tr ',' '\n' | sed 's/^ *//; s/:.*//' | sort -u | grep . && return
  done < <(noms "$1")
  return 0
}
fautes=0
while IFS= read -r f; do
  paquets=$(proprietaire "$f")
  if [ -z "$paquets" ]; then
    echo "Hors paquet Debian : $f" >&2
    fautes=1
  elif ! grep -qxF -f <(printf '%s\n' "$paquets") <<<"$couverts"; then
    echo "Paquet absent de scripts/installer-dependances.sh : $(echo $paquets) (pour $f)" >&2
    fautes=1
  fi
done <<<"$lus"
[ "$fautes" = 0 ] && echo "$(wc -l <<<"$lus") fichiers lus par la configuration, tous couverts par scripts/installer-dependances.sh."
exit "$fautes"
