#!/usr/bin/env bash
# The database's primary lost under a storm of follows and saves, on loopback: pg_auto_failover (a monitor,
# a primary and its synchronous standby), two velmora-service instances on the multi-host address, HAProxy
# from docs/deploy in front. Kills the primary's keeper and server with SIGKILL while the load runs and
# checks that every acknowledged follow and save is on the new primary, that every failed request was a
# 503 (never an empty or wrong success), and how long until the service served again (at most 15 s).
# Usage: build/bin/bench-service-failover [SERVICE_BINARY]   (as root, or as a user who may run
# PostgreSQL; VELMORA_FAILOVER_LOAD_SECONDS: the load before the kill and after the 15 s, 5 by default)
set -euo pipefail
ROOT="@CMAKE_SOURCE_DIR@"
SERVICE=${1:-@CMAKE_RUNTIME_OUTPUT_DIRECTORY@/velmora-service}
LOAD="$ROOT/service/tests/support/steady_load.py"
BEFORE=${VELMORA_FAILOVER_LOAD_SECONDS:-5}
PG_BIN=/usr/lib/postgresql/15/bin
for tool in pg_autoctl haproxy; do
    command -v $tool >/dev/null || { echo "needs $tool: apt-get install -y postgresql-15-auto-failover haproxy" >&2; exit 2; }
