#!/usr/bin/env bash
# A private PostgreSQL server for one test run: initdb into a temporary folder owned
# by an unprivileged user, listening only on a socket in that folder.
#   source scripts/pg-test-server.sh   starts it, exports DORVANA_TEST_PG*, and stops it on exit
set -euo pipefail

pg_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
pg_dir=$(mktemp -d /tmp/dorvana-pg.XXXXXX)
pg_port=5433
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres: "$pg_dir"
  as_owner=(runuser -u postgres --)
fi

stop_pg_test_server() {
  "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$pg_dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$pg_dir"
}
trap stop_pg_test_server EXIT

"${as_owner[@]}" "$pg_bin/initdb" -D "$pg_dir/data" -U dorvana -A trust -E UTF8 --locale=C.UTF-8 >"$pg_dir/initdb.log"
# One role must give a password, so that the tests can try a wrong and a right one.
hba="$pg_dir/data/pg_hba.conf"
{ echo "local all kasir_uji scram-sha-256"; cat "$hba"; } >"$hba.new"
mv "$hba.new" "$hba"
[ ${#as_owner[@]} -eq 0 ] || chown postgres: "$hba"
"${as_owner[@]}" "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w \
  -o "-k $pg_dir -p $pg_port -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
  start >/dev/null

"${as_owner[@]}" "$pg_bin/psql" -q -h "$pg_dir" -p "$pg_port" -U dorvana -d postgres \
  -c "CREATE ROLE kasir_uji LOGIN PASSWORD 'benar-123'" >/dev/null

export DORVANA_TEST_PGHOST="$pg_dir"
export DORVANA_TEST_PGPORT="$pg_port"
export DORVANA_TEST_PGUSER=dorvana
