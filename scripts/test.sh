#!/usr/bin/env bash
# Builds the program and runs every test, offscreen: on SQLite, then on a private
# PostgreSQL server that this script starts and stops. Then the same suite once more,
# built with AddressSanitizer and UndefinedBehaviorSanitizer, on both backends; any
# report of theirs fails the test. Every run goes on when an earlier one failed, and
# the end says how each went. DORVANA_SKIP_SANITIZERS=1 leaves the sanitized runs out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen

results=()
failed=0

# run_suite LABEL BUILD-FOLDER: the tests of one build, on SQLite and on PostgreSQL.
run_suite() {
  local label=$1 folder=$2
  echo "== $label: tests on SQLite"
  if ctest --test-dir "$folder" --output-on-failure -j2; then
    results+=("$label on SQLite: passed")
  else
    results+=("$label on SQLite: FAILED")
    failed=1
  fi
  echo "== $label: tests on PostgreSQL"
  # A subshell, so that the server stops when it ends.
  if (source scripts/pg-test-server.sh && DORVANA_TEST_BACKEND=QPSQL ctest --test-dir "$folder" --output-on-failure -j2); then
    results+=("$label on PostgreSQL: passed")
  else
    results+=("$label on PostgreSQL: FAILED")
    failed=1
  fi
}

run_suite "Program" build

if [ "${DORVANA_SKIP_SANITIZERS:-0}" != 1 ]; then
  echo "== Building with AddressSanitizer and UndefinedBehaviorSanitizer"
  # Warnings are already held by the first build; optimisers warn differently here.
  sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  cmake -S . -B build-sanitized -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" \
    -DDORVANA_BUILD_TOOLS=OFF -DDORVANA_WARNINGS_AS_ERRORS=OFF >/dev/null
  if cmake --build build-sanitized -j2; then
    # Leaks are not checked: Qt keeps some of its allocations until the process ends.
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:halt_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    run_suite "Sanitized" build-sanitized
  else
    results+=("Sanitized build: FAILED")
    failed=1
  fi
fi

echo "== Results"
printf '%s\n' "${results[@]}"
exit $failed