done
WORK=$(mktemp -d /tmp/velmora-failover.XXXXXX) # short: PostgreSQL's socket paths stay under 107 bytes
chmod 755 "$WORK"
PIDS=()
cleanup() {
    for pid in "${PIDS[@]}"; do kill -9 -- "-$pid" 2>/dev/null || kill -9 "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [ -n "${KEEP:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT
say() { echo "== $*" >&2; }
fail() { echo "FAIL: $*" >&2; KEEP=1; echo "kept: $WORK" >&2; exit 1; }
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
as_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
# Each node in a process group of its own, so that its loss takes the keeper and its server at once.
run_node() {
    if [ "$(id -u)" -eq 0 ]; then
        setsid runuser -u postgres -- pg_autoctl run --pgdata "$WORK/$1" >"$WORK/$1.log" 2>&1 &
    else
        setsid pg_autoctl run --pgdata "$WORK/$1" >"$WORK/$1.log" 2>&1 &
    fi
    PIDS+=($!)
    echo $! >"$WORK/$1.pid"
}
psql_at() { local port=$1; shift; psql -qAtX -h 127.0.0.1 -p "$port" -U postgres -v ON_ERROR_STOP=1 "$@"; }
state_of() { psql_at "$PM" -d pg_auto_failover -c "SELECT reportedstate FROM pgautofailover.node WHERE nodename = '$1'"; }
until_state() {
    for _ in $(seq 600); do [ "$(state_of "$1" 2>/dev/null)" = "$2" ] && return 0; sleep 0.1; done
    fail "node $1 never reached $2 (it is $(state_of "$1" 2>/dev/null))"
}
[ "$(id -u)" -eq 0 ] && chown postgres "$WORK"
export PG_CONFIG=$PG_BIN/pg_config PATH="$PG_BIN:$PATH"

PM=$(free_port)
PA=$(free_port)
PB=$(free_port)
say "monitor on $PM, nodes a on $PA and b on $PB"
as_pg pg_autoctl create monitor --pgdata "$WORK/monitor" --pgport "$PM" --hostname 127.0.0.1 --auth trust \
    --no-ssl >"$WORK/monitor-create.log" 2>&1 || fail "monitor: $(tail -5 "$WORK/monitor-create.log")"
# Failover within seconds instead of the defaults' half minute: a node is unhealthy after 2 s without an
# answer; a standby is promoted 4 s after its primary stopped answering, longer than a cut-off primary
# takes to stop serving by itself (the nodes' network_partition_timeout, 3 s), so two primaries never
# take writes at once.
cat >>"$WORK/monitor/postgresql.conf" <<'CONF'
pgautofailover.health_check_period = 1000
pgautofailover.health_check_timeout = 1000
pgautofailover.health_check_max_retries = 1
pgautofailover.health_check_retry_delay = 500
pgautofailover.node_considered_unhealthy_timeout = 2000
pgautofailover.primary_demote_timeout = 4000
CONF
run_node monitor
MONITOR="postgres://autoctl_node@127.0.0.1:$PM/pg_auto_failover?sslmode=disable"
for _ in $(seq 100); do psql_at "$PM" -d pg_auto_failover -c 'SELECT 1' >/dev/null 2>&1 && break; sleep 0.1; done
node() {
    local name=$1 port=$2
    as_pg pg_autoctl create postgres --pgdata "$WORK/$name" --pgport "$port" --hostname 127.0.0.1 --name "$name" \
        --auth trust --no-ssl --dbname velmora --monitor "$MONITOR" --pgctl "$PG_BIN/pg_ctl" \
        >"$WORK/$name-create.log" 2>&1 || fail "node $name: $(tail -5 "$WORK/$name-create.log")"
    as_pg pg_autoctl config set --pgdata "$WORK/$name" timeout.network_partition_timeout 3 >/dev/null
    run_node "$name"
}
node a "$PA"
until_state a single
for _ in $(seq 300); do psql_at "$PA" -d velmora -c 'SELECT 1' >/dev/null 2>&1 && break; sleep 0.1; done
psql_at "$PA" -d velmora -c 'CREATE EXTENSION postgis; CREATE EXTENSION unaccent;'
# The standby's base backup waits for a checkpoint, by default a spread one (minutes): asked at once.
(while sleep 1; do psql_at "$PA" -d velmora -c CHECKPOINT >/dev/null 2>&1; done) &
CHECKPOINTS=$!
node b "$PB"
kill "$CHECKPOINTS"
until_state b secondary
until_state a primary
sync=$(psql_at "$PA" -d velmora -c 'SHOW synchronous_standby_names')
[ -n "$sync" ] || fail "the standby is not synchronous"
say "primary a, synchronous standby b ($sync)"

DB="postgresql://postgres@127.0.0.1:$PA,127.0.0.1:$PB/velmora?target_session_attrs=read-write&connect_timeout=2"
"$SERVICE" seed-demo --db "$DB" >/dev/null
OWNER_PASSWORD=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
COMPANY=$(psql_at "$PA" -d velmora -c 'SELECT max(id) + 1 FROM company')
cat >"$WORK/owner.json" <<JSON
{"users": [{"id": 900001, "email": "failover@velmora.test", "jmeno": "F", "prijmeni": "O", "password": "$OWNER_PASSWORD"}],
 "companies": [{"id": $COMPANY, "nazev": "Load 0", "gps_lat": 50.0012, "gps_lon": 15.0021, "owner": 900001}]}
JSON
"$SERVICE" import --db "$DB" "$WORK/owner.json" >/dev/null

instance() {
    local name=$1 port
    "$SERVICE" serve --listen 127.0.0.1:0 --db "$DB" --no-migrate --outbox "$WORK/outbox-$name" \
        --public-url https://api.velmora.example --trust-forwarded-for 1 --push-client-id "failover-$name" \
        >"$WORK/$name.out" 2>"$WORK/$name.err" &
    PIDS+=($!)
    for _ in $(seq 300); do
        port=$(sed -n 's/^listening on http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$WORK/$name.out")
        [ -n "$port" ] && { echo "$port" >"$WORK/$name.port"; return 0; }
        sleep 0.1
    done
    fail "instance $name did not start: $(cat "$WORK/$name.err")"
}
instance one
instance two
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=api.velmora.example -addext "subjectAltName=IP:127.0.0.1" \
    -keyout "$WORK/key.pem" -out "$WORK/cert.pem" 2>/dev/null
cat "$WORK/cert.pem" "$WORK/key.pem" >"$WORK/combined.pem"
TLS=$(free_port)
sed -e "s|127.0.0.1:8081|127.0.0.1:$(cat "$WORK/one.port")|" -e "s|127.0.0.1:8082|127.0.0.1:$(cat "$WORK/two.port")|" \
    -e "s|bind :443 ssl crt /etc/haproxy/certs/api.velmora.example.pem|bind 127.0.0.1:$TLS ssl crt $WORK/combined.pem|" \
    -e "/bind :80/d" -e '/^    log \/dev\/log/d' "$ROOT/docs/deploy/haproxy.cfg" >"$WORK/haproxy.cfg"
haproxy -db -f "$WORK/haproxy.cfg" >"$WORK/haproxy.log" 2>&1 &
PIDS+=($!)
ORIGIN="https://127.0.0.1:$TLS"
for _ in $(seq 100); do curl -sf --cacert "$WORK/cert.pem" "$ORIGIN/health" >/dev/null && break; sleep 0.1; done
PASS=$(printf %s "$OWNER_PASSWORD" | md5sum | cut -d' ' -f1)
TOKEN=$(curl -sf --cacert "$WORK/cert.pem" "$ORIGIN/checkUserHash.2.0.1.php?user=failover%40velmora.test&pass=$PASS" |
    python3 -c 'import json, sys; print(json.load(sys.stdin)["user"]["token"])') || fail "the owner cannot log in"

say "follows (8 connections) and saves (1) through HAProxy; the primary is killed after ${BEFORE} s"
common=(--cafile "$WORK/cert.pem" --stop-file "$WORK/stop" --acks "$WORK/acks")
python3 "$LOAD" "$ORIGIN" --kind follow --threads 8 "${common[@]}" >"$WORK/follow.json" &
FOLLOW=$!
python3 "$LOAD" "$ORIGIN" --kind save --token "$TOKEN" --company "$COMPANY" "${common[@]}" >"$WORK/save.json" &
SAVE=$!
START=$(date +%s.%N)
sleep "$BEFORE"
KILLED=$(date +%s.%N)
postmaster=$(head -1 "$WORK/a/postmaster.pid")
kill -9 -- "-$(cat "$WORK/a.pid")" 2>/dev/null || true
for _ in $(seq 50); do kill -0 "$postmaster" 2>/dev/null || break; sleep 0.1; done
kill -0 "$postmaster" 2>/dev/null && fail "the primary's server outlived its node's loss"
say "primary a killed at $(python3 -c "print(round($KILLED - $START, 2))") s"
until_state b wait_primary
PROMOTED=$(date +%s.%N)
say "b promoted $(python3 -c "print(round($PROMOTED - $KILLED, 2))") s after the kill"
# The load goes on for 15 s after the kill, the time the service has to serve again, and BEFORE more.
python3 -c "import time; time.sleep(max(0, $KILLED + 15 + $BEFORE - time.time()))"
touch "$WORK/stop"
wait "$FOLLOW" "$SAVE"

# Each instance's listening connection found the new primary and listens there.
listeners=$(psql_at "$PB" -d velmora -c "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'velmora listener'")
[ "$listeners" = 2 ] || fail "$listeners of the 2 instances listen on the new primary"

# Every acknowledged write on the new primary.
grep '^follow ' "$WORK/acks" | awk '{print $2 "\t" $3}' >"$WORK/follows.tsv" || true
acked=$(wc -l <"$WORK/follows.tsv")
missing=$(psql_at "$PB" -d velmora <<SQL
CREATE TEMP TABLE acked (token text, company bigint);
\copy acked FROM '$WORK/follows.tsv'
SELECT count(*) FROM acked a WHERE NOT EXISTS
    (SELECT 1 FROM follow f JOIN device d ON d.id = f.device_id WHERE d.token = a.token AND f.company_id = a.company);
SQL
)
last_save=$(grep '^save ' "$WORK/acks" | tail -1 | awk '{print $NF}')
stored=$(psql_at "$PB" -d velmora -c "SELECT nazev FROM company WHERE id = $COMPANY" | awk '{print $NF}')
python3 - "$WORK" "$START" "$KILLED" "$PROMOTED" "$acked" "$missing" "${last_save:-0}" "${stored:-0}" <<'PY'
import json, os, sys
work = sys.argv[1]
start, killed, promoted = map(float, sys.argv[2:5])
acked, missing, last_save, stored = int(sys.argv[5]), int(sys.argv[6]), int(sys.argv[7]), int(sys.argv[8])
problems = []
print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
print(f"primary killed {killed - start:.2f} s into the load; standby promoted after {promoted - killed:.2f} s")
for kind in ("follow", "save"):
    s = json.load(open(f"{work}/{kind}.json"))
    back = s["recovered"] - (killed - start) if s["recovered"] is not None else None
    print(f"{kind:7} {s['requests']} requests, {s['successes']} acknowledged, failures {s['failures'] or 'none'}, "
          f"served again {'%.2f s after the kill' % back if back is not None else '(no failure)'}")
    if set(s["failures"]) - {"status 503"}:
        problems.append(f"{kind}: a failure other than 503: {s['failures']}")
    if back is not None and back > 15:
        problems.append(f"{kind}: served again only {back:.1f} s after the kill")
print(f"acknowledged follows {acked}, missing on the new primary {missing}")
print(f"last acknowledged save 'Load {last_save}', the new primary holds 'Load {stored}'")
if missing:
    problems.append(f"{missing} acknowledged follows lost")
if stored < last_save:
    problems.append("an acknowledged save lost")
for p in problems:
    print("FAIL:", p)
sys.exit(1 if problems else 0)
PY
