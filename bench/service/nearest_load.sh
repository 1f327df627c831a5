#!/usr/bin/env bash
# Nearest-first at random positions, where no reply cache helps, side by side in one run on pinned
# cores: velmora-service against nginx serving a reply of the same size, and against PostgreSQL with
# PostGIS answering the nearest 25 with a GiST index and prepared statements; then one-word search
# latency and the service's resident memory after a minute of mixed load. Every size of catalogue is
# measured the same way, so the growth from the smallest to the largest reads off the table.
#   bench-service-nearest [--companies "10000 1000000"] [--duration SECONDS] [--mixed SECONDS]
#                         [--data DIR] [--service BINARY]
set -euo pipefail

SERVICE="@CMAKE_RUNTIME_OUTPUT_DIRECTORY@/velmora-service"
RANDOM_POSITION="@CMAKE_CURRENT_SOURCE_DIR@/random_position.lua"
SIZES="10000 1000000"
DURATION=10
MIXED=60
DATA="@CMAKE_BINARY_DIR@/bench-data"
own_option() {
    case "$1" in
        --mixed) MIXED="$2" ;;
        --service) SERVICE="$2" ;;
        *) return 1 ;;
    esac
}
source "@CMAKE_CURRENT_SOURCE_DIR@/load_common.sh"
parse_size_options "$@"
PG_BIN=/usr/lib/postgresql/15/bin
install_tools "wrk:wrk" "nginx:nginx-light" "sqlite3:sqlite3" "$PG_BIN/pgbench:postgresql-15" \
    "/usr/share/postgresql/15/extension/postgis.control:postgresql-15-postgis-3"
ulimit -n 65536 2>/dev/null || ulimit -n "$(ulimit -Hn)"

split_cores
CONNS=64
WRK_THREADS=$(( (CORES - HALF) < 4 ? (CORES - HALF > 0 ? CORES - HALF : 1) : 4 ))

WORK=$(mktemp -d)
chmod 755 "$WORK"
cleanup() {
    [ -n "${SERVICE_PID:-}" ] && kill "$SERVICE_PID" 2>/dev/null && wait "$SERVICE_PID" 2>/dev/null
    [ -f "$WORK/nginx.pid" ] && kill "$(cat "$WORK/nginx.pid")" 2>/dev/null
    [ -d "$WORK/pg" ] && as_pg "$PG_BIN/pg_ctl" -D "$WORK/pg" -m immediate stop >/dev/null 2>&1
    rm -rf "$WORK"
}
trap cleanup EXIT

# nginx serves fixed files of the service's own reply sizes.
NGINX_PORT=$(free_port)
start_nginx "$WORK" "$NGINX_PORT" "$HALF" "$SERVER_CPUS"

# A private PostgreSQL cluster with PostGIS, on the servers' cores.
PG_PORT=$(free_port)
mkdir -p "$WORK/pg"
[ "$(id -u)" -eq 0 ] && chown postgres "$WORK/pg"
as_pg "$PG_BIN/initdb" -D "$WORK/pg" -A trust -U postgres >/dev/null
as_pg taskset -c "$SERVER_CPUS" "$PG_BIN/pg_ctl" -D "$WORK/pg" -l "$WORK/pg/log" -w \
    -o "-p $PG_PORT -k $WORK/pg -c listen_addresses=127.0.0.1 -c shared_buffers=256MB -c max_connections=200 -c fsync=off" \
    start >/dev/null
psql_() { psql -q -X -h 127.0.0.1 -p "$PG_PORT" -U postgres -v ON_ERROR_STOP=1 "$@"; }

