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

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
rps() { sed -n 's/^Requests\/sec: *\([0-9.]*\)/\1/p'; }
p99() { sed -n 's/^ *99% *\([0-9.]*[a-z]*\)/\1/p'; }
errors() { grep -E 'Socket errors|Non-2xx' || echo "none"; }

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

# nginx serving WORK/www on 127.0.0.1:PORT: start_nginx WORK PORT WORKERS [taskset CPUs]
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
    server { listen 127.0.0.1:$port; root $work/www; }
}
CONF
    local nginx
    nginx=$(command -v nginx || echo /usr/sbin/nginx)
    if [ -n "$cpus" ]; then taskset -c "$cpus" "$nginx" -c "$work/nginx.conf" -p "$work"; else "$nginx" -c "$work/nginx.conf" -p "$work"; fi
}
