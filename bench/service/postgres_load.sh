#!/usr/bin/env bash
# The PostgreSQL store with two instances against the SQLite store with one, side by side in one run on
# the same pinned cores: nearest-first at random positions (no reply cache helps), wrk with 64
# connections in all (32 on each PostgreSQL instance), and one-word search latency. The PostgreSQL
# database is a copy of the same seeded SQLite file, made by `velmora-service copy`.
#   bench-service-postgres [--companies "10000 1000000"] [--duration SECONDS] [--data DIR]
set -euo pipefail

SERVICE="@CMAKE_RUNTIME_OUTPUT_DIRECTORY@/velmora-service"
RANDOM_POSITION="@CMAKE_CURRENT_SOURCE_DIR@/random_position.lua"
CLUSTER="@CMAKE_SOURCE_DIR@/service/tests/support/postgres_cluster.sh"
SIZES="10000 1000000"
DURATION=10
DATA="@CMAKE_BINARY_DIR@/bench-data"
while [ $# -gt 0 ]; do
    case "$1" in
        --companies) SIZES="$2"; shift 2 ;;
        --duration) DURATION="$2"; shift 2 ;;
        --data) DATA="$2"; shift 2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

source "@CMAKE_CURRENT_SOURCE_DIR@/load_common.sh"
install_tools "wrk:wrk" "/usr/lib/postgresql/15/bin/initdb:postgresql-15" \
    "/usr/share/postgresql/15/extension/postgis.control:postgresql-15-postgis-3"
ulimit -n 65536 2>/dev/null || ulimit -n "$(ulimit -Hn)"

CORES=$(nproc)
HALF=$(( CORES > 1 ? CORES / 2 : 1 ))
SERVER_CPUS="0-$(( HALF - 1 ))"
LOAD_CPUS="$HALF-$(( CORES - 1 ))"
[ "$CORES" -gt 1 ] || LOAD_CPUS=0
LOAD="taskset -c $LOAD_CPUS"
THREADS=$(( HALF / 2 > 0 ? HALF / 2 : 1 )) # worker threads of each PostgreSQL instance

WORK=$(mktemp -d)
chmod 755 "$WORK"
PIDS=()
cleanup() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
    "$CLUSTER" stop "$WORK/pg" >/dev/null 2>&1 || true
    rm -rf "$WORK"
}
trap cleanup EXIT

ratio() { python3 -c "print(f'{$1/$2:.3f}')"; }
ms() { python3 -c "import re, sys; n, u = re.match(r'([0-9.]+)([a-z]+)', sys.argv[1].strip()).groups(); print(float(n) * {'us': 0.001, 'ms': 1, 's': 1000, 'm': 60000}[u])" "$1"; }

# serve DB [THREADS]: starts an instance on the servers' cores; its port in PORT.
serve() {
    local out="$WORK/serve-${#PIDS[@]}.out"
    local threads=()
    [ -n "${2:-}" ] && threads=(--threads "$2")
    taskset -c "$SERVER_CPUS" "$SERVICE" serve --listen 127.0.0.1:0 --db "$1" "${threads[@]}" >"$out" 2>"$out.err" &
    PIDS+=($!)
    for _ in $(seq 600); do [ -s "$out" ] && break; sleep 0.1; done
    local port
    port=$(sed -n 's/^listening on http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$out")
    [ -n "$port" ] || { cat "$out.err" >&2; exit 1; }
    PORT=$port
}
stop_all() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
    PIDS=()
}

say "starting a private PostgreSQL cluster on CPUs $SERVER_CPUS"
VELMORA_PG_OPTIONS="-c shared_buffers=1GB -c max_connections=400" taskset -c "$SERVER_CPUS" \
    "$CLUSTER" start "$WORK/pg" "$SERVICE" >/dev/null
PG_PORT=$(cat "$WORK/pg/port")
psql_() { psql -q -X -h 127.0.0.1 -p "$PG_PORT" -U postgres -v ON_ERROR_STOP=1 "$@"; }

echo "random positions over the country, showCount=25, square=10; servers pinned to CPUs $SERVER_CPUS, load to $LOAD_CPUS"
echo "(SQLite: one instance, wrk -c64; PostgreSQL: two instances of $THREADS threads, wrk -c32 on each)"
printf '%-10s %10s %9s %12s %9s %7s %12s %12s\n' companies sqlite p99 postgres p99 ratio "search sq" "search pg"
search_path="/search.2.0.5.php?fulltext=pekarna&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=2000&prace=false"
for companies in $SIZES; do
    db="$DATA/catalogue-$companies.sqlite"
    seed_catalogue "$SERVICE" "$db" "$companies"
    name="bench_$companies"
    psql_ -d postgres -c "CREATE DATABASE $name"
    say "copying $companies companies into PostgreSQL"
    start=$(date +%s)
    "$SERVICE" copy --from "$db" --to "postgresql://postgres@127.0.0.1:$PG_PORT/$name" >/dev/null
    psql_ -d "$name" -c "VACUUM ANALYZE"
    say "copied in $(( $(date +%s) - start )) s"

    serve "$db"
    base="http://127.0.0.1:$PORT"
    $LOAD wrk -t4 -c64 -d3s -s "$RANDOM_POSITION" "$base" -- 10 >/dev/null
    s_out=$($LOAD wrk -t4 -c64 -d"${DURATION}s" --latency -s "$RANDOM_POSITION" "$base" -- 10)
    $LOAD wrk -t4 -c16 -d3s "$base$search_path" >/dev/null
    s_search=$($LOAD wrk -t4 -c16 -d"${DURATION}s" --latency "$base$search_path" | p99)
    stop_all

    uri="postgresql://postgres@127.0.0.1:$PG_PORT/$name"
    serve "$uri" "$THREADS"
    a=$PORT
    serve "$uri" "$THREADS"
    b=$PORT
    $LOAD wrk -t2 -c32 -d3s -s "$RANDOM_POSITION" "http://127.0.0.1:$a" -- 10 >/dev/null &
    warm=$!
    $LOAD wrk -t2 -c32 -d3s -s "$RANDOM_POSITION" "http://127.0.0.1:$b" -- 10 >/dev/null
    wait "$warm"
    $LOAD wrk -t2 -c32 -d"${DURATION}s" --latency -s "$RANDOM_POSITION" "http://127.0.0.1:$a" -- 10 >"$WORK/a.out" &
    first=$!
    $LOAD wrk -t2 -c32 -d"${DURATION}s" --latency -s "$RANDOM_POSITION" "http://127.0.0.1:$b" -- 10 >"$WORK/b.out"
    wait "$first"
    $LOAD wrk -t2 -c8 -d3s "http://127.0.0.1:$a$search_path" >/dev/null
    p_search=$($LOAD wrk -t2 -c8 -d"${DURATION}s" --latency "http://127.0.0.1:$a$search_path" | p99)
    stop_all

    s=$(echo "$s_out" | rps)
    p=$(python3 -c "print(round($(rps <"$WORK/a.out") + $(rps <"$WORK/b.out"), 2))")
    p99a=$(ms "$(p99 <"$WORK/a.out")"); p99b=$(ms "$(p99 <"$WORK/b.out")")
    p_p99=$(python3 -c "print(f'{max($p99a, $p99b):.2f}ms')")
    printf '%-10s %10s %9s %12s %9s %7s %12s %12s\n' "$companies" "$s" "$(echo "$s_out" | p99)" "$p" "$p_p99" \
        "$(ratio "$p" "$s")" "$s_search" "$p_search"
done
