#!/usr/bin/env bash
# Builds with a sanitizer in a folder of its own and runs the tests there:
#   tests-sanitiseur.sh address   every test, AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/)
#   tests-sanitiseur.sh thread    the tests labelled "concurrence", ThreadSanitizer (build-tsan/)
# Extra arguments go to ctest. The folder is removed afterwards unless
# CORVELLE_GARDER_BUILD=1.
set -euo pipefail
racine=$(cd "$(dirname "$0")/.." && pwd)
genre=${1:?address ou thread}
shift
case "$genre" in
  address) build=${CORVELLE_BUILD:-$racine/build-asan}; selection=(-E '^test_host_windows') ;;
  thread) build=${CORVELLE_BUILD:-$racine/build-tsan}; selection=(-L concurrence) ;;
  *) echo "tests-sanitiseur.sh : address ou thread, pas « $genre »" >&2; exit 2 ;;
esac
if [ "${CORVELLE_GARDER_BUILD:-0}" != 1 ]; then
  trap '"$racine/scripts/serveur-mariadb.sh" arreter "$build/tests/mariadb" >/dev/null 2>&1 || true; rm -rf "$build"' EXIT
fi
supp="$racine/scripts/sanitiseurs"
# Also for the programs the build runs (icon, schema).
# Leaks are not checked yet: Qt's own and some of ours are still reported.
export ASAN_OPTIONS="detect_leaks=0:check_initialization_order=1:suppressions=$supp/asan.supp"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp"
export TSAN_OPTIONS="suppressions=$supp/tsan.supp:second_deadlock_stack=1:print_suppressions=0"
"$racine/scripts/installer-dependances.sh"
if [ ! -f "$build/build.ninja" ]; then
  # Neither the benchmarks nor the host's Windows cross-build: no test runs them here.
  cmake -S "$racine" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVELLE_SANITIZER="$genre" \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCORVELLE_WINDOWS_CROISE=OFF
fi
# Only the programs of the tests that run (and the assets they read).
cibles=()
if [ "$genre" = thread ]; then
  # A test may run another test's program (the first-day walk under Xvfb): only names that are targets.
  mapfile -t programmes < <(ninja -C "$build" -t targets all | sed -n 's/^\(test_[A-Za-z0-9_]*\): .*/\1/p' | sort -u)
  # And the cluster suite's own programs, which are not all labelled (its races are: they start threads).
  mapfile -t cibles < <({ ctest --test-dir "$build" -N "${selection[@]}" | sed -n 's/^ *Test *#[0-9]*: \(test_[A-Za-z0-9_]*\)$/\1/p'
      sed -n -e 's/^"\$build\/tests\/\(test_[A-Za-z0-9_]*\)".*/\1/p' -e 's/^  "\(test_[A-Za-z0-9_]*\) .*/\1/p' \
        "$racine/scripts/tests-galera.sh"; } \
    | sort -u | comm -12 - <(printf '%s\n' "${programmes[@]}"))
  cibles=(--target assets_data "${cibles[@]}")
fi
cmake --build "$build" -j "${CORVELLE_JOBS:-8}" "${cibles[@]}"
cd "$build"
"$racine/scripts/serveur-mariadb.sh" arreter "$build/tests/mariadb" >/dev/null 2>&1 || true
rm -rf "$build/tests/mariadb"
ctest --output-on-failure -j "${CORVELLE_TESTS_JOBS:-$(nproc)}" "${selection[@]}" "$@"
