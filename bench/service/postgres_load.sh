#!/usr/bin/env bash
# The PostgreSQL store with two instances against the SQLite store with one, side by side in one run on
# the same pinned cores: nearest-first at random positions (no reply cache helps), wrk with 64
# connections in all (32 on each PostgreSQL instance), and one-word search at 16 connections (8 on each).
# The PostgreSQL databases are copies of the same seeded SQLite files, made by `velmora-service copy`
# and kept between runs in a cluster beside the files (DATA/postgres), since a million companies take
# minutes to copy.
#   bench-service-postgres [--companies "10000 100000 1000000"] [--duration SECONDS] [--data DIR]
set -euo pipefail

SERVICE="@CMAKE_RUNTIME_OUTPUT_DIRECTORY@/velmora-service"
RANDOM_POSITION="@CMAKE_CURRENT_SOURCE_DIR@/random_position.lua"
CLUSTER="@CMAKE_SOURCE_DIR@/service/tests/support/postgres_cluster.sh"
SIZES="10000 100000 1000000"
DURATION=10
DATA="@CMAKE_BINARY_DIR@/bench-data"
source "@CMAKE_CURRENT_SOURCE_DIR@/load_common.sh"
parse_size_options "$@"
start_postgres_bench

ms() { python3 -c "import re, sys; n, u = re.match(r'([0-9.]+)([a-z]+)', sys.argv[1].strip()).groups(); print(float(n) * {'us': 0.001, 'ms': 1, 's': 1000, 'm': 60000}[u])" "$1"; }
# The larger of two p99 figures in wrk's units, in ms.
worst_p99() { python3 -c "print(f'{max($(ms "$(p99 <"$1")"), $(ms "$(p99 <"$2")")):.2f}ms')"; }
requests() { python3 -c "print(round($(rps <"$1") + $(rps <"$2"), 2))"; }
# What a running instance holds in memory (resident), in MB.
resident() { awk '/^VmRSS/ { printf "%.0f MB", $2 / 1024 }' "/proc/$1/status"; }
# How long the first PostgreSQL instance took to read the positions into memory at its start.
positions_read() { sed -n 's/^postgresql: the positions of [0-9]* companies read in \([0-9.]*\) s$/\1 s/p' "$WORK/serve-0.out.err" | head -1; }
NOTES=()

# serve DB: starts an instance on the servers' cores, a worker thread for each (those of a PostgreSQL
# instance mostly wait for the database); its port in PORT.
serve() {
    local out="$WORK/serve-${#PIDS[@]}.out"
    taskset -c "$SERVER_CPUS" "$SERVICE" serve --listen 127.0.0.1:0 --db "$1" >"$out" 2>"$out.err" &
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
# both SECONDS CONNECTIONS OUT_A OUT_B PATH [SQUARE]: wrk on both PostgreSQL instances at once, on PATH
# or, given a square, at random positions.
both() {
    local seconds=$1 conns=$2 out_a=$3 out_b=$4 path=$5 square=${6:-}
    local script=()
    [ -n "$square" ] && script=(-s "$RANDOM_POSITION")
    local args=()
    [ -n "$square" ] && args=(-- "$square")
    $LOAD wrk -t2 -c"$conns" -d"${seconds}s" --latency "${script[@]}" "http://127.0.0.1:$A$path" "${args[@]}" >"$out_a" &
    local first=$!
    $LOAD wrk -t2 -c"$conns" -d"${seconds}s" --latency "${script[@]}" "http://127.0.0.1:$B$path" "${args[@]}" >"$out_b"
    wait "$first"
}

open_postgres_cluster

echo "random positions over the country, showCount=25, square=10; servers pinned to CPUs $SERVER_CPUS, load to $LOAD_CPUS"
echo "(SQLite: one instance, wrk -c64, search -c16; PostgreSQL: two instances, wrk -c32 and search -c8 on each)"
echo "load average at the start: $(load_average)"
printf '%-10s %10s %9s %12s %9s %7s %12s %12s\n' companies sqlite p99 postgres p99 ratio "search sq" "search pg"
search_path="/search.2.0.5.php?fulltext=pekarna&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=2000&prace=false"
for companies in $SIZES; do
    db="$DATA/catalogue-$companies.sqlite"
    seed_catalogue "$SERVICE" "$db" "$companies"
    name="bench_$companies"
    uri="postgresql://postgres@127.0.0.1:$PG_PORT/$name"
    # A copy made by an earlier run serves while it holds what the file holds.
    kept=$(psql_ -d postgres -tAc "SELECT 1 FROM pg_database WHERE datname = '$name'")
    [ -n "$kept" ] && [ "$(psql_ -d "$name" -tAc "SELECT count(*) FROM company")" = "$companies" ] || kept=
    if [ -z "$kept" ]; then
        psql_ -d postgres -c "DROP DATABASE IF EXISTS $name" -c "CREATE DATABASE $name"
        say "copying $companies companies into PostgreSQL"
        start=$(date +%s)
        "$SERVICE" copy --from "$db" --to "$uri" >/dev/null
        psql_ -d "$name" -c "VACUUM ANALYZE"
        say "copied in $(( $(date +%s) - start )) s"
    fi

    serve "$db"
    base="http://127.0.0.1:$PORT"
    $LOAD wrk -t4 -c64 -d3s -s "$RANDOM_POSITION" "$base" -- 10 >/dev/null
    s_out=$($LOAD wrk -t4 -c64 -d"${DURATION}s" --latency -s "$RANDOM_POSITION" "$base" -- 10)
    $LOAD wrk -t4 -c16 -d3s "$base$search_path" >/dev/null
    s_search=$($LOAD wrk -t4 -c16 -d"${DURATION}s" --latency "$base$search_path" | p99)
    s_memory=$(resident "${PIDS[0]}")
    stop_all

    serve "$uri"
    A=$PORT
    serve "$uri"
    B=$PORT
    both 3 32 /dev/null /dev/null "" 10
    both "$DURATION" 32 "$WORK/a.out" "$WORK/b.out" "" 10
    both 3 8 /dev/null /dev/null "$search_path"
    both "$DURATION" 8 "$WORK/sa.out" "$WORK/sb.out" "$search_path"
    NOTES+=("$companies: memory after the run: sqlite $s_memory, each postgres instance $(resident "${PIDS[0]}") and $(resident "${PIDS[1]}"); positions read at start in $(positions_read)")
    stop_all

    s=$(echo "$s_out" | rps)
    p=$(requests "$WORK/a.out" "$WORK/b.out")
    printf '%-10s %10s %9s %12s %9s %7s %12s %12s\n' "$companies" "$s" "$(echo "$s_out" | p99)" "$p" \
        "$(worst_p99 "$WORK/a.out" "$WORK/b.out")" "$(ratio "$p" "$s")" "$s_search" \
        "$(worst_p99 "$WORK/sa.out" "$WORK/sb.out")"
done
echo "load average at the end: $(load_average)"
printf '%s\n' "${NOTES[@]}"
