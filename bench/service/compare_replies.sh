#!/usr/bin/env bash
# Two builds of the service on the same database, asked the same table of catalogue, search, suggestion
# and detail requests (dense city, village, far from anything, outside the country, both sides of the
# zero lines, pages, followed and own companies, filters, one-letter and mistyped words, open now): every
# reply must be the same bytes. When the new build migrates the schema, give it a copy of the database of
# its own (the old build refuses a newer schema). One build on a SQLite file and its PostgreSQL copy
# (`velmora-service copy`) compares the two stores: the open-now rows are asked of both in one minute.
#   compare_replies.sh OLD_BINARY NEW_BINARY DATABASE [NEW_DATABASE]
set -euo pipefail
OLD=$1 NEW=$2 DB=$3 NEW_DB=${4:-$3}
WORK=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done; rm -rf "$WORK"; }
trap cleanup EXIT

# Started here, not in a command substitution, so that the cleanup knows their ids.
start() {
    "$1" serve --listen 127.0.0.1:0 --db "$3" >"$WORK/$2.out" 2>"$WORK/$2.err" &
    pids+=($!)
}
address() {
    for _ in $(seq 300); do [ -s "$WORK/$1.out" ] && break; sleep 0.1; done
    sed -n 's/^listening on \(http:\/\/.*\)$/\1/p' "$WORK/$1.out"
}
start "$OLD" old "$DB"
start "$NEW" new "$NEW_DB"
old=$(address old)
new=$(address new)
[ -n "$old" ] && [ -n "$new" ] || { cat "$WORK"/*.err >&2; exit 1; }

at() { # LAT LON: the split position parameters
    local la=$1 lo=$2
    printf 'gps_lat_a=%s&gps_lat_b=%s&gps_lon_a=%s&gps_lon_b=%s' "${la%%.*}" "$( [[ $la == *.* ]] && echo "${la#*.}")" \
        "${lo%%.*}" "$( [[ $lo == *.* ]] && echo "${lo#*.}")"
}
requests=()
for place in "50.0755 14.4378" "50 15" "49.6071 15.5804" "48.62 16.9" "52.52 13.405" "0 0" "-0.5 -0.5" "51.5 -0.1"; do
    read -r la lo <<<"$place"
    p=$(at "$la" "$lo")
    for sq in 1 10 150 2000; do
        requests+=("/json.2.0.5.php?$p&beginWith=0&showCount=25&square=$sq")
    done
    requests+=("/json.2.0.5.php?$p&beginWith=25&showCount=25&square=150")
    requests+=("/json.2.0.5.php?$p&beginWith=0&showCount=100&square=150&favs[]=1&favs[]=7&favs[]=123456&favs[]=999999&userId=1")
    requests+=("/search.2.0.5.php?fulltext=pekarna&$p&square=2000&prace=false")
    requests+=("/search.2.0.5.php?fulltext=&$p&square=150&prace=true")
    requests+=("/search.2.0.5.php?fulltext=&$p&square=150&prace=false&cat=3")
    requests+=("/search.2.0.5.php?fulltext=kav%20pra&$p&square=50&prace=false")
    # A one-letter word (the walk nearest first), with a rare filter; a mistyped word; suggestions; the
    # companies open now, in the list and in a search.
    requests+=("/search.2.0.5.php?fulltext=p&$p&square=100&prace=true")
    requests+=("/search.2.0.5.php?fulltext=k&$p&square=10&prace=false&cat=3")
    requests+=("/search.2.0.5.php?fulltext=pekrna&$p&square=2000&prace=false")
    requests+=("/api/suggestions?fulltext=pek&$p&square=10")
    requests+=("/api/suggestions?fulltext=kvetinarstv&$p&square=50")
    requests+=("/json.2.0.5.php?$p&beginWith=0&showCount=25&square=10&otevreno=1")
    requests+=("/search.2.0.5.php?fulltext=pekarna&$p&square=150&prace=false&otevreno=1")
done
for id in 1 2 77 4242 999999 123456789; do requests+=("/json_detail.2.0.1.php?id=$id"); done

differ=0
for r in "${requests[@]}"; do
    curl -sS -H 'Host: velmora.test' "$old$r" -o "$WORK/a"
    curl -sS -H 'Host: velmora.test' "$new$r" -o "$WORK/b"
    if ! cmp -s "$WORK/a" "$WORK/b"; then
        echo "DIFFERENT: $r"
        differ=$((differ + 1))
    fi
done
echo "${#requests[@]} requests, $differ different"
[ "$differ" -eq 0 ]
