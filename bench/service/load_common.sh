# Shared by the service's load scripts (sourced, not run): installing the load tools, a free port, the
# figures out of wrk's report, and nginx serving files of the service's reply sizes.

say() { printf '\033[1;34m[bench]\033[0m %s\n' "$*" >&2; }

# Installs the Debian packages named after each missing command: install_tools "wrk:wrk" "nginx:nginx-light".
install_tools() {
    local need=() pair
    for pair in "$@"; do
        command -v "${pair%%:*}" >/dev/null || [ -x "/usr/sbin/${pair%%:*}" ] || [ -e "${pair%%:*}" ] ||
            need+=("${pair#*:}")
    done
    [ ${#need[@]} -eq 0 ] && return 0
    say "installing ${need[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
}

# The options of the scripts that measure several catalogue sizes: --companies "N …", --duration SECONDS
# and --data DIR set SIZES, DURATION and DATA; any other goes to the script's own `own_option NAME VALUE`,
# which fails for a name it does not know.
parse_size_options() {
    while [ $# -gt 0 ]; do
        case "$1" in
            --companies) SIZES="$2" ;;
            --duration) DURATION="$2" ;;
            --data) DATA="$2" ;;
            *) { declare -F own_option >/dev/null && own_option "$1" "${2:-}"; } ||
                   { echo "unknown option $1" >&2; exit 2; } ;;
        esac
        shift 2
    done
}

# Servers on the first half of the cores, load generators on the other half: sets CORES, HALF,
# SERVER_CPUS, LOAD_CPUS and LOAD (what pins a load generator).
split_cores() {
    CORES=$(nproc)
    HALF=$(( CORES > 1 ? CORES / 2 : 1 ))
    SERVER_CPUS="0-$(( HALF - 1 ))"
    LOAD_CPUS="$HALF-$(( CORES - 1 ))"
    [ "$CORES" -gt 1 ] || LOAD_CPUS=0
    LOAD="taskset -c $LOAD_CPUS"
}

ratio() { python3 -c "print(f'{$1/$2:.3f}')"; }
# PostgreSQL refuses to run as root: its commands run as the postgres user then.
as_pg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
load_average() { cut -d' ' -f1-3 /proc/loadavg; }

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
rps() { sed -n 's/^Requests\/sec: *\([0-9.]*\)/\1/p'; }
p99() { sed -n 's/^ *99% *\([0-9.]*[a-z]*\)/\1/p'; }
errors() { grep -E 'Socket errors|Non-2xx' || echo "none"; }

# The start of a bench on both stores: wrk and PostgreSQL with PostGIS installed, the cores split
# (split_cores), a scratch folder WORK, the cluster PG kept beside the data (DATA/postgres, CLUSTER its
# script) and PIDS, the processes started; at exit those are stopped, the cluster paused, WORK removed.
start_postgres_bench() {
    install_tools "wrk:wrk" "/usr/lib/postgresql/15/bin/initdb:postgresql-15" \
        "/usr/share/postgresql/15/extension/postgis.control:postgresql-15-postgis-3"
    ulimit -n 65536 2>/dev/null || ulimit -n "$(ulimit -Hn)"
    split_cores
    WORK=$(mktemp -d)
    chmod 755 "$WORK"
    PG="$DATA/postgres"
    PIDS=()
    trap stop_postgres_bench EXIT
}
stop_postgres_bench() {
    local p
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
    "$CLUSTER" pause "$PG" >/dev/null 2>&1 || true
    rm -rf "$WORK"
}

# The cluster kept in PG, resumed (or started there) on the servers' cores: PG_PORT its port, psql_ a
# psql on it.
open_postgres_cluster() {
    export VELMORA_PG_OPTIONS="-c shared_buffers=1GB -c max_connections=400"
    if [ -f "$PG/data/PG_VERSION" ]; then
        say "resuming the kept PostgreSQL cluster on CPUs $SERVER_CPUS"
        taskset -c "$SERVER_CPUS" "$CLUSTER" resume "$PG" >/dev/null
    else
        say "starting a PostgreSQL cluster on CPUs $SERVER_CPUS, kept in $PG"
        taskset -c "$SERVER_CPUS" "$CLUSTER" start "$PG" "$SERVICE" >/dev/null
    fi
    PG_PORT=$(cat "$PG/port")
}
psql_() { psql -q -X -h 127.0.0.1 -p "$PG_PORT" -U postgres -v ON_ERROR_STOP=1 "$@"; }

# Seeds a demo catalogue once into FILE: seed_catalogue SERVICE FILE COMPANIES
seed_catalogue() {
    [ -f "$2" ] && return 0
    mkdir -p "$(dirname "$2")"
    say "seeding $3 companies into $2"
    local start
    start=$(date +%s)
    "$1" seed-demo --db "$2.tmp" --companies "$3" >/dev/null
    local f
    for f in "$2.tmp"*; do mv "$f" "${f/.tmp/}"; done
    say "seeded in $(( $(date +%s) - start )) s"
}

# nginx serving WORK/www on 127.0.0.1:PORT: start_nginx WORK PORT WORKERS [taskset CPUs]. A catalogue
# request (/json.2.0.5.php?…&square=N) gets the file sqN.json, so wrk's script for random positions can
# be run against nginx too and its own cost read off.
start_nginx() {
    local work=$1 port=$2 workers=$3 cpus=${4:-}
    mkdir -p "$work/www" "$work/tmp"
    cat >"$work/nginx.conf" <<CONF
worker_processes $workers;
pid $work/nginx.pid;
error_log $work/nginx.err;
events { worker_connections 4096; }
http {
    access_log off;
    sendfile on;
    keepalive_requests 1000000;
    open_file_cache max=16;
    default_type application/json;
    client_body_temp_path $work/tmp; proxy_temp_path $work/tmp; fastcgi_temp_path $work/tmp;
    uwsgi_temp_path $work/tmp; scgi_temp_path $work/tmp;
    server {
        listen 127.0.0.1:$port; root $work/www;
        location = /json.2.0.5.php { rewrite ^ /sq\$arg_square.json break; }
    }
}
CONF
    local nginx
    nginx=$(command -v nginx || echo /usr/sbin/nginx)
    if [ -n "$cpus" ]; then taskset -c "$cpus" "$nginx" -c "$work/nginx.conf" -p "$work"; else "$nginx" -c "$work/nginx.conf" -p "$work"; fi
}
