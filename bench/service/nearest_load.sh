#!/usr/bin/env bash
# Nearest-first at random positions, where no reply cache helps, side by side in one run on pinned
# cores: velmora-service against nginx serving a reply of the same size (and nginx asked by the same wrk
# script for random positions, so the script's own cost reads off the table), and against PostgreSQL with
# PostGIS answering the nearest 25 with a GiST index and prepared statements; then one-word search
# latency and the service's resident memory after a minute of mixed load (all of it, and the anonymous
# part: file pages read through a memory map are the system's file cache, counted in VmRSS too). Every
# size of catalogue is measured the same way, so the growth from the smallest to the largest reads off
# the table; and the p99's growth from the smallest size to the largest once more with the sizes
# taking turns, so that the ratio is not the machine's load moving between the two (every size served at
# once, each measured alone, `--rounds` times, the median of each). `--service` given more than once
# measures each build in turn at every step, so two builds compare within the same minutes;
# `--service-data DIR` after one gives that build its own copy of the catalogues (a build that migrates
# the schema cannot share the files with one that does not).
#   bench-service-nearest [--companies "10000 1000000"] [--duration SECONDS] [--mixed SECONDS]
#                         [--rounds N] [--data DIR] [--service BINARY [--service-data DIR]]...
set -euo pipefail

