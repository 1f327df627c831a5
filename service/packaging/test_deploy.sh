#!/usr/bin/env bash
# The examples of docs/deploy tried against the real parts on loopback: nginx and HAProxy each as the TLS
# proxy in front of two velmora-service instances (TLS, round robin, a 12 MB upload let through and a
# larger one refused, connections to the instances kept alive, plain HTTP sent to https; behind HAProxy,
# one instance stopped under load without a failed request), and Mosquitto with the devices' TLS listener
# and the service's plain one. Each example is used as written, with only its addresses, ports and file
# paths moved into the scratch folder.
# Usage: test_deploy.sh SERVICE_BINARY DEPLOY_DIR ACL_FILE WORK_DIR LOAD_CLIENT
set -euo pipefail
SERVICE="$1"
DEPLOY="$2"
ACL="$3"
WORK="$4"
LOAD="$5"
rm -rf "$WORK"
mkdir -p "$WORK/tmp"
chmod 777 "$WORK/tmp"
PIDS=()
cleanup() {
    for pid in "${PIDS[@]}" $(cat "$WORK"/*.pid 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
# Waits (bounded) until COMMAND succeeds.
until_ok() {
    for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=api.velmora.example \
    -addext "subjectAltName=DNS:api.velmora.example,DNS:push.velmora.example,IP:127.0.0.1" \
    -keyout "$WORK/key.pem" -out "$WORK/cert.pem" 2>/dev/null
cat "$WORK/cert.pem" "$WORK/key.pem" >"$WORK/combined.pem"

# Two instances, as the examples expect them: loopback, trusting the proxy's X-Forwarded-For; each
# serves the demo catalogue from a file of its own.
"$SERVICE" seed-demo --db "$WORK/a.sqlite" >/dev/null
cp "$WORK/a.sqlite" "$WORK/b.sqlite"
# instance NAME: started in this shell (so that its exit status can be waited for); its port in PORT.
instance() {
    local name="$1"
    "$SERVICE" serve --listen 127.0.0.1:0 --db "$WORK/$name.sqlite" --access-log "$WORK/$name.log" \
        --public-url https://api.velmora.example --trust-forwarded-for 1 >"$WORK/$name.out" 2>&1 &
    echo $! >"$WORK/$name.pid"
    for _ in $(seq 100); do
        PORT=$(sed -n 's/^listening on http:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$WORK/$name.out")
        [ -n "$PORT" ] && return 0
        sleep 0.1
    done
    fail "instance $name did not start: $(cat "$WORK/$name.out")"
}
instance a
A=$PORT
instance b
B=$PORT
head -c 12000000 /dev/zero | tr '\0' 'A' | sed 's/^/img=/' >"$WORK/upload-12mb"
head -c 14000000 /dev/zero | tr '\0' 'A' | sed 's/^/img=/' >"$WORK/upload-14mb"

# The proxy in front of both: TLS on TLS_PORT for api.velmora.example, plain HTTP on PLAIN_PORT.
try_proxy() {
    local name="$1" tls="$2" plain="$3" origin="https://api.velmora.example:$2" lines_a lines_b code
    local curl=(curl -sS --cacert "$WORK/cert.pem" --resolve "api.velmora.example:$tls:127.0.0.1")
    until_ok "${curl[@]}" -f "$origin/health" || fail "$name: no answer over TLS"
    [ "$("${curl[@]}" "$origin/health")" = ok ] || fail "$name: /health"
    lines_a=$(wc -l <"$WORK/a.log")
    lines_b=$(wc -l <"$WORK/b.log")
    for _ in 1 2 3 4 5 6; do "${curl[@]}" -o /dev/null "$origin/health"; done
    [ "$(wc -l <"$WORK/a.log")" -gt "$lines_a" ] && [ "$(wc -l <"$WORK/b.log")" -gt "$lines_b" ] ||
        fail "$name: the requests did not reach both instances"
    # A picture save of 12 MB reaches an instance, whose answer is JSON (the proxy's own are pages); one of
    # 14 MB the proxy refuses itself.
    code=$("${curl[@]}" -o "$WORK/$name-upload" -w '%{http_code}' -H 'Content-Type: application/x-www-form-urlencoded' \
        --data-binary "@$WORK/upload-12mb" "$origin/mobileEdit2.0.4.php?itemId=1")
    grep -q '^{"success":false' "$WORK/$name-upload" ||
        fail "$name: a 12 MB upload did not reach an instance ($code $(head -c 200 "$WORK/$name-upload"))"
    code=$("${curl[@]}" -o "$WORK/$name-upload" -w '%{http_code}' -H 'Content-Type: application/x-www-form-urlencoded' \
        --http1.1 --data-binary "@$WORK/upload-14mb" "$origin/mobileEdit2.0.4.php?itemId=1" || true)
    [ "$code" = 413 ] && ! grep -q '"success"' "$WORK/$name-upload" ||
        fail "$name: a 14 MB upload got $code $(head -c 200 "$WORK/$name-upload")"
    # Kept alive: connections from the proxy to the instances stay open after their replies.
    ss -Htn state established "( dport = :$A or dport = :$B )" | grep -q . ||
        fail "$name: no connection to the instances was kept"
    code=$(curl -sS -o /dev/null -w '%{http_code} %{redirect_url}' -H 'Host: api.velmora.example' "http://127.0.0.1:$plain/health")
    [[ "$code" == "301 https://api.velmora.example"* ]] || fail "$name: plain HTTP got $code"
    echo "$name: TLS, both instances, 12 MB through and 14 MB refused, kept alive, https redirect"
}

# The proxy $1 (TLS on $2) names each request: the instance answers with the proxy's id (of the form $3),
# and the proxy's log $4 and an instance's access log both end a line with it.
named_request() {
    local name="$1" tls="$2" form="$3" log="$4" id
    id=$(curl -sS --cacert "$WORK/cert.pem" --resolve "api.velmora.example:$tls:127.0.0.1" -o /dev/null -D - \
        "https://api.velmora.example:$tls/health?id-check" | tr -d '\r' | awk -F': ' 'tolower($1) == "x-request-id" { print $2 }')
    [[ "$id" =~ $form ]] || fail "$name: the reply's X-Request-Id is '$id', not $name's own"
    for _ in $(seq 50); do
        grep -q "request_id=$id\$" "$log" && grep -q " $id\$" "$WORK/a.log" "$WORK/b.log" && break
        sleep 0.1
    done
    grep -q "request_id=$id\$" "$log" || fail "$name: its log does not name the request $id"
    grep -q " $id\$" "$WORK/a.log" "$WORK/b.log" || fail "$name: no instance logged the request $id"
    echo "$name: the request id $id in the reply, $name's line and the instance's"
}

# Lines in an instance's access log.
served() { wc -l <"$WORK/$1.log"; }
# Until the access log of instance $1 passes $2 lines (bounded).
until_served() {
    for _ in $(seq 300); do [ "$(served "$1")" -gt "$2" ] && return 0; sleep 0.1; done
    fail "instance $1 served no more than $2 requests"
}

# Catalogue requests through the proxy from 16 connections; instance a gets SIGTERM while they come and
# finishes what it runs; the proxy sends the rest to b. Not one request may fail.
graceful_stop() {
    local tls="$1" a_pid load_pid summary
    a_pid=$(cat "$WORK/a.pid")
    python3 "$LOAD" "https://127.0.0.1:$tls" --cafile "$WORK/cert.pem" --kind catalogue --threads 16 \
        --stop-file "$WORK/load-stop" >"$WORK/load.json" 2>"$WORK/load.err" &
    load_pid=$!
    until_served a $(($(served a) + 500))
    kill -TERM "$a_pid"
    local status=0
    wait "$a_pid" 2>/dev/null || status=$?
    rm -f "$WORK/a.pid"
    [ "$status" = 0 ] || fail "instance a ended with $status on SIGTERM"
    until_served b $(($(served b) + 2000))
    touch "$WORK/load-stop"
    wait "$load_pid" || fail "the load client failed: $(cat "$WORK/load.err")"
    summary=$(cat "$WORK/load.json")
    python3 -c 'import json, sys; s = json.loads(sys.argv[1]); sys.exit(0 if s["successes"] > 0 and not s["failures"] else 1)' \
        "$summary" || fail "haproxy: requests failed while an instance stopped: $summary"
    echo "haproxy: instance a stopped under load, no request failed: $summary"
}

if command -v nginx >/dev/null; then
    TLS=$(free_port)
    PLAIN=$(free_port)
    sed -e "s|127.0.0.1:8081|127.0.0.1:$A|" -e "s|127.0.0.1:8082|127.0.0.1:$B|" \
        -e "s|listen 443 ssl http2;|listen 127.0.0.1:$TLS ssl http2;|" -e "s|listen 80;|listen 127.0.0.1:$PLAIN;|" \
        -e '/listen \[::\]/d' -e "s|/etc/letsencrypt/live/api.velmora.example/fullchain.pem|$WORK/cert.pem|" \
        -e "s|/etc/letsencrypt/live/api.velmora.example/privkey.pem|$WORK/key.pem|" \
        -e "s|/var/log/nginx/velmora.log|$WORK/nginx-velmora.log|" \
        "$DEPLOY/nginx.conf" >"$WORK/velmora-nginx.conf"
    cat >"$WORK/nginx-main.conf" <<CONF
daemon off;
pid $WORK/nginx.pid;
error_log $WORK/nginx-error.log;
events {}
http {
    access_log $WORK/nginx-access.log;
    client_body_temp_path $WORK/tmp/body;
    proxy_temp_path $WORK/tmp/proxy;
    fastcgi_temp_path $WORK/tmp/fastcgi;
    uwsgi_temp_path $WORK/tmp/uwsgi;
    scgi_temp_path $WORK/tmp/scgi;
    include $WORK/velmora-nginx.conf;
}
CONF
    nginx -t -q -c "$WORK/nginx-main.conf" || fail "nginx refuses the example"
    nginx -c "$WORK/nginx-main.conf" &
    PIDS+=($!)
    try_proxy nginx "$TLS" "$PLAIN"
    named_request nginx "$TLS" '^[0-9a-f]{32}$' "$WORK/nginx-velmora.log"
else
    echo "nginx is not installed (package nginx-light): its example is not tried"
fi

if command -v haproxy >/dev/null; then
    TLS=$(free_port)
    PLAIN=$(free_port)
    sed -e "s|127.0.0.1:8081|127.0.0.1:$A|" -e "s|127.0.0.1:8082|127.0.0.1:$B|" \
        -e "s|bind :443 ssl crt /etc/haproxy/certs/api.velmora.example.pem|bind 127.0.0.1:$TLS ssl crt $WORK/combined.pem|" \
        -e "s|bind :80|bind 127.0.0.1:$PLAIN|" -e 's|^    log /dev/log local0|    log stdout format raw local0|' \
        "$DEPLOY/haproxy.cfg" >"$WORK/haproxy.cfg"
    haproxy -c -q -f "$WORK/haproxy.cfg" || fail "HAProxy refuses the example"
    haproxy -db -f "$WORK/haproxy.cfg" >"$WORK/haproxy.log" 2>&1 &
    PIDS+=($!)
    try_proxy haproxy "$TLS" "$PLAIN"
    named_request haproxy "$TLS" '^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$' "$WORK/haproxy.log"
    graceful_stop "$TLS"
else
    echo "haproxy is not installed: its example is not tried"
fi

# The broker: the service publishes on the plain loopback listener, a device reads over TLS only.
PLAIN=$(free_port)
TLS=$(free_port)
service_password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
device_password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
touch "$WORK/passwd"
mosquitto_passwd -b "$WORK/passwd" velmora-service "$service_password"
mosquitto_passwd -b "$WORK/passwd" velmora-device "$device_password"
sed -e "s|listener 1883 127.0.0.1|listener $PLAIN 127.0.0.1|" -e "s|^listener 8883$|listener $TLS 127.0.0.1|" \
    -e "s|/etc/mosquitto/velmora.passwd|$WORK/passwd|" -e "s|/usr/share/velmora/broker/acl|$ACL|" \
    -e "s|/etc/mosquitto/certs/push.velmora.example.crt|$WORK/cert.pem|" \
    -e "s|/etc/mosquitto/certs/push.velmora.example.key|$WORK/key.pem|" "$DEPLOY/mosquitto.conf" >"$WORK/mosquitto.conf"
# Debian's own file sets persistence; the scratch broker runs as this user.
printf 'persistence false\nuser %s\nlog_dest file %s/mosquitto.log\n' "$(id -un)" "$WORK" >>"$WORK/mosquitto.conf"
mosquitto -c "$WORK/mosquitto.conf" &
PIDS+=($!)
device=(-u velmora-device -P "$device_password" -i device-token-1 -t velmora/device/device-token-1)
until_ok mosquitto_pub -h 127.0.0.1 -p "$PLAIN" -u velmora-service -P "$service_password" \
    -t velmora/device/device-token-1 -q 1 -r -m '{"alert":"Dnes koláče","id":"1"}' || fail "the service cannot publish"
got=$(mosquitto_sub -h 127.0.0.1 -p "$TLS" --cafile "$WORK/cert.pem" "${device[@]}" -C 1 -W 10)
[ "$got" = '{"alert":"Dnes koláče","id":"1"}' ] || fail "the device over TLS got: $got"
! mosquitto_sub -h 127.0.0.1 -p "$TLS" "${device[@]}" -C 1 -W 3 >/dev/null 2>&1 ||
    fail "the devices' listener took a connection without TLS"
! mosquitto_sub -h 127.0.0.1 -p "$TLS" --cafile "$WORK/cert.pem" -i anonymous -t velmora/device/device-token-1 \
    -C 1 -W 3 >/dev/null 2>&1 || fail "an anonymous device was let in"
echo "mosquitto: the service's plain loopback listener, the device's message over TLS, no plain or anonymous device"
