#!/usr/bin/env bash
# Nearest-first at random positions, where no reply cache helps, side by side in one run on pinned
# cores: velmora-service against nginx serving a reply of the same size (and nginx asked by the same wrk
# script for random positions, so the script's own cost reads off the table), and against PostgreSQL with
# PostGIS answering the nearest 25 with a GiST index and prepared statements, every field of the reply
# with each row. The load generator gets a thread for each of its cores, and every row says what it and
# the server cost in CPU (from /proc, over the middle of the run): the CPU of one request for each server,
# and a warning when the load generator's busiest thread or its cores were nearly full, for then the
# load generator, not the server, was the limit. Then one-word search
# latency and the service's resident memory after a minute of mixed load (all of it, and the anonymous
# part: file pages read through a memory map are the system's file cache, counted in VmRSS too). Every
# size of catalogue is measured the same way, so the growth from the smallest to the largest reads off
# the table; and the p99's growth from the smallest size to the largest once more with the sizes
# taking turns, so that the ratio is not the machine's load moving between the two (every size served at
# once, each measured alone, `--rounds` times, the median of each); and last the p99 of each build on a
# busy machine: a busy loop on each of the servers' cores, the builds taking turns round after round
# (`--hog-rounds`, 0 for none), each round also without the loops. `--service` given more than once
# measures each build in turn at every step, so two builds compare within the same minutes;
# `--service-data DIR` after one gives that build its own copy of the catalogues (a build that migrates
# the schema cannot share the files with one that does not).
#   bench-service-nearest [--companies "10000 1000000"] [--duration SECONDS] [--mixed SECONDS]
#                         [--rounds N] [--hog-rounds N] [--data DIR] [--service BINARY [--service-data DIR]]...
set -euo pipefail

SERVICES=()
SERVICE_DATA=()
RANDOM_POSITION="@CMAKE_CURRENT_SOURCE_DIR@/random_position.lua"
CPU_USE="@CMAKE_CURRENT_SOURCE_DIR@/cpu_use.py"
SIZES="10000 1000000"
DURATION=10
MIXED=60
ROUNDS=3
HOG_ROUNDS=3
DATA="@CMAKE_BINARY_DIR@/bench-data"
own_option() {
    case "$1" in
        --mixed) MIXED="$2" ;;
        --rounds) ROUNDS="$2" ;;
        --hog-rounds) HOG_ROUNDS="$2" ;;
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
# A thread for each core of the load's: with fewer, wrk itself was the limit (4 threads were 4 full cores
# at 544 000 requests a second, so nginx looked slower than it is).
WRK_THREADS=$(( CORES - HALF > 0 ? CORES - HALF : 1 ))

