#!/bin/sh
# The Hall of Fame server's load run, on SQLite and on a throw-away
# PostgreSQL cluster: 1,000 genuine contest games sent by 8 clients over
# loopback (bench/hof/hof_load.cpp). Build first (scripts/build).
#   bench/hof_load.sh [BUILD_DIR] [COUNT] [CLIENTS]
set -eu
cd "$(dirname "$0")/.."
build="${1:-build}"
count="${2:-1000}"
clients="${3:-8}"
"$build/server/vellmark_hof_load" --count "$count" --clients "$clients"
tests/server/with_postgres.sh "$build/server/vellmark_hof_load" --count "$count" --clients "$clients"
