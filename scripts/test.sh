#!/usr/bin/env bash
# Builds the program and runs every test, offscreen: once on SQLite, then once more
# on a private PostgreSQL server that this script starts and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen

echo "== Tests on SQLite"
ctest --test-dir build --output-on-failure -j2

echo "== Tests on PostgreSQL"
source scripts/pg-test-server.sh
DORVANA_TEST_BACKEND=QPSQL ctest --test-dir build --output-on-failure -j2
