#!/usr/bin/env bash
# A private PostgreSQL 15 cluster for the service tests: start DIR SERVICE_BINARY | stop DIR, and for a
# benchmark's copies kept between runs resume DIR | pause DIR.
# start: initdb in DIR (as the postgres user when run as root), a free loopback port, PostGIS and
# unaccent in a template database at the service's schema; DIR/port names the port. stop: the cluster
# goes and DIR with it. resume: the cluster already in DIR runs again, on a free port; pause: it stops,
# its files kept. VELMORA_PG_OPTIONS adds server settings (a benchmark's larger buffers).
set -euo pipefail
PG_BIN=/usr/lib/postgresql/15/bin
command=$1
dir=$2

as_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }

# halt MODE: the cluster's server stops (immediate: at once, as a crash would; fast: cleanly).
halt() { [ -f "$dir/data/postmaster.pid" ] && as_pg "$PG_BIN/pg_ctl" -D "$dir/data" -m "$1" stop >/dev/null 2>&1 || true; }

# A free port: the kernel picks one, the cluster takes it a moment later (retried if someone was faster).
# Loopback TCP only, no Unix socket: a socket's path may not pass 107 bytes, and DIR lies as deep as the
# clone does.
run() {
    for attempt in 1 2 3 4 5; do
        port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
        if as_pg "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/data/log" -w -t 60 \
            -o "-p $port -c unix_socket_directories='' -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=1000 -c shared_buffers=64MB ${VELMORA_PG_OPTIONS:-}" \
            start >/dev/null; then
            return 0
        fi
    done
    cat "$dir/data/log" >&2
    exit 1
}

case "$command" in
    stop) halt immediate; rm -rf "$dir"; exit 0 ;;
    pause) halt fast; exit 0 ;;
    resume) halt fast; run; echo "$port" >"$dir/port"; exit 0 ;;
esac

service=$3
halt immediate
rm -rf "$dir"
mkdir -p "$dir/data"
[ "$(id -u)" -eq 0 ] && chown -R postgres "$dir"
as_pg "$PG_BIN/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 >/dev/null
run

psql_() { psql -q -X -h 127.0.0.1 -p "$port" -U postgres -v ON_ERROR_STOP=1 "$@"; }
psql_ -d postgres -c "CREATE DATABASE velmora_template"
"$service" migrate --db "postgresql://postgres@127.0.0.1:$port/velmora_template" >/dev/null
# What the tests' own SQL says in SQLite's words, for looking at the rows from beside the service.
psql_ -d velmora_template <<'SQL'
CREATE FUNCTION group_concat_step(acc text, v text, sep text) RETURNS text LANGUAGE sql IMMUTABLE
    AS $$ SELECT CASE WHEN v IS NULL THEN acc WHEN acc IS NULL THEN v ELSE acc || sep || v END $$;
CREATE FUNCTION group_concat_step(acc text, v text) RETURNS text LANGUAGE sql IMMUTABLE
    AS $$ SELECT group_concat_step(acc, v, ',') $$;
CREATE AGGREGATE group_concat(text, text) (SFUNC = group_concat_step, STYPE = text);
CREATE AGGREGATE group_concat(text) (SFUNC = group_concat_step, STYPE = text);
CREATE FUNCTION ifnull(text, text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT COALESCE($1, $2) $$;
SQL
echo "$port" >"$dir/port"
