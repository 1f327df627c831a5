#!/usr/bin/env bash
# Search, suggestions and open-now lists under load, on both stores: a common word over the country
# ("pekarna", its first asking timed alone as well), a one-letter word with a rare filter ("p", jobs
# only, square 100), a one-word search with a letter missing over the country ("pekrna", corrected to
# "pekarna"), suggestions for a beginning ("pek") and the open-now catalogue at random positions, each
# with wrk at 16 connections on the servers' pinned cores; then the memory the index's words take (the service's own count at its start)
# and the resident memory. Who is open depends on the hour: the open-now lists are measured with the
# hours' time zone set where it is noon now (most demo companies open) and where it is 22:00 (only the
# pubs: the walk goes far for a page). The PostgreSQL databases are copies of the seeded files, kept in a cluster
# beside them (DATA/postgres), as bench-service-postgres keeps them.
# VELMORA_BENCH_SERVICE names another build's velmora-service to measure, for turns of two builds.
#   bench-service-search [--companies "1000000"] [--duration SECONDS] [--data DIR]
set -euo pipefail

SERVICE="${VELMORA_BENCH_SERVICE:-@CMAKE_RUNTIME_OUTPUT_DIRECTORY@/velmora-service}"
RANDOM_POSITION="@CMAKE_CURRENT_SOURCE_DIR@/random_position.lua"
CLUSTER="@CMAKE_SOURCE_DIR@/service/tests/support/postgres_cluster.sh"
SIZES="1000000"
DURATION=10
DATA="@CMAKE_BINARY_DIR@/bench-data"
source "@CMAKE_CURRENT_SOURCE_DIR@/load_common.sh"
parse_size_options "$@"
start_postgres_bench

resident() { awk '/^VmRSS/ { printf "%.0f MiB", $2 / 1024 }' "/proc/$1/status"; }
# serve DB [OPTIONS]: starts an instance on the servers' cores; its port in PORT, its standard error in ERR.
serve() {
    local out="$WORK/serve-${#PIDS[@]}.out"
    taskset -c "$SERVER_CPUS" "$SERVICE" serve --listen 127.0.0.1:0 --db "$@" >"$out" 2>"$out.err" &
    PIDS+=($!)
    for _ in $(seq 1200); do [ -s "$out" ] && break; sleep 0.1; done
    PORT=$(sed -n 's/^listening on http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$out")
    [ -n "$PORT" ] || { cat "$out.err" >&2; exit 1; }
    ERR="$out.err"
}
stop_all() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
    PIDS=()
}
# measure NAME URL [wrk's script arguments]: warmed for 3 s, then the p99 and requests a second.
measure() {
    local name=$1 url=$2
    shift 2
    local script=()
    [ $# -gt 0 ] && script=(-s "$RANDOM_POSITION")
    $LOAD wrk -t4 -c16 -d3s "${script[@]}" "$url" "$@" >/dev/null
    local out
    out=$($LOAD wrk -t4 -c16 -d"${DURATION}s" --latency "${script[@]}" "$url" "$@")
    printf '  %-9s %-44s p99 %9s  %10s req/s  errors: %s\n' "$STORE" "$name" "$(echo "$out" | p99)" \
        "$(echo "$out" | rps)" "$(echo "$out" | errors)"
}
# The zone (Etc/GMT-N is N hours east of UTC) where it is HOUR o'clock now.
zone_at() {
    local n=$(( ($1 - 10#$(date -u +%H) + 36) % 24 - 12 ))
    if [ "$n" -gt 0 ]; then echo "Etc/GMT-$n"; elif [ "$n" -lt 0 ]; then echo "Etc/GMT+$(( -n ))"; else echo "Etc/GMT"; fi
}
# first NAME URL: the time of one request to an instance that has answered nothing yet (a cold start).
first() {
    printf '  %-9s %-44s %9s\n' "$STORE" "$1" \
        "$(curl -sS -o /dev/null -w '%{time_total}' "$2" | awk '{ printf "%.2fms", $1 * 1000 }')"
}
# run_loads DB: the loads on one store.
run_loads() {
    serve "$1" --hours-time-zone "$(zone_at 12)"
    local base="http://127.0.0.1:$PORT"
    local common="$base/search.2.0.5.php?fulltext=pekarna&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=2000&prace=false"
    local letter="$base/search.2.0.5.php?fulltext=p&gps_lat_a=50&gps_lat_b=08&gps_lon_a=14&gps_lon_b=42&square=100&prace=true"
    first "first common word (pekarna), cold" "$common"
    first "first one letter, jobs only (p), cold" "$letter"
    measure "common word (pekarna), sq 2000" "$common"
    measure "one letter, jobs only (p), sq 100" "$letter"
    measure "mistyped one-word search (pekrna), sq 2000" \
        "$base/search.2.0.5.php?fulltext=pekrna&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=2000&prace=false"
    measure "suggestions (pek), square 10" \
        "$base/api/suggestions?fulltext=pek&gps_lat_a=50&gps_lat_b=08&gps_lon_a=14&gps_lon_b=42&square=10"
    measure "open now at noon, random positions, sq 10" "$base" -- 10 25 "&otevreno=1"
    measure "catalogue, random positions, sq 10" "$base" -- 10 25
    echo "  $STORE: $(grep -m1 -o 'search: .*' "$ERR"); resident after the loads: $(resident "${PIDS[0]}")"
    stop_all
    serve "$1" --hours-time-zone "$(zone_at 22)"
    measure "open now at 22:00, random positions, sq 10" "http://127.0.0.1:$PORT" -- 10 25 "&otevreno=1"
    stop_all
}

open_postgres_cluster

echo "servers pinned to CPUs $SERVER_CPUS, load to $LOAD_CPUS; wrk -t4 -c16 -d${DURATION}s; load average $(load_average)"
for companies in $SIZES; do
    db="$DATA/catalogue-$companies.sqlite"
    seed_catalogue "$SERVICE" "$db" "$companies"
    echo "$companies companies:"
    STORE=sqlite
    run_loads "$db"

    name="bench_$companies"
    uri="postgresql://postgres@127.0.0.1:$PG_PORT/$name"
    kept=$(psql_ -d postgres -tAc "SELECT 1 FROM pg_database WHERE datname = '$name'")
    [ -n "$kept" ] && [ "$(psql_ -d "$name" -tAc "SELECT count(*) FROM company")" = "$companies" ] || kept=
    if [ -z "$kept" ]; then
        psql_ -d postgres -c "DROP DATABASE IF EXISTS $name" -c "CREATE DATABASE $name"
        say "copying $companies companies into PostgreSQL"
        "$SERVICE" copy --from "$db" --to "$uri" >/dev/null
        psql_ -d "$name" -c "VACUUM ANALYZE"
    fi
    STORE=postgres
    run_loads "$uri"
done
echo "load average at the end: $(load_average)"
