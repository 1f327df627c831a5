#!/usr/bin/env bash
# Cold start of the app to the first frame of its home list, against the local service with the demo
# catalogue, side by side with a bare Qt Quick window showing the same rows from a file
# (cold-start-baseline). Each program runs N times, the two interleaved; the start is taken just
# before the process is launched, the end is the swap of the first frame holding list rows, which both
# programs report themselves (the app under VELMORA_BENCH_FIRST_FRAME), with their resident memory then.
# Medians and the ratios app / baseline; the targets are 2 for the time and 1.5 for the memory.
#   bench-cold-start [--runs N]
set -euo pipefail

BIN="@CMAKE_RUNTIME_OUTPUT_DIRECTORY@"
APP="$BIN/velmora"
SERVICE="$BIN/velmora-service"
BASELINE="$BIN/cold-start-baseline"
RUNS=10
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) RUNS="$2"; shift 2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

say() { printf '\033[1;34m[bench]\033[0m %s\n' "$*" >&2; }

if ! command -v curl >/dev/null; then
    say "installing curl"
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends curl >/dev/null
fi
# The same platform for both programs; QT_QPA_PLATFORM=xcb measures on a display instead.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# As root, the app's web view (Qt WebEngine) cannot start its sandbox.
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} --no-sandbox"
fi

WORK=$(mktemp -d)
cleanup() {
    [ -n "${SERVICE_PID:-}" ] && kill "$SERVICE_PID" 2>/dev/null && wait "$SERVICE_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

"$SERVICE" seed-demo --db "$WORK/service.sqlite" >/dev/null 2>&1
"$SERVICE" serve --listen 127.0.0.1:0 --db "$WORK/service.sqlite" >"$WORK/service.out" 2>"$WORK/service.err" &
SERVICE_PID=$!
for _ in $(seq 100); do [ -s "$WORK/service.out" ] && break; sleep 0.1; done
HOST=$(sed -n 's/^listening on http:\/\/\(127\.0\.0\.1:[0-9]*\)$/\1/p' "$WORK/service.out")
[ -n "$HOST" ] || { cat "$WORK/service.err" >&2; exit 1; }

# A position in Prague; the baseline's rows are the app's first page there (25 companies, square 10).
curl -sf "http://$HOST/json.2.0.5.php?gps_lat_a=50&gps_lat_b=0755&gps_lon_a=14&gps_lon_b=4378&beginWith=0&showCount=25&square=10" \
    >"$WORK/catalogue.json"

app() {
    VELMORA_BENCH_FIRST_FRAME=1 timeout 120 "$APP" --service-host "$HOST" --web-host "$HOST" --maps-host "$HOST" \
        --analytics-host "$HOST" --push-gateway "$HOST" --position 50.0755,14.4378 --data-dir "$WORK/app"
}
baseline() {
    timeout 120 "$BASELINE" "$WORK/catalogue.json"
}

# One run: "MILLISECONDS KILOBYTES FIRST_MILLISECONDS" from the launch to the first list frame, the
# memory then, and from the launch to the first frame of any kind (the app's waiting screen).
run() {
    local start out end rss first
    start=$(date +%s%N)
    out=$("$1" 2>>"$WORK/$1.log") || { say "$1 did not reach its first list frame:"; tail -n 20 "$WORK/$1.log" >&2; exit 1; }
    end=$(sed -n 's/^first list frame at \([0-9]*\) ns, rss \([0-9]*\) kB$/\1/p' <<<"$out")
    rss=$(sed -n 's/^first list frame at \([0-9]*\) ns, rss \([0-9]*\) kB$/\2/p' <<<"$out")
    first=$(sed -n 's/^first frame at \([0-9]*\) ns$/\1/p' <<<"$out")
    [ -n "$end" ] || { say "$1 printed no first frame: $out"; exit 1; }
    awk -v s="$start" -v e="$end" -v r="$rss" -v f="${first:-$end}" \
        'BEGIN { printf "%.1f %d %.1f\n", (e - s) / 1e6, r, (f - s) / 1e6 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# A first run of each, not counted in the medians: the app's data folder then holds the catalogue and
# position of a previous start, as on a phone that has run the app before, and both programs' files are in
# the page cache, so the counted runs are warm starts.
firstApp=$(run app)
firstBaseline=$(run baseline)
say "$RUNS runs of each, interleaved"
: >"$WORK/app.runs"
: >"$WORK/baseline.runs"
for _ in $(seq "$RUNS"); do
    run app >>"$WORK/app.runs"
    run baseline >>"$WORK/baseline.runs"
done

appMs=$(cut -d' ' -f1 "$WORK/app.runs" | median)
appKb=$(cut -d' ' -f2 "$WORK/app.runs" | median)
baseMs=$(cut -d' ' -f1 "$WORK/baseline.runs" | median)
baseKb=$(cut -d' ' -f2 "$WORK/baseline.runs" | median)
appFirst=$(cut -d' ' -f3 "$WORK/app.runs" | median)
baseFirst=$(cut -d' ' -f3 "$WORK/baseline.runs" | median)
awk -v am="$appMs" -v ak="$appKb" -v bm="$baseMs" -v bk="$baseKb" -v af="$appFirst" -v bf="$baseFirst" \
    -v n="$RUNS" -v cores="$(nproc)" -v qpa="$QT_QPA_PLATFORM" -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
    printf "cold start to the first frame of the home list, median of %d runs each, interleaved (%s, %d cores, load %s)\n", n, qpa, cores, load
    printf "%-10s %10s %10s %14s\n", "program", "start ms", "RSS MiB", "first frame ms"
    printf "%-10s %10.1f %10.1f %14.1f\n", "velmora", am, ak / 1024, af
    printf "%-10s %10.1f %10.1f %14.1f\n", "baseline", bm, bk / 1024, bf
    tr = am / bm; mr = ak / bk
    printf "%-10s %10.2f %10.2f %14.2f\n", "ratio", tr, mr, af / bf
    printf "targets    %10s %10s\n", (tr <= 2 ? "2.00 met" : "2.00 MISSED"), (mr <= 1.5 ? "1.50 met" : "1.50 MISSED")
}'
read -r fam fak _ <<<"$firstApp"
read -r fbm fbk _ <<<"$firstBaseline"
awk -v am="$fam" -v ak="$fak" -v bm="$fbm" -v bk="$fbk" 'BEGIN {
    printf "first run (empty data folder): velmora %.1f ms %.1f MiB, baseline %.1f ms %.1f MiB\n", am, ak / 1024, bm, bk / 1024
}'
