#!/usr/bin/env bash
# HTTP load on velmora-service with a million companies, against nginx serving the same reply bytes as
# static files, both measured with the same wrk settings in one run. Only 127.0.0.1 is loaded; every wrk
# run is bounded in time.
#   bench-service-load [--companies N] [--duration SECONDS] [--data DIR]
set -euo pipefail

SERVICE="@CMAKE_RUNTIME_OUTPUT_DIRECTORY@/velmora-service"
RANDOM_POSITION="@CMAKE_CURRENT_SOURCE_DIR@/random_position.lua"
SAVE_COMPANY="@CMAKE_CURRENT_SOURCE_DIR@/save_company.lua"
COMPANIES=1000000
DURATION=10
DATA="@CMAKE_BINARY_DIR@/bench-data"
while [ $# -gt 0 ]; do
    case "$1" in
        --companies) COMPANIES="$2"; shift 2 ;;
        --duration) DURATION="$2"; shift 2 ;;
        --data) DATA="$2"; shift 2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

source "@CMAKE_CURRENT_SOURCE_DIR@/load_common.sh"
install_tools "wrk:wrk" "nginx:nginx-light"
ulimit -n 65536 2>/dev/null || ulimit -n "$(ulimit -Hn)"

DB="$DATA/catalogue-$COMPANIES.sqlite"
seed_catalogue "$SERVICE" "$DB" "$COMPANIES"

# One owner with a known password and a company of theirs among the million, for the save load.
OWNER_ID=2000000001
OWNER_PASSWORD=bench-owner-password
if [ ! -f "$DB.owner" ]; then
    say "adding the bench owner"
    cat >"$DB.owner.json" <<JSON
{"users": [{"id": $OWNER_ID, "email": "bench@velmora.test", "jmeno": "Bench", "password": "$OWNER_PASSWORD"}],
 "companies": [{"id": $OWNER_ID, "nazev": "Pekárna", "gps_lat": 50.0012, "gps_lon": 15.0021, "mesto": "Kouřim",
                "owner": $OWNER_ID}]}
JSON
    "$SERVICE" import --db "$DB" "$DB.owner.json" >/dev/null
    rm -f "$DB.owner.json"
    touch "$DB.owner"
fi

WORK=$(mktemp -d)
cleanup() {
    [ -n "${SERVICE_PID:-}" ] && kill "$SERVICE_PID" 2>/dev/null && wait "$SERVICE_PID" 2>/dev/null
    [ -f "$WORK/nginx.pid" ] && kill "$(cat "$WORK/nginx.pid")" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

"$SERVICE" serve --listen 127.0.0.1:0 --db "$DB" >"$WORK/service.out" 2>"$WORK/service.err" &
SERVICE_PID=$!
for _ in $(seq 100); do [ -s "$WORK/service.out" ] && break; sleep 0.1; done
PORT=$(sed -n 's/^listening on http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$WORK/service.out")
[ -n "$PORT" ] || { cat "$WORK/service.err" >&2; exit 1; }
BASE="http://127.0.0.1:$PORT"

catalogue() { echo "/json.2.0.5.php?gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&beginWith=0&showCount=25&square=$1"; }
SEARCH="/search.2.0.5.php?fulltext=pekarna&gps_lat_a=50&gps_lat_b=&gps_lon_a=15&gps_lon_b=&square=2000&prace=false"

# nginx serves the very bytes the service answers, from files.
NGINX_PORT=$(free_port)
start_nginx "$WORK" "$NGINX_PORT" "$(nproc)"
for sq in 10 150; do curl -fsS "$BASE$(catalogue $sq)" -o "$WORK/www/sq$sq.json"; done
for _ in $(seq 50); do curl -fs "http://127.0.0.1:$NGINX_PORT/sq10.json" -o /dev/null && break; sleep 0.1; done

# Warm every worker's caches before measuring.
wrk -t4 -c64 -d3s "$BASE$(catalogue 10)" >/dev/null
wrk -t4 -c64 -d3s "$BASE$SEARCH" >/dev/null

THREADS=4
CONNS=64
echo "velmora-service load, $COMPANIES companies, wrk -t$THREADS -c$CONNS -d${DURATION}s, $(nproc) cores"
printf '%-14s %12s %12s %8s\n' reply service nginx ratio
for sq in 10 150; do
    s=$(wrk -t$THREADS -c$CONNS -d"${DURATION}s" "$BASE$(catalogue $sq)" | rps)
    n=$(wrk -t$THREADS -c$CONNS -d"${DURATION}s" "http://127.0.0.1:$NGINX_PORT/sq$sq.json" | rps)
    printf '%-14s %12s %12s %8s\n' "square=$sq" "$s" "$n" "$(python3 -c "print(f'{$s/$n:.2f}')")"
done

echo "catalogue at random positions, every request reaching the store (wrk -t$THREADS -c$CONNS -d${DURATION}s)"
for sq in 10 150; do
    printf '%-14s %12s req/s\n' "square=$sq" "$(wrk -t$THREADS -c$CONNS -d"${DURATION}s" -s "$RANDOM_POSITION" "$BASE" -- $sq | rps)"
done

echo "latency at 16 connections (wrk -t4 -c16 -d${DURATION}s)"
for name in catalogue10 catalogue150 random10 search; do
    script=()
    case $name in
        catalogue10) url="$BASE$(catalogue 10)" ;;
        catalogue150) url="$BASE$(catalogue 150)" ;;
        random10) url="$BASE"; script=(-s "$RANDOM_POSITION") ;;
        search) url="$BASE$SEARCH" ;;
    esac
    out=$(wrk -t4 -c16 -d"${DURATION}s" --latency "${script[@]}" "$url" -- 10)
    printf '%-14s p99 %-10s %s req/s\n' "$name" "$(echo "$out" | p99)" "$(echo "$out" | rps)"
done

# Saves need the owner's login token; each one is a write transaction with the search and position indexes.
PASS=$(printf %s "$OWNER_PASSWORD" | md5sum | cut -d' ' -f1)
TOKEN=$(curl -fsS "$BASE/checkUserHash.2.0.1.php?user=bench%40velmora.test&pass=$PASS" |
    python3 -c 'import json, sys; print(json.load(sys.stdin)["user"]["token"])')
out=$(wrk -t4 -c16 -d"${DURATION}s" --latency -s "$SAVE_COMPANY" "$BASE" -- "$TOKEN" "$OWNER_ID")
printf '%-14s p99 %-10s %s req/s, errors: %s\n' "save" "$(echo "$out" | p99)" "$(echo "$out" | rps)" "$(echo "$out" | errors)"

echo "1000 keep-alive connections for 30 s on the catalogue (wrk -t8 -c1000 -d30s)"
out=$(wrk -t8 -c1000 -d30s --timeout 10s "$BASE$(catalogue 10)")
echo "  $(echo "$out" | rps) req/s, errors: $(echo "$out" | errors)"
