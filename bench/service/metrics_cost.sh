#!/usr/bin/env bash
# What counting requests for /metrics costs: two builds take turns round after round on the same
# catalogue, each served on pinned cores and loaded by wrk on the others: nearest-first at random
# positions (every request reaching the store) and one catalogue asked again and again (answered from
# the reply cache, where a request's own cost shows most). The first build runs as it is, the second with
# --metrics-listen (and is scraped once a second meanwhile, as Prometheus would).
#   metrics_cost.sh BEFORE_BINARY AFTER_BINARY [ROUNDS] [SECONDS] [COMPANIES]
set -euo pipefail
BEFORE=$1 AFTER=$2 ROUNDS=${3:-5} SECONDS_EACH=${4:-5} COMPANIES=${5:-100000}
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
PIDS=()
cleanup() {
    local p
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT
CORES=$(nproc)
HALF=$(( CORES / 2 ))
SERVICE_CORES="0-$(( HALF - 1 ))"
WRK_CORES="$HALF-$(( CORES - 1 ))"

# Each build seeds its own copy (a build may migrate the schema differently); the demo is the same.
start() { # NAME BINARY [EXTRA...]
    local name=$1 binary=$2
    shift 2
    mkdir -p "$WORK/$name"
    "$binary" seed-demo --db "$WORK/$name/db.sqlite" --companies "$COMPANIES" >/dev/null 2>&1
    taskset -c "$SERVICE_CORES" "$binary" serve --listen 127.0.0.1:0 --db "$WORK/$name/db.sqlite" \
        --threads "$HALF" "$@" >"$WORK/$name/out" 2>"$WORK/$name/err" &
    PIDS+=($!)
    until grep -q 'listening on' "$WORK/$name/out"; do sleep 0.1; done
}
port() { sed -n 's/.*:\([0-9]*\)$/\1/p' "$WORK/$1/out"; }
rate() { # PORT then wrk's arguments after the URL
    local port=$1
    shift
    taskset -c "$WRK_CORES" wrk -t4 -c64 -d"${SECONDS_EACH}s" "$@" | awk '/Requests\/sec/ {print $2}'
}
METRICS_PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
start before "$BEFORE"
start after "$AFTER" --metrics-listen "127.0.0.1:$METRICS_PORT"
BEFORE_PORT=$(port before)
AFTER_PORT=$(port after)
( while sleep 1; do curl -s "http://127.0.0.1:$METRICS_PORT/metrics" >/dev/null || true; done ) &
PIDS+=($!)
LIST="/json.2.0.5.php?gps_lat_a=50&gps_lat_b=08&gps_lon_a=14&gps_lon_b=42&beginWith=0&showCount=25&square=10"
random() { rate "$1" "http://127.0.0.1:$1" -s "$HERE/random_position.lua" -- 10; }
cached() { rate "$1" "http://127.0.0.1:$1$LIST"; }
# A round of each untimed first: the page cache, the index and the reply cache warm up.
random "$BEFORE_PORT" >/dev/null; random "$AFTER_PORT" >/dev/null
printf 'round  before:random  after:random  before:cached  after:cached  load\n'
for round in $(seq 1 "$ROUNDS"); do
    # Who goes first changes every round, so neither always meets the machine as the other left it.
    if (( round % 2 )); then
        br=$(random "$BEFORE_PORT"); ar=$(random "$AFTER_PORT"); bc=$(cached "$BEFORE_PORT"); ac=$(cached "$AFTER_PORT")
    else
        ar=$(random "$AFTER_PORT"); br=$(random "$BEFORE_PORT"); ac=$(cached "$AFTER_PORT"); bc=$(cached "$BEFORE_PORT")
    fi
    printf '%5d  %13s  %12s  %13s  %12s  %s\n' "$round" "$br" "$ar" "$bc" "$ac" "$(cut -d' ' -f1 /proc/loadavg)" |
        tee -a "$WORK/rounds"
done
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
for column in "2 3 random" "4 5 cached"; do
    set -- $column
    b=$(awk -v c="$1" '{print $c}' "$WORK/rounds" | median)
    a=$(awk -v c="$2" '{print $c}' "$WORK/rounds" | median)
    awk -v b="$b" -v a="$a" -v n="$3" 'BEGIN {printf "%s: medians %.0f and %.0f requests a second, after/before %.3f\n", n, b, a, a / b}'
done
echo "requests counted by the second build:"
curl -s "http://127.0.0.1:$METRICS_PORT/metrics" | grep '^velmora_http_requests_total'