WORK=$(mktemp -d)
chmod 755 "$WORK"
PIDS=()
HOGS=()
cleanup() {
    local p
    for p in "${HOGS[@]}" "${PIDS[@]}"; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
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

# Runs a load command while its CPU and that of the servers SERVER_PIDS (each with its children) are
# sampled over the middle of the run: measured "SERVER_PIDS" COMMAND...; prints the command's output,
# and leaves in WORK/cpu the servers' cores, the load's cores, its working threads and its busiest
# thread's share of a core (cpu_use.py).
measured() {
    local servers=$1
    shift
    "$@" >"$WORK/load.out" 2>&1 &
    local load=$!
    # shellcheck disable=SC2086 # one argument per server
    python3 "$CPU_USE" --after 1 --for "$(( DURATION > 3 ? DURATION - 2 : 1 ))" --load "$load" $servers >"$WORK/cpu"
    wait "$load"
    cat "$WORK/load.out"
}
# From the last measured run at RATE requests a second: the servers' CPU microseconds a request, and the
# load generator's cores in use ("5.1/8", "!" when it may have been the limit).
cpu_per_request() { awk -v rate="$1" '{printf "%.1f", (rate > 0 ? $1 * 1e6 / rate : 0)}' "$WORK/cpu"; }
load_use() {
    awk '{mark = ($4 >= 0.95 || $2 >= 0.9 * $3) ? "!" : ""; printf "%.1f/%d%s", $2, $3, mark}' "$WORK/cpu"
    if awk '{exit !($4 >= 0.95 || $2 >= 0.9 * $3)}' "$WORK/cpu"; then
        awk '{printf "warning: the load generator may have been the limit: its busiest thread %.0f %% of a core, %.1f of its %d threads busy\n", $4 * 100, $2, $3}' \
            "$WORK/cpu" >&2
    fi
}
nginx_pid() { cat "$WORK/nginx.pid"; }
postgres_pid() { head -1 "$WORK/pg/postmaster.pid"; }

echo "random positions over the country, showCount=25; servers pinned to CPUs $SERVER_CPUS, load to $LOAD_CPUS"
echo "(wrk -t$WRK_THREADS -c$CONNS -d${DURATION}s; pgbench -c$CONNS -j$WRK_THREADS -M prepared); load average $(load_average)"
for i in "${!SERVICES[@]}"; do echo "build $(label "$i"): ${SERVICES[$i]}"; done
echo "(cpu_us: the server's CPU microseconds a request; load: the load generator's busy cores of its threads, \"!\" where it may have been the limit)"
# One row per server: its requests a second, p99, CPU a request and the load's use, and its ratio to nginx
# serving the fixed file (and for a build to PostGIS).
row() { printf '%-10s %-7s %-22s %10s %9s %9s %9s %8s %8s\n' "$@"; }
row companies square server req/s p99 cpu_us load nginx postgis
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
    # Every field of the reply beside the position, so PostGIS reads and sends what the service writes.
    fields="id, ico, nazev, kategorie, category_id, telefon, email, www, nabidka_text, nabidka_url, info,
            url_img, gps_lat, gps_lon, ulice, mesto, psc, prace, visible, premium_end, offer_date, rating,
            twitter, facebook, insta, ratings_count"
    psql_ -c "DROP TABLE IF EXISTS company; CREATE EXTENSION IF NOT EXISTS postgis;
              CREATE TABLE company (id bigint PRIMARY KEY, ico text, nazev text, kategorie text,
                  category_id bigint, telefon text, email text, www text, nabidka_text text, nabidka_url text,
                  info text, url_img text, gps_lat float8, gps_lon float8, ulice text, mesto text, psc text,
                  prace int, visible int, premium_end text, offer_date text, rating float8, twitter text,
                  facebook text, insta text, ratings_count int, geom geometry(Point, 4326) NOT NULL);"
    sqlite3 -csv "$db" "SELECT c.id, c.ico, c.nazev, IFNULL(k.nazev, ''), c.category_id, c.telefon, c.email,
                        c.www, c.nabidka_text, c.nabidka_url, c.info, c.url_img, c.gps_lat, c.gps_lon, c.ulice,
                        c.mesto, c.psc, c.prace, c.visible, c.premium_end, c.offer_date, c.rating, c.twitter,
                        c.facebook, c.insta, c.ratings_count
                        FROM company c LEFT JOIN category k ON k.id = c.category_id
                        WHERE c.visible = 1 AND c.gps_lat IS NOT NULL AND c.gps_lon IS NOT NULL
                        AND c.gps_lat != 0 AND c.gps_lon != 0" >"$WORK/positions.csv"
    psql_ <<SQL
CREATE TEMP TABLE p AS SELECT $fields FROM company WITH NO DATA;
\\copy p FROM '$WORK/positions.csv' WITH (FORMAT csv)
INSERT INTO company SELECT $fields, ST_SetSRID(ST_MakePoint(gps_lon, gps_lat), 4326) FROM p;
CREATE INDEX company_geom ON company USING gist (geom);
VACUUM ANALYZE company;
SQL

    for sq in 10 150; do
        curl -fsS "${bases[0]}/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25&square=$sq" \
            -o "$WORK/www/sq$sq.json"
        n_out=$(measured "$(nginx_pid)" $LOAD wrk -t"$WRK_THREADS" -c"$CONNS" -d"${DURATION}s" --latency \
                    "http://127.0.0.1:$NGINX_PORT/sq$sq.json")
        n=$(echo "$n_out" | rps)
        row "$companies" "$sq" "nginx, fixed file" "$n" "$(echo "$n_out" | p99)" "$(cpu_per_request "$n")" \
            "$(load_use)" "1.000" "-"
        # The yardstick's own cost of the script: nginx asked the random positions the services are asked.
        s_out=$(measured "$(nginx_pid)" $LOAD wrk -t"$WRK_THREADS" -c"$CONNS" -d"${DURATION}s" --latency \
                    -s "$RANDOM_POSITION" "http://127.0.0.1:$NGINX_PORT" -- "$sq")
        scripted=$(echo "$s_out" | rps)
        row "$companies" "$sq" "nginx, same script" "$scripted" "$(echo "$s_out" | p99)" \
            "$(cpu_per_request "$scripted")" "$(load_use)" "$(ratio "$scripted" "$n")" "-"
        # The same question of PostGIS: the 25 nearest in the box, by the index's distance order, with
        # every field that the service's reply gives of each.
        cat >"$WORK/nearest.sql" <<SQL
\\set la random(489000, 509000)
\\set lo random(124000, 186000)
SELECT id, ico, nazev, kategorie, category_id, telefon, email, www, nabidka_text, nabidka_url, info, url_img,
       gps_lat, gps_lon, ulice, mesto, psc, prace, visible, premium_end, offer_date, rating, twitter, facebook,
       insta, ratings_count,
       ST_DistanceSphere(geom, ST_SetSRID(ST_MakePoint(:lo::float8 / 10000, :la::float8 / 10000), 4326)) / 1000
FROM company
WHERE geom && ST_Expand(ST_SetSRID(ST_MakePoint(:lo::float8 / 10000, :la::float8 / 10000), 4326),
                        $sq / (111.195 * cos(radians(:la::float8 / 10000))), $sq / 111.195)
ORDER BY geom <-> ST_SetSRID(ST_MakePoint(:lo::float8 / 10000, :la::float8 / 10000), 4326)
LIMIT 25;
SQL
        $LOAD "$PG_BIN/pgbench" -h 127.0.0.1 -p "$PG_PORT" -U postgres -n -M prepared -c "$CONNS" -j "$WRK_THREADS" \
            -T 3 -f "$WORK/nearest.sql" postgres >/dev/null 2>&1
        pg_out=$(measured "$(postgres_pid)" $LOAD "$PG_BIN/pgbench" -h 127.0.0.1 -p "$PG_PORT" -U postgres -n \
                     -M prepared -c "$CONNS" -j "$WRK_THREADS" -T "$DURATION" -f "$WORK/nearest.sql" postgres)
        pg=$(echo "$pg_out" | sed -n 's/^tps = \([0-9.]*\).*/\1/p')
        row "$companies" "$sq" "postgis" "$pg" "-" "$(cpu_per_request "$pg")" "$(load_use)" "$(ratio "$pg" "$n")" "1.000"
        for i in "${!SERVICES[@]}"; do
            # Warm the caches of every worker first.
            $LOAD wrk -t"$WRK_THREADS" -c"$CONNS" -d3s -s "$RANDOM_POSITION" "${bases[$i]}" -- "$sq" >/dev/null
            s_out=$(measured "${pids[$i]}" $LOAD wrk -t"$WRK_THREADS" -c"$CONNS" -d"${DURATION}s" --latency \
                        -s "$RANDOM_POSITION" "${bases[$i]}" -- "$sq")
            s=$(echo "$s_out" | rps)
            row "$companies" "$sq" "$(label "$i")" "$s" "$(echo "$s_out" | p99)" "$(cpu_per_request "$s")" \
                "$(load_use)" "$(ratio "$s" "$n")" "$(ratio "$s" "$pg")"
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
smallest=${sizes[0]}
largest=${sizes[${#sizes[@]} - 1]}
if [ ${#sizes[@]} -gt 1 ]; then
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
fi

# The p99 on a busy machine: a busy loop on each of the servers' cores, so that the system takes the
# servers' threads off their cores as it shares them out. Every build serves the largest catalogue; the
# builds take turns round after round, each round without the loops and then with them.
[ "$HOG_ROUNDS" -gt 0 ] || exit 0
hog() {
    local cpu
    for cpu in $(python3 -c "import os; print(*sorted(os.sched_getaffinity(0) & set(range($HALF))))"); do
        taskset -c "$cpu" bash -c 'while :; do :; done' &
        HOGS+=($!)
    done
}
unhog() {
    local p
    for p in "${HOGS[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null || true; done
    HOGS=()
}
echo "p99 on a busy machine ($largest companies, square 10): $HOG_ROUNDS rounds of ${DURATION} s, a busy loop on each of CPUs $SERVER_CPUS in the second of each pair; load average $(load_average)"
printf '%-22s %-6s %-5s %10s %9s %9s %9s\n' build round loops req/s p99 cpu_us load
hogged=()
for i in "${!SERVICES[@]}"; do
    service_start "$i" "$largest" "hog$i"
    hogged+=("$(service_base "hog$i")") || exit 1
    $LOAD wrk -t"$WRK_THREADS" -c"$CONNS" -d3s -s "$RANDOM_POSITION" "${hogged[$i]}" -- 10 >/dev/null
done
declare -A hog_rps=() hog_p99=()
for r in $(seq "$HOG_ROUNDS"); do
    for i in "${!SERVICES[@]}"; do
        for loops in no yes; do
            [ "$loops" = yes ] && hog
            out=$(measured "${PIDS[$i]}" $LOAD wrk -t"$WRK_THREADS" -c"$CONNS" -d"${DURATION}s" --latency \
                      -s "$RANDOM_POSITION" "${hogged[$i]}" -- 10)
            [ "$loops" = yes ] && unhog
            rate=$(echo "$out" | rps)
            tail=$(echo "$out" | p99 | in_ms)
            hog_rps[$i,$loops]+=" $rate"
            hog_p99[$i,$loops]+=" $tail"
            printf '%-22s %-6s %-5s %10s %9s %9s %9s\n' "$(label "$i")" "$r" "$loops" "$rate" "$tail" \
                "$(cpu_per_request "$rate")" "$(load_use)"
        done
    done
done
echo "medians (ratio to build 1 in brackets); load average $(load_average)"
printf '%-22s %-5s %20s %20s\n' build loops req/s "p99 (ms)"
for i in "${!SERVICES[@]}"; do
    for loops in no yes; do
        # shellcheck disable=SC2086 # the rounds' figures are separate arguments
        m_rate=$(median ${hog_rps[$i,$loops]})
        # shellcheck disable=SC2086
        m_tail=$(median ${hog_p99[$i,$loops]})
        # shellcheck disable=SC2086
        printf '%-22s %-5s %20s %20s\n' "$(label "$i")" "$loops" "$m_rate ($(ratio "$m_rate" "$(median ${hog_rps[0,$loops]})"))" \
            "$m_tail ($(ratio "$m_tail" "$(median ${hog_p99[0,$loops]})"))"
    done
done
