#!/bin/sh
# Runs a command with a throw-away PostgreSQL cluster: initdb in a temporary
# folder, the server listening on a Unix socket in that folder only (no TCP),
# the databases hof_main, hof_limited, hof_race and hof_bench, then the command with
#   VELLMARK_HOF_TEST_PG_HOST (the socket's folder), VELLMARK_HOF_TEST_PG_PORT,
#   VELLMARK_HOF_TEST_PG_DATABASE=hof, VELLMARK_HOF_TEST_PG_USER=hof
# set; the cluster is stopped and removed at the end, whatever the outcome.
# PostgreSQL refuses to run as root: run as root, the cluster belongs to the
# user "nobody". PGBIN names the server's programs (default: Debian's 15).
#
#   tests/server/with_postgres.sh build/gui/gui_online_hof_test
set -eu
PGBIN="${PGBIN:-/usr/lib/postgresql/15/bin}"
[ -x "$PGBIN/initdb" ] || { echo "with_postgres.sh: no PostgreSQL server in $PGBIN (Debian package postgresql)"; exit 2; }
[ "$#" -gt 0 ] || { echo "usage: with_postgres.sh COMMAND [ARGUMENTS...]"; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vellmark-pg.XXXXXX")
as_owner=""
if [ "$(id -u)" = 0 ]; then
  chown nobody "$work"
  as_owner="runuser -u nobody --"
fi
# A port number of its own, so that clusters of parallel runs do not meet.
port=$((20000 + $$ % 20000))

stop() {
  $as_owner "$PGBIN/pg_ctl" -D "$work/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop EXIT INT TERM

$as_owner "$PGBIN/initdb" -D "$work/data" -U hof --auth=trust -E UTF8 --no-locale >"$work/initdb.log" 2>&1 ||
  { cat "$work/initdb.log"; exit 1; }
$as_owner "$PGBIN/pg_ctl" -D "$work/data" -l "$work/server.log" -w -t 60 \
  -o "-c listen_addresses='' -k $work -p $port -c fsync=off" start >/dev/null ||
  { cat "$work/server.log"; exit 1; }
for db in hof_main hof_limited hof_bench hof_race; do
  "$PGBIN/createdb" -h "$work" -p "$port" -U hof "$db"
done

export VELLMARK_HOF_TEST_PG_HOST="$work" VELLMARK_HOF_TEST_PG_PORT="$port" \
       VELLMARK_HOF_TEST_PG_DATABASE=hof VELLMARK_HOF_TEST_PG_USER=hof
status=0
"$@" || status=$?
exit "$status"