echo "random positions over the country, showCount=25; servers pinned to CPUs $SERVER_CPUS, load to $LOAD_CPUS"
echo "(wrk -t$WRK_THREADS -c$CONNS -d${DURATION}s; pgbench -c$CONNS -j$WRK_THREADS -M prepared)"
printf '%-10s %-7s %10s %9s %10s %8s %10s %8s\n' companies square service p99 nginx ratio postgis ratio
for companies in $SIZES; do
    db="$DATA/catalogue-$companies.sqlite"
    seed_catalogue "$SERVICE" "$db" "$companies"
    out="$WORK/service.out"
    taskset -c "$SERVER_CPUS" "$SERVICE" serve --listen 127.0.0.1:0 --db "$db" >"$out" 2>"$WORK/service.err" &
    SERVICE_PID=$!
    for _ in $(seq 300); do [ -s "$out" ] && break; sleep 0.1; done
    port=$(sed -n 's/^listening on http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$out")
    [ -n "$port" ] || { cat "$WORK/service.err" >&2; exit 1; }
    base="http://127.0.0.1:$port"

    say "loading $companies positions into PostGIS"
    psql_ -c "DROP TABLE IF EXISTS company; CREATE EXTENSION IF NOT EXISTS postgis;
              CREATE TABLE company (id bigint PRIMARY KEY, geom geometry(Point, 4326) NOT NULL);"
    sqlite3 -csv "$db" "SELECT id, gps_lon, gps_lat FROM company WHERE visible = 1 AND gps_lat IS NOT NULL
                        AND gps_lon IS NOT NULL AND gps_lat != 0 AND gps_lon != 0" >"$WORK/positions.csv"
    psql_ <<SQL
CREATE TEMP TABLE p (id bigint, lon float8, lat float8);
\\copy p FROM '$WORK/positions.csv' WITH (FORMAT csv)
INSERT INTO company SELECT id, ST_SetSRID(ST_MakePoint(lon, lat), 4326) FROM p;
CREATE INDEX company_geom ON company USING gist (geom);
VACUUM ANALYZE company;
SQL

    for sq in 10 150; do
        curl -fsS "$base/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25&square=$sq" \
            -o "$WORK/www/sq$sq.json"
        # Warm the caches of every worker first.
        $LOAD wrk -t"$WRK_THREADS" -c"$CONNS" -d3s -s "$RANDOM_POSITION" "$base" -- "$sq" >/dev/null
        s_out=$($LOAD wrk -t"$WRK_THREADS" -c"$CONNS" -d"${DURATION}s" --latency -s "$RANDOM_POSITION" "$base" -- "$sq")
        n=$($LOAD wrk -t"$WRK_THREADS" -c"$CONNS" -d"${DURATION}s" "http://127.0.0.1:$NGINX_PORT/sq$sq.json" | rps)
        # The same question of PostGIS: the 25 nearest in the box, by the index's distance order.
        cat >"$WORK/nearest.sql" <<SQL
\\set la random(489000, 509000)
\\set lo random(124000, 186000)
SELECT id, ST_DistanceSphere(geom, ST_SetSRID(ST_MakePoint(:lo::float8 / 10000, :la::float8 / 10000), 4326)) / 1000
FROM company
WHERE geom && ST_Expand(ST_SetSRID(ST_MakePoint(:lo::float8 / 10000, :la::float8 / 10000), 4326),
                        $sq / (111.195 * cos(radians(:la::float8 / 10000))), $sq / 111.195)
ORDER BY geom <-> ST_SetSRID(ST_MakePoint(:lo::float8 / 10000, :la::float8 / 10000), 4326)
LIMIT 25;
SQL
        $LOAD "$PG_BIN/pgbench" -h 127.0.0.1 -p "$PG_PORT" -U postgres -n -M prepared -c "$CONNS" -j "$WRK_THREADS" \
            -T 3 -f "$WORK/nearest.sql" postgres >/dev/null 2>&1
        pg=$($LOAD "$PG_BIN/pgbench" -h 127.0.0.1 -p "$PG_PORT" -U postgres -n -M prepared -c "$CONNS" \
                 -j "$WRK_THREADS" -T "$DURATION" -f "$WORK/nearest.sql" postgres 2>/dev/null |
             sed -n 's/^tps = \([0-9.]*\).*/\1/p')
        s=$(echo "$s_out" | rps)
        printf '%-10s %-7s %10s %9s %10s %8s %10s %8s\n' "$companies" "$sq" "$s" "$(echo "$s_out" | p99)" \
            "$n" "$(ratio "$s" "$n")" "$pg" "$(ratio "$s" "$pg")"
    done

    search="$base/search.2.0.5.php?fulltext=pekarna&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=2000&prace=false"
    matches=$(sqlite3 "$db" "SELECT count(*) FROM company_fts WHERE company_fts MATCH '\"pekarna\"*'")
    $LOAD wrk -t4 -c16 -d3s "$search" >/dev/null
    out=$($LOAD wrk -t4 -c16 -d"${DURATION}s" --latency "$search")
    echo "  $companies: one-word search ($matches matches) at 16 connections: p99 $(echo "$out" | p99), $(echo "$out" | rps) req/s"

    # A minute of mixed load: random positions at both squares and the search, then the memory.
    $LOAD wrk -t2 -c24 -d"${MIXED}s" -s "$RANDOM_POSITION" "$base" -- 10 >/dev/null &
    a=$!
    $LOAD wrk -t1 -c24 -d"${MIXED}s" -s "$RANDOM_POSITION" "$base" -- 150 >/dev/null &
    b=$!
    $LOAD wrk -t1 -c8 -d"${MIXED}s" "$search" >/dev/null &
    c=$!
    wait $a $b $c
    rss=$(awk '/^VmRSS/ {print int($2 / 1024)}' "/proc/$SERVICE_PID/status")
    threads=$(awk '/^Threads/ {print $2}' "/proc/$SERVICE_PID/status")
    echo "  $companies: resident memory after ${MIXED} s of mixed load: $rss MiB ($threads threads)"
    kill "$SERVICE_PID"; wait "$SERVICE_PID" 2>/dev/null || true
    SERVICE_PID=
done
