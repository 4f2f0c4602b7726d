#!/bin/sh
# A won level 0 shows in --stats: the playthrough from the start-up scene, then
# `ridgeline --stats --since today` must list "LevelComplete 1" for today.
# usage: stats_after_level0_win.sh RIDGELINE DATA_DIR [embedded|server]
# With "server" the counters go to a throwaway PostgreSQL cluster (a Unix socket in DATA_DIR,
# run as `nobody` under root) started here and stopped at the end; without the server's
# binaries the test is skipped (exit 77).
set -eu
exe=$1
data=$2
store=${3:-embedded}
here=$(dirname "$0")
rm -rf "$data"
mkdir -p "$data"
if [ "$store" = server ]; then
    bin=/usr/lib/postgresql/15/bin
    if [ ! -x "$bin/initdb" ] || [ ! -x "$bin/pg_ctl" ]; then
        echo "skipped: PostgreSQL server binaries not found in $bin (install the Debian package postgresql)"
        exit 77
    fi
    cluster=$(mktemp -d /tmp/ridgeline-pg-XXXXXX)
    user=$(id -un)
    as() { sh -c "$1"; }
    if [ "$(id -u)" = 0 ]; then
        user=nobody
        chown nobody "$cluster"
        as() { runuser -u nobody -- sh -c "$1"; }
    fi
    stop() {
        as "$bin/pg_ctl -D $cluster/data -m immediate -w stop" >/dev/null 2>&1 || true
        rm -rf "$cluster"
    }
    trap stop EXIT
    as "$bin/initdb -D $cluster/data -A trust -U $user" >"$cluster/initdb.log" 2>&1
    as "$bin/pg_ctl -D $cluster/data -o \"-c listen_addresses= -k $cluster\" -l $cluster/server.log -w start" >/dev/null
    RIDGELINE_DOCDB_URL="postgresql:///postgres?host=$cluster&user=$user"
    export RIDGELINE_DOCDB_URL
fi
"$exe" --headless --scenario "$here/analytics_level0_won_counted.scenario" --data-dir "$data" --fresh-data
out=$("$exe" --stats --since today --data-dir "$data")
printf '%s\n' "$out"
today=$(LC_ALL=C date +%d-%b-%y)
if ! printf '%s\n' "$out" | grep -qx "$today LevelComplete 1 (Level 0: 1)"; then
    echo "expected the line \"$today LevelComplete 1 (Level 0: 1)\""
    exit 1
fi