SERVICES=()
SERVICE_DATA=()
RANDOM_POSITION="@CMAKE_CURRENT_SOURCE_DIR@/random_position.lua"
SIZES="10000 1000000"
DURATION=10
MIXED=60
ROUNDS=3
DATA="@CMAKE_BINARY_DIR@/bench-data"
own_option() {
    case "$1" in
        --mixed) MIXED="$2" ;;
        --rounds) ROUNDS="$2" ;;
        --service) SERVICES+=("$2"); SERVICE_DATA+=("") ;;
        --service-data) SERVICE_DATA[$(( ${#SERVICE_DATA[@]} - 1 ))]="$2" ;;
        *) return 1 ;;
    esac
}
source "@CMAKE_CURRENT_SOURCE_DIR@/load_common.sh"
parse_size_options "$@"
[ ${#SERVICES[@]} -gt 0 ] || { SERVICES=("@CMAKE_RUNTIME_OUTPUT_DIRECTORY@/velmora-service"); SERVICE_DATA=(""); }
PG_BIN=/usr/lib/postgresql/15/bin
install_tools "wrk:wrk" "nginx:nginx-light" "sqlite3:sqlite3" "$PG_BIN/pgbench:postgresql-15" \
    "/usr/share/postgresql/15/extension/postgis.control:postgresql-15-postgis-3"
ulimit -n 65536 2>/dev/null || ulimit -n "$(ulimit -Hn)"

split_cores
CONNS=64
WRK_THREADS=$(( (CORES - HALF) < 4 ? (CORES - HALF > 0 ? CORES - HALF : 1) : 4 ))

WORK=$(mktemp -d)
chmod 755 "$WORK"
PIDS=()
cleanup() {
    local p
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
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

# One label per build: its position in the list, and the binary's name.
label() { echo "$(( $1 + 1 )):$(basename "${SERVICES[$1]}")"; }
# VmRSS counts a file page once for every map that holds it (each SQLite connection maps the file on its
# own); the proportional figure counts it once.
memory() { # PID: VmRSS, RssAnon and Pss in MiB
    local pss
    pss=$(awk '/^Pss:/ {print int($2 / 1024)}' "/proc/$1/smaps_rollup")
    awk -v pss="$pss" '/^VmRSS/ {r = int($2 / 1024)} /^RssAnon/ {a = int($2 / 1024)} /^Threads/ {t = $2}
         END {printf "VmRSS %d MiB, anonymous %d MiB, proportional (Pss) %d MiB (%d threads)", r, a, pss, t}' \
        "/proc/$1/status"
}

# Starts build I serving the catalogue of COMPANIES (the build's own copy when it has a folder of its
# own) in the background, its output in WORK/NAME.out: service_start I COMPANIES NAME; $! is its PID.
service_start() {
    local db="$DATA/catalogue-$2.sqlite" own="$DATA/catalogue-$2.sqlite"
    [ -n "${SERVICE_DATA[$1]}" ] && own="${SERVICE_DATA[$1]}/catalogue-$2.sqlite"
    [ -f "$own" ] || { mkdir -p "${SERVICE_DATA[$1]}"; cp "$db" "$own"; }
    taskset -c "$SERVER_CPUS" "${SERVICES[$1]}" serve --listen 127.0.0.1:0 --db "$own" >"$WORK/$3.out" \
        2>"$WORK/$3.err" &
    PIDS+=($!)
}
# The address of the service started as NAME, once it listens: service_base NAME
service_base() {
    local out="$WORK/$1.out" port
    for _ in $(seq 1200); do [ -s "$out" ] && break; sleep 0.1; done
    port=$(sed -n 's/^listening on http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$out")
    [ -n "$port" ] || { cat "$WORK/$1.err" >&2; return 1; }
    echo "http://127.0.0.1:$port"
}
# wrk's p99 (795.00us, 1.13ms, 1.02s) in milliseconds.
in_ms() { awk '{v = $1; u = v; sub(/^[0-9.]+/, "", u); sub(/[a-z]+$/, "", v);
                printf "%.3f", u == "us" ? v / 1000 : (u == "s" ? v * 1000 : v)}'; }
median() { python3 -c 'import statistics, sys; print(f"{statistics.median(map(float, sys.argv[1:])):.3f}")' "$@"; }

echo "random positions over the country, showCount=25; servers pinned to CPUs $SERVER_CPUS, load to $LOAD_CPUS"
echo "(wrk -t$WRK_THREADS -c$CONNS -d${DURATION}s; pgbench -c$CONNS -j$WRK_THREADS -M prepared); load average $(load_average)"
for i in "${!SERVICES[@]}"; do echo "build $(label "$i"): ${SERVICES[$i]}"; done
printf '%-10s %-7s %-22s %10s %9s %10s %8s %10s %8s\n' companies square build service p99 nginx ratio postgis ratio
for companies in $SIZES; do
    db="$DATA/catalogue-$companies.sqlite"
    seed_catalogue "${SERVICES[0]}" "$db" "$companies"
    # Every build serves the same file at once (they only read it); each is measured alone.
    bases=()
    pids=()
    for i in "${!SERVICES[@]}"; do
        service_start "$i" "$companies" "service$i"
        pids+=($!)
    done
    for i in "${!SERVICES[@]}"; do
        base=$(service_base "service$i") || exit 1
        bases+=("$base")
    done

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
        curl -fsS "${bases[0]}/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25&square=$sq" \
            -o "$WORK/www/sq$sq.json"
        n=$($LOAD wrk -t"$WRK_THREADS" -c"$CONNS" -d"${DURATION}s" "http://127.0.0.1:$NGINX_PORT/sq$sq.json" | rps)
        # The yardstick's own cost of the script: nginx asked the random positions the services are asked.
        scripted=$($LOAD wrk -t"$WRK_THREADS" -c"$CONNS" -d"${DURATION}s" -s "$RANDOM_POSITION" \
                       "http://127.0.0.1:$NGINX_PORT" -- "$sq" | rps)
        printf '%-10s %-7s %-22s %10s %9s %10s %8s\n' "$companies" "$sq" "nginx, same script" "$scripted" "-" \
            "$n" "$(ratio "$scripted" "$n")"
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
        for i in "${!SERVICES[@]}"; do
            # Warm the caches of every worker first.
            $LOAD wrk -t"$WRK_THREADS" -c"$CONNS" -d3s -s "$RANDOM_POSITION" "${bases[$i]}" -- "$sq" >/dev/null
            s_out=$($LOAD wrk -t"$WRK_THREADS" -c"$CONNS" -d"${DURATION}s" --latency -s "$RANDOM_POSITION" "${bases[$i]}" -- "$sq")
            s=$(echo "$s_out" | rps)
            printf '%-10s %-7s %-22s %10s %9s %10s %8s %10s %8s\n' "$companies" "$sq" "$(label "$i")" "$s" \
                "$(echo "$s_out" | p99)" "$n" "$(ratio "$s" "$n")" "$pg" "$(ratio "$s" "$pg")"
        done
    done

    matches=$(sqlite3 "$db" "SELECT count(*) FROM company_fts WHERE company_fts MATCH '\"pekarna\"*'")
    for i in "${!SERVICES[@]}"; do
        search="${bases[$i]}/search.2.0.5.php?fulltext=pekarna&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=2000&prace=false"
        $LOAD wrk -t4 -c16 -d3s "$search" >/dev/null
        out=$($LOAD wrk -t4 -c16 -d"${DURATION}s" --latency "$search")
        echo "  $companies $(label "$i"): one-word search ($matches matches) at 16 connections: p99 $(echo "$out" | p99), $(echo "$out" | rps) req/s"
    done

    # A minute of mixed load on each build: random positions at both squares and the search, then the memory.
    for i in "${!SERVICES[@]}"; do
        search="${bases[$i]}/search.2.0.5.php?fulltext=pekarna&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=2000&prace=false"
        $LOAD wrk -t2 -c24 -d"${MIXED}s" -s "$RANDOM_POSITION" "${bases[$i]}" -- 10 >/dev/null &
        a=$!
        $LOAD wrk -t1 -c24 -d"${MIXED}s" -s "$RANDOM_POSITION" "${bases[$i]}" -- 150 >/dev/null &
        b=$!
        $LOAD wrk -t1 -c8 -d"${MIXED}s" "$search" >/dev/null &
        c=$!
        wait $a $b $c
        echo "  $companies $(label "$i"): after ${MIXED} s of mixed load: $(memory "${pids[$i]}")"
    done
    for p in "${pids[@]}"; do kill "$p"; wait "$p" 2>/dev/null || true; done
    PIDS=()
done

# The p99's growth once more with the sizes taking turns: every size served at once by each build, each
# measured alone, round after round, so a change in the machine's load falls on all of them alike.
read -r -a sizes <<<"$(tr ' ' '\n' <<<"$SIZES" | sort -n | tr '\n' ' ')"
[ ${#sizes[@]} -gt 1 ] || exit 0
smallest=${sizes[0]}
largest=${sizes[${#sizes[@]} - 1]}
echo "p99 with the sizes in turn: $ROUNDS rounds of ${DURATION} s at each; load average $(load_average)"
printf '%-10s %-7s %-22s %-34s %9s %8s\n' companies square build "p99 of each round (ms)" median growth
for i in "${!SERVICES[@]}"; do
    declare -A grown=()
    for companies in "${sizes[@]}"; do service_start "$i" "$companies" "grow$companies"; done
    for companies in "${sizes[@]}"; do grown[$companies]=$(service_base "grow$companies") || exit 1; done
    for sq in 10 150; do
        declare -A rounds=()
        for companies in "${sizes[@]}"; do
            $LOAD wrk -t"$WRK_THREADS" -c"$CONNS" -d3s -s "$RANDOM_POSITION" "${grown[$companies]}" -- "$sq" >/dev/null
        done
        for _ in $(seq "$ROUNDS"); do
            for companies in "${sizes[@]}"; do
                p=$($LOAD wrk -t"$WRK_THREADS" -c"$CONNS" -d"${DURATION}s" --latency -s "$RANDOM_POSITION" \
                        "${grown[$companies]}" -- "$sq" | p99 | in_ms)
                rounds[$companies]+=" $p"
            done
        done
        for companies in "${sizes[@]}"; do
            # shellcheck disable=SC2086 # the rounds' figures are separate arguments
            m=$(median ${rounds[$companies]})
            [ "$companies" = "$smallest" ] && first=$m
            g="-"
            [ "$companies" = "$largest" ] && g=$(ratio "$m" "$first")
            printf '%-10s %-7s %-22s %-34s %9s %8s\n' "$companies" "$sq" "$(label "$i")" "${rounds[$companies]# }" "$m" "$g"
        done
    done
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null || true; done
    PIDS=()
done
