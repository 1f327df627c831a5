#!/usr/bin/env bash
# The Debian package as an operator gets it: built by cpack from the build folder BUILD (its binary
# stripped), unpacked into a scratch root WORK/root, and tried there: what it holds and leaves out, the
# installed binary's --version, a migrate on a fresh database, its shipped configuration checked, the
# systemd unit verified, the user and folders made in the scratch root with their private modes.
set -euo pipefail
BUILD="$1"
WORK="$2"
rm -rf "$WORK"
mkdir -p "$WORK"
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$WORK"/out/velmora-service_*.deb)
[ -f "$deb" ] || fail "no .deb in $WORK/out"
dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$WORK/contents"
for wanted in /usr/bin/velmora-service /usr/share/man/man1/velmora-service.1.gz /etc/velmora/service.conf \
    /usr/lib/systemd/system/velmora@.service /usr/lib/sysusers.d/velmora.conf /usr/lib/tmpfiles.d/velmora.conf \
    /usr/share/velmora/broker/mosquitto.conf.in /usr/share/velmora/broker/acl \
    /usr/share/doc/velmora-service/service.md /usr/share/doc/velmora-service/copyright \
    /usr/share/doc/velmora-service/examples/nginx.conf; do
    grep -qx "$wanted" "$WORK/contents" || fail "the package lacks $wanted"
done
! grep -qi 'graph.standin\|graph_standin\|velmora-service-tests\|/bin/velmora$' "$WORK/contents" ||
    fail "the package holds what is only for tests or the app: $(grep -i 'standin\|tests\|/bin/velmora$' "$WORK/contents")"
dpkg-deb --field "$deb" Depends | grep -q 'libsqlite3' || fail "Depends names no shared library: $(dpkg-deb --field "$deb" Depends)"
dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qx './conffiles' || fail "no conffiles"

root="$WORK/root"
dpkg-deb -x "$deb" "$root"
bin="$root/usr/bin/velmora-service"
readelf -S "$bin" | grep -q '\.debug_info' && fail "the installed binary keeps its debug information"
size=$(stat -c %s "$bin")
[ "$size" -lt 20000000 ] || fail "the installed binary is $size bytes"

version=$("$bin" --version)
[[ "$version" =~ ^velmora-service\ [0-9]+\.[0-9]+\.[0-9]+\ \(commit\ [0-9a-f]{7,}(-modified)?\)$ ]] ||
    fail "--version said: $version"
migrated=$("$bin" migrate --db "$WORK/fresh.sqlite")
[[ "$migrated" =~ ^schema\ at\ version\ [1-9][0-9]*$ ]] || fail "migrate said: $migrated"
"$bin" config check "$root/etc/velmora/service.conf" >/dev/null || fail "the shipped configuration does not check"
zcat "$root/usr/share/man/man1/velmora-service.1.gz" | grep -q 'backup' || fail "the man page lacks the commands"
# Debian's machine-readable copyright file, with the licences of what is compiled in.
copyright="$root/usr/share/doc/velmora-service/copyright"
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in Debian's machine-readable format"
for licence in BSL-1.0 CC-BY-4.0; do
    grep -q "^License: $licence\$" "$copyright" || fail "the copyright file lacks the $licence licence"
done

# The user and its folders, made as the package's postinst makes them, in the scratch root.
mkdir -p "$root/etc"
touch "$root/etc/passwd" "$root/etc/group"
systemd-sysusers --root="$root" >/dev/null || fail "systemd-sysusers"
uid=$(awk -F: '$1 == "velmora" { print $3 }' "$root/etc/passwd")
[ -n "$uid" ] || fail "no velmora user made"
grep -q '^adm:' "$root/etc/group" || echo "adm:x:4:" >>"$root/etc/group"
systemd-tmpfiles --root="$root" --create >/dev/null 2>&1 || true
for entry in "var/lib/velmora 700" "var/lib/velmora/outbox 700" "var/log/velmora 750"; do
    set -- $entry
    [ "$(stat -c '%a %u' "$root/$1")" = "$2 $uid" ] || fail "/$1 is $(stat -c '%a %u' "$root/$1" 2>&1), not $2 owned by $uid"
done

if command -v systemd-analyze >/dev/null; then
    # The rest of a system the unit is verified against: the host's targets and slices, and kill.
    cp -n /usr/lib/systemd/system/*.target /usr/lib/systemd/system/*.slice "$root/usr/lib/systemd/system/"
    mkdir -p "$root/bin"
    cp /bin/kill "$root/bin/kill"
    MANPATH="$root/usr/share/man:" systemd-analyze --root="$root" verify \
        "$root/usr/lib/systemd/system/velmora@service.service" >"$WORK/verify.log" 2>&1 ||
        { cat "$WORK/verify.log" >&2; fail "systemd-analyze verify"; }
    # It warns of a value it cannot parse and still exits 0.
    [ ! -s "$WORK/verify.log" ] || { cat "$WORK/verify.log" >&2; fail "systemd-analyze verify complains"; }
fi
echo "package $(basename "$deb"): $(wc -l <"$WORK/contents") entries, binary $size bytes, $version"
