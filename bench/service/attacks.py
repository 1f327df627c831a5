#!/usr/bin/env python3
"""Attacks on velmora-service from outside, as an attacker and as a bad network would try them, each
printing one line with its figure. Only loopback addresses are used; every service runs from a fresh
demo database in a temporary folder and is stopped at the end.

    [VELMORA_SERVICE=BINARY] bench-service-attacks [--only NAME ...]

Names: body-hold, cache-growth, slowloris, emfile, token-after-change, lockout, encoded-secrets,
foreign-host, sigterm, scans, picture-growth, login-loop, login-flood, change-pass-timing, mail-injection,
readiness, push-token-paths, missing-token, large-upload, body-budget, slow-body, sigterm-keepalive, sighup,
store-outage, pg-outage, burst.

Needs: wrk (cache-growth, login-loop, login-flood, store-outage, pg-outage), PostgreSQL 15 (pg-outage
starts a private cluster), prlimit (emfile), cjpeg from
libjpeg-turbo-progs (scans, picture-growth, large-upload, body-budget), and open files for burst's 5000
connections: the script raises its soft limit to the hard one, which must be at least 6000 (`ulimit -Hn`;
raise it in /etc/security/limits.conf or with `prlimit --nofile=20000`).
"""
import argparse
import base64
import contextlib
import hashlib
import http.client
import json
import os
import re
import resource
import selectors
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

# VELMORA_SERVICE runs the attacks on another build of the service, for a figure side by side.
SERVICE = os.environ.get("VELMORA_SERVICE", "@CMAKE_RUNTIME_OUTPUT_DIRECTORY@/velmora-service")
RANDOM_POSITION = "@CMAKE_CURRENT_SOURCE_DIR@/random_position.lua"
POSTGRES_CLUSTER = "@CMAKE_SOURCE_DIR@/service/tests/support/postgres_cluster.sh"


def md5(text):
    return hashlib.md5(text.encode()).hexdigest()


class Service:
    """One velmora-service process on a free loopback port."""

    def __init__(self, work, name, args=(), nofile=None, again=False, stderr=None):
        self.folder = os.path.join(work, name)
        self.db = os.path.join(self.folder, "service.sqlite")
        if not again:
            os.makedirs(self.folder)
            seeded = subprocess.run([SERVICE, "seed-demo", "--db", self.db], capture_output=True, text=True,
                                    check=True)
            self.owners = re.findall(r"^\s+(\S+@\S+) / (\S+)$", seeded.stdout, re.M)
        self.log = os.path.join(self.folder, "access.log")
        command = [SERVICE, "serve", "--listen", "127.0.0.1:0", "--db", self.db, "--access-log", self.log,
                   *args]
        if nofile:
            command = ["prlimit", f"--nofile={nofile}:{nofile}", "--", *command]
        self.stderr = os.path.join(self.folder, "stderr.log") if stderr else None
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE,
                                        stderr=open(self.stderr, "w") if stderr else subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        match = re.match(r"listening on http://127\.0\.0\.1:(\d+)", line)
        if not match:
            raise RuntimeError(f"the service did not start: {line!r}")
        self.port = int(match.group(1))

    def pid(self):
        return self.process.pid

    def rss_mb(self):
        with open(f"/proc/{self.pid()}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        return 0.0

    def cpu_seconds(self):
        with open(f"/proc/{self.pid()}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def connect(port, source="127.0.0.1", timeout=5.0):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.settimeout(timeout)
    s.bind((source, 0))
    s.connect(("127.0.0.1", port))
    return s


def read_reply(s, timeout=5.0):
    """The whole reply of a request sent with Connection: close, or what came before the timeout."""
    s.settimeout(timeout)
    data = b""
    try:
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
    except (socket.timeout, ConnectionResetError):
        pass
    return data


def status_of(reply):
    match = re.match(rb"HTTP/1\.1 (\d+)", reply)
    return int(match.group(1)) if match else 0


def body_of(reply):
    return reply.split(b"\r\n\r\n", 1)[1] if b"\r\n\r\n" in reply else b""


def request(port, target, method="GET", body=b"", headers=None, source="127.0.0.1", timeout=10.0):
    headers = {"Host": f"127.0.0.1:{port}", **(headers or {})}
    head = f"{method} {target} HTTP/1.1\r\nConnection: close\r\n"
    for name, value in headers.items():
        head += f"{name}: {value}\r\n"
    if body or method == "POST":
        head += f"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: {len(body)}\r\n"
    s = connect(port, source, timeout)
    s.sendall(head.encode() + b"\r\n" + body)
    reply = read_reply(s, timeout)
    s.close()
    return status_of(reply), body_of(reply)


def catalogue(show_count=25, square=10):
    return ("/json.2.0.5.php?gps_lat_a=50&gps_lat_b=08&gps_lon_a=14&gps_lon_b=42&beginWith=0"
            f"&showCount={show_count}&square={square}")


def login(port, email, password, headers=None):
    status, body = request(port, "/checkUserHash.2.0.1.php?user=" + urllib.parse.quote(email, safe="") +
                           "&pass=" + md5(password), headers=headers)
    try:
        return status, json.loads(body)
    except ValueError:
        return status, {}


# --- the attacks ----------------------------------------------------------------------------------------

def body_hold(work):
    service = Service(work, "body-hold")
    before = service.rss_mb()
    held = []
    for _ in range(150):
        s = connect(service.port)
        s.sendall(b"POST /health HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                  b"Content-Length: 16777216\r\n\r\n")
        held.append(s)
    # The clients go on sending their bodies; a service that reads them grows by 16 MB each.
    chunk = b"x" * (1 << 20)
    for _ in range(4):
        for s in held:
            try:
                s.send(chunk, socket.MSG_DONTWAIT)
            except OSError:
                pass
    time.sleep(1)
    during = service.rss_mb()
    refused = sum(status_of(read_reply(s, 3)) == 413 for s in held)
    for s in held:
        s.close()
    service.stop()
    print(f"body hold: 150 connections sending 16 MB bodies to /health: {refused} refused with 413 from "
          f"their headers; resident memory {before:.0f} MB before, {during:.0f} MB while they send")


def cache_growth(work, seconds=20):
    service = Service(work, "cache-growth")
    samples = [service.rss_mb()]
    wrk = subprocess.Popen(["wrk", "-t4", "-c64", f"-d{seconds}s", "-s", RANDOM_POSITION,
                            f"http://127.0.0.1:{service.port}", "--", "2000", "1000"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    for _ in range(seconds // 5):
        time.sleep(5)
        samples.append(service.rss_mb())
    output = wrk.communicate()[0]
    rate = re.search(r"Requests/sec:\s*([0-9.]+)", output)
    time.sleep(5)
    idle = service.rss_mb()
    service.stop()
    figures = " -> ".join(f"{mb:.0f}" for mb in samples)
    print(f"cache growth: random positions, showCount=1000 square=2000, wrk -t4 -c64 for {seconds} s "
          f"({rate.group(1) if rate else '?'} req/s): resident memory every 5 s {figures} MB, "
          f"after 5 s idle {idle:.0f} MB")


def slowloris(work, count=20000):
    service = Service(work, "slowloris")
    held = []

    def still_open():
        alive = 0
        for s in held:
            if s.fileno() < 0:
                continue
            try:
                if not s.recv(1, socket.MSG_PEEK | socket.MSG_DONTWAIT):
                    s.close()
                    continue
            except BlockingIOError:
                pass
            except OSError:
                s.close()
                continue
            alive += 1
        return alive

    most = 0
    started = time.monotonic()
    for i in range(count):
        try:
            s = connect(service.port, "127.0.0.2", 2)
            s.send(b"G")
            # Checked without waiting: see still_open.
            s.setblocking(False)
            held.append(s)
        except OSError:
            break
        if i % 2000 == 1999:
            most = max(most, still_open())
    seconds = time.monotonic() - started
    most = max(most, still_open())
    asked = time.monotonic()
    status, body = request(service.port, "/health")
    answered_ms = (time.monotonic() - asked) * 1000
    time.sleep(12)
    later = still_open()
    for s in held:
        s.close()
    service.stop()
    print(f"slowloris: {len(held)} slow connections from 127.0.0.2 in {seconds:.0f} s: at most {most} open at "
          f"once, the rest closed at once; /health from 127.0.0.1 meanwhile {status} {body.decode()!r} in "
          f"{answered_ms:.1f} ms; 12 s later {later} open (header time limit)")


def emfile(work, nofile=64, connections=120):
    service = Service(work, "emfile", ["--threads", "8"], nofile=nofile)
    sockets = [connect(service.port) for _ in range(connections)]
    cpu_before = service.cpu_seconds()
    time.sleep(3)
    cpu_share = (service.cpu_seconds() - cpu_before) / 3 * 100
    for s in sockets:
        s.sendall(f"GET {catalogue()} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n".encode())
    outcomes = {"503": 0, "200 with companies": 0, "200 empty": 0, "no answer": 0}
    for s in sockets:
        reply = read_reply(s, 2)
        status = status_of(reply)
        if status == 503:
            outcomes["503"] += 1
        elif status == 200:
            empty = not json.loads(body_of(reply)).get("kovalith")
            outcomes["200 empty" if empty else "200 with companies"] += 1
        else:
            outcomes["no answer"] += 1
        s.close()
    time.sleep(0.5)
    status, body = request(service.port, "/health")
    service.stop()
    counts = ", ".join(f"{n} {name}" for name, n in outcomes.items())
    print(f"EMFILE: nofile {nofile}, {connections} connections: service CPU {cpu_share:.0f} % of a core while "
          f"out of descriptors; catalogue answers: {counts}; afterwards /health {status} {body.decode()!r}")


def token_after_change(work):
    service = Service(work, "token")
    email, password = service.owners[0]
    _, reply = login(service.port, email, password)
    token, company = reply["user"]["token"], reply["user"]["ids"][0]
    write = f"/api/set/opening-hours/token={token}&zaznam={company}" + "".join(
        f"&data[{d}][from]=08%3A00&data[{d}][until]=16%3A00" for d in range(7))
    before = request(service.port, write)[0]
    changed = request(service.port, "/changePass.php?user=" + urllib.parse.quote(email, safe="") +
                      f"&oldpass={md5(password)}&newpass={md5('nove heslo 2')}")[1].decode()
    after_status, after_body = request(service.port, write)
    service.stop()
    print(f"token after change: an owner write with the token {before} before the change, {changed}, "
          f"the same token afterwards {after_status} {after_body.decode()}")


def lockout(work):
    service = Service(work, "lockout", ["--trust-forwarded-for", "1"])
    email, password = service.owners[0]
    for i in range(10):
        login(service.port, email, f"guess {i}", {"X-Forwarded-For": "203.0.113.5"})
    attacker_status, _ = login(service.port, email, password, {"X-Forwarded-For": "203.0.113.5"})
    owner_status, owner = login(service.port, email, password, {"X-Forwarded-For": "198.51.100.7"})
    again_status, _ = login(service.port, email, password, {"X-Forwarded-For": "203.0.113.5"})
    service.stop()
    print(f"lockout from another address: after 10 wrong passwords from 203.0.113.5 the right one from there "
          f"{attacker_status}, from 198.51.100.7 {owner_status} success={owner.get('success')}, then from "
          f"203.0.113.5 again {again_status}")


def encoded_secrets(work):
    service = Service(work, "secrets")
    secrets = [f"S3CRET{i}x{os.getpid()}" for i in range(5)]
    targets = [
        f"/checkUserHash.2.0.1.php?user=a%40b.cz&%70ass={secrets[0]}",
        f"/hodnoceni.php?id_uzivatele=1&id_zaznamu=1&hodnoceni=5&token=vlm&%75serToken={secrets[1]}",
        f"/api/set/opening-hours/token={secrets[2]}&zaznam=1?x=1",
        f"/api/set/opening-hours/%74oken={secrets[3]}&zaznam=1",
        f"/changePass.php?user=a%40b.cz&old%70ass={secrets[4]}&newpass=1",
    ]
    for target in targets:
        request(service.port, target)
    service.stop()
    with open(service.log) as log:
        text = log.read()
    found = sum(secret in text for secret in secrets)
    print(f"encoded secret keys: {len(targets)} requests with percent-encoded secret keys in both forms: "
          f"{found} secrets in the access log of {len(text.splitlines())} lines")


def foreign_host(work):
    service = Service(work, "mail")
    email, _ = service.owners[0]
    status, _ = request(service.port, "/resetPass.php", "POST",
                        ("email=" + urllib.parse.quote(email, safe="")).encode(), {"Host": "evil.example"})
    outbox = os.path.join(service.folder, "outbox")
    mails = [open(os.path.join(outbox, name)).read() for name in os.listdir(outbox)]
    service.stop()
    links = re.findall(r"https?://[^/\s]+/resetPass\.php", "\n".join(mails))
    foreign = sum("evil.example" in mail for mail in mails)
    print(f"foreign host in a mail: reset asked with Host: evil.example ({status}): {len(mails)} mail, "
          f"{foreign} naming evil.example, link to {links[0] if links else 'none'}")


def sigterm(work, count=200):
    service = Service(work, "sigterm")
    held = []
    for _ in range(count):
        s = connect(service.port)
        s.sendall(b"GET /health HTTP/1.1\r\nHost: x\r\n")
        held.append(s)
    time.sleep(0.5)
    started = time.monotonic()
    service.process.send_signal(signal.SIGTERM)
    code = service.process.wait(timeout=30)
    seconds = time.monotonic() - started
    for s in held:
        s.close()
    print(f"SIGTERM with {count} half-sent requests: exit {code} after {seconds:.2f} s")


# 13 000 scans keep the Base64 under 1 MiB, where the builds before these limits cut a body.
SCANS = 13000


def many_scans_jpeg(work, side=4000, scans=SCANS):
    """A valid progressive JPEG of side x side grey pixels whose luma AC scan stands `scans` times: each
    copy is a few bytes (one end-of-band run over the whole picture) but a pass over every block."""
    ppm = os.path.join(work, "grey.ppm")
    with open(ppm, "wb") as out:
        out.write(f"P6 {side} {side} 255\n".encode() + bytes([128]) * (side * side * 3))
    script = os.path.join(work, "scans.txt")
    with open(script, "w") as out:
        out.write("0,1,2: 0-0, 0, 0;\n0: 1-63, 0, 0;\n1: 1-63, 0, 0;\n2: 1-63, 0, 0;\n")
    jpeg = subprocess.run(["cjpeg", "-scans", script, ppm], capture_output=True, check=True).stdout
    os.remove(ppm)

    def segment_end(at):
        end = at + 2 + (jpeg[at + 2] << 8 | jpeg[at + 3])
        if jpeg[at + 1] != 0xDA:
            return end
        while not (jpeg[end] == 0xFF and jpeg[end + 1] != 0 and not 0xD0 <= jpeg[end + 1] <= 0xD7):
            end += 1
        return end

    # The second scan (luma AC) with the tables written before it.
    at, starts = 2, []
    group = None
    while len(starts) < 2:
        if jpeg[at + 1] in (0xC4, 0xDA) and group is None:
            group = at
        if jpeg[at + 1] == 0xDA:
            starts.append(group)
            group = None
        at = segment_end(at)
    start, end = starts[1], at
    return jpeg[:end] + jpeg[start:end] * (scans - 4) + jpeg[end:]


def save_target(company, token, key):
    keys = [("itemId", company), ("nazev", "Pekárna"), ("ulice", "Husova 1"), ("mesto", "Kouřim"),
            ("psc", "281 61"), ("ico", "12345678"), ("telefon", "777 123 456"), ("email", "info@pekarna.cz"),
            ("www", "www.pekarna.cz"), ("popis", "Chléb"), ("nabidka-text", "Koláče"), ("gps_lat", "50.06"),
            ("gps_lon", "14.45"), ("facebook", ""), ("instagram", ""), ("twitter", ""), (key, "1"),
            ("token", token)]
    path = "/mobileEdit2.0.4.php?" if key == "first" else "/mobileEdit2.0.7.php?"
    return path + urllib.parse.urlencode(keys)


def small_jpeg(work):
    """A 64 x 64 picture of noise: every one differs, also once the service has encoded it anew."""
    ppm = os.path.join(work, "small.ppm")
    with open(ppm, "wb") as out:
        out.write(b"P6 64 64 255\n" + os.urandom(64 * 64 * 3))
    return subprocess.run(["cjpeg", ppm], capture_output=True, check=True).stdout


def picture_growth(work, saves=1000):
    service = Service(work, "growth")
    email, password = service.owners[0]
    _, reply = login(service.port, email, password)
    token, company = reply["user"]["token"], reply["user"]["ids"][0]
    for i in range(saves):
        for key, field in (("first", "img"), ("second", "imgNabidka")):
            body = (field + "=").encode() + base64.b64encode(small_jpeg(service.folder))
            status, answer = request(service.port, save_target(company, token, key), "POST", body)
            if status != 200:
                raise RuntimeError(f"save {i}: {status} {answer!r}")

    def pictures():
        with contextlib.closing(sqlite3.connect(service.db)) as db:
            return db.execute("SELECT COUNT(*) FROM picture").fetchone()[0]

    before = pictures()
    service.stop()
    # The sweep runs at the start: a second process on the same file, keeping nothing past its use (the
    # first kept the default 30 days).
    # A build before the sweep knows no retention: it is started as it is.
    usage = subprocess.run([SERVICE, "--help"], capture_output=True, text=True).stdout
    again = Service(work, "growth", ["--retention-days", "0"] if "--retention-days" in usage else [],
                    again=True)
    deadline = time.monotonic() + 10
    while pictures() != 2 and time.monotonic() < deadline:
        time.sleep(0.2)
    after = pictures()
    again.stop()
    print(f"picture growth: {saves} saves of a new logo and a new offer: {before} pictures kept; after the "
          f"next start's sweep {after} (the company names 2)")


def scans(work, uploads=4):
    service = Service(work, "scans", ["--threads", "4"])
    email, password = service.owners[0]
    _, reply = login(service.port, email, password)
    token, company = reply["user"]["token"], reply["user"]["ids"][0]
    jpeg = many_scans_jpeg(service.folder)
    target = save_target(company, token, "first")
    # Base64 as it is: the service reads "+" decoded to a space as "+", and "/" and "=" need no escape.
    body = b"img=" + base64.b64encode(jpeg)

    def upload(results):
        started = time.monotonic()
        status, _ = request(service.port, target, "POST", body, timeout=600)
        results.append((status, time.monotonic() - started))

    alone = []
    upload(alone)
    together, slowest_health = [], 0.0
    threads = [threading.Thread(target=upload, args=(together,)) for _ in range(uploads)]
    for t in threads:
        t.start()
    time.sleep(0.2)
    while any(t.is_alive() for t in threads):
        started = time.monotonic()
        request(service.port, "/health", timeout=600)
        slowest_health = max(slowest_health, time.monotonic() - started)
        time.sleep(0.1)
    for t in threads:
        t.join()
    service.stop()
    statuses = sorted(status for status, _ in together)
    print(f"scans: a {len(jpeg) // 1024} KB progressive 4000 x 4000 JPEG of {SCANS} scans: {alone[0][0]} after "
          f"{alone[0][1]:.2f} s; {uploads} at once on 4 threads: {statuses}, the last after "
          f"{max(seconds for _, seconds in together):.2f} s, /health meanwhile at most {slowest_health * 1000:.0f} ms")


def latencies_ms(port, target, count):
    times = []
    for _ in range(count):
        started = time.perf_counter()
        request(port, target)
        times.append((time.perf_counter() - started) * 1000)
    times.sort()
    return times[len(times) // 2], times[int(len(times) * 0.99)]


def login_loop(work, seconds=10):
    service = Service(work, "login-loop")
    email, password = service.owners[0]
    request(service.port, catalogue())
    quiet = latencies_ms(service.port, catalogue(), 300)
    target = (f"http://127.0.0.1:{service.port}/checkUserHash.2.0.1.php?user=" +
              urllib.parse.quote(email, safe="") + "&pass=" + md5(password))
    loop = subprocess.Popen(["wrk", "-t4", "-c32", f"-d{seconds}s", target], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True)
    time.sleep(1)
    loaded = latencies_ms(service.port, catalogue(), 300)
    out = loop.communicate()[0]
    service.stop()
    tokens = subprocess.run(["sqlite3", service.db, "SELECT COUNT(*) FROM login_token"], capture_output=True,
                            text=True).stdout.strip()
    logins = re.search(r"(\d+) requests in", out)
    refused = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
    print(f"login loop: 32 connections logging in as one owner for {seconds} s ({logins.group(1) if logins else '?'} "
          f"requests, {refused.group(1) if refused else 0} refused): catalogue median {quiet[0]:.1f} -> "
          f"{loaded[0]:.1f} ms, p99 {quiet[1]:.1f} -> {loaded[1]:.1f} ms; {tokens} token rows afterwards")


FLOOD_SCRIPT = """
local n = 0
request = function()
    n = n + 1
    local address = "10." .. (n % 250) .. "." .. (math.floor(n / 250) % 250) .. "." .. math.random(1, 250)
    return wrk.format("GET", "/checkUserHash.2.0.1.php?user=nobody" .. n .. "%40velmora.test&pass=" ..
        "0123456789abcdef0123456789abcdef", {["X-Forwarded-For"] = address})
end
"""


def login_flood(work, seconds=10):
    """Wrong logins from addresses that all differ (behind our proxy), so no limit refuses them: every one
    costs a hash."""
    service = Service(work, "login-flood", ["--trust-forwarded-for", "1"])
    request(service.port, catalogue())
    quiet = latencies_ms(service.port, catalogue(), 300)
    script = os.path.join(service.folder, "flood.lua")
    with open(script, "w") as out:
        out.write(FLOOD_SCRIPT)
    loop = subprocess.Popen(["wrk", "-t4", "-c32", f"-d{seconds}s", "-s", script, f"http://127.0.0.1:{service.port}/"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    time.sleep(1)
    loaded = latencies_ms(service.port, catalogue(), 300)
    out = loop.communicate()[0]
    service.stop()
    logins = re.search(r"(\d+) requests in", out)
    refused = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
    print(f"login flood: 32 connections, wrong logins from ever new addresses for {seconds} s "
          f"({logins.group(1) if logins else '?'} requests, {refused.group(1) if refused else 0} answered later/refused): "
          f"catalogue median {quiet[0]:.1f} -> {loaded[0]:.1f} ms, p99 {quiet[1]:.1f} -> {loaded[1]:.1f} ms")


def change_pass_timing(work, count=30):
    service = Service(work, "change-pass")
    email, _ = service.owners[0]
    def target(user):
        return ("/changePass.php?user=" + urllib.parse.quote(user, safe="") +
                f"&oldpass={md5('wrong')}&newpass={md5('new')}")
    # Over the limits of one pair: each from an address of its own.
    unknown, known = [], []
    for i in range(count):
        for user, times in (("nobody-%d@velmora.test" % i, unknown), (email, known)):
            started = time.perf_counter()
            request(service.port, target(user), source=f"127.0.{i // 200 + 1}.{i % 200 + 2}")
            times.append((time.perf_counter() - started) * 1000)
    service.stop()
    unknown.sort()
    known.sort()
    print(f"password change timing: median {unknown[count // 2]:.1f} ms for an unknown e-mail, "
          f"{known[count // 2]:.1f} ms for a known one with a wrong password")


def mail_injection(work):
    service = Service(work, "mail-injection")
    name = "Jan\r\n\r\nVáš účet byl zablokován. Přihlaste se na http://evil.example/reset\rKonec"
    request(service.port, "/mobileRegister.php?ico=&name=" + urllib.parse.quote(name) +
            "&surname=X&email=jan%40velmora.test")
    outbox = os.path.join(service.folder, "outbox")
    mails = [open(os.path.join(outbox, n), newline="").read() for n in os.listdir(outbox)]
    service.stop()
    mail = mails[0] if mails else ""
    body = mail.split("\r\n\r\n", 1)[1] if "\r\n\r\n" in mail else ""
    print(f"mail injection: a registration name with line breaks and a link: {'http://evil.example' in mail} "
          f"for the link in the mail, {body.count(chr(13)) - body.count(chr(13) + chr(10))} bare CR, "
          f"the greeting line {body.splitlines()[0] if body else 'none'!r}")


def readiness(work):
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    service = Service(work, "readiness", ["--push-broker", f"mqtt://127.0.0.1:{port}"])
    time.sleep(0.5)
    health = request(service.port, "/health")[0]
    ready_status, ready_body = request(service.port, "/ready")
    service.stop()
    print(f"readiness with the broker down: /health {health}, /ready {ready_status} {ready_body.decode()}")


def push_token_paths(work):
    service = Service(work, "push-token")
    secret = f"SECRETTOKEN{os.getpid()}"
    targets = [f"/PUSH/api/0/device/android/{secret}/", f"/PUSH/api/0/device/android/{secret}//x",
               f"/PUSH/api/0/device/{secret}"]
    for target in targets:
        request(service.port, target)
    service.stop()
    with open(service.log) as log:
        found = sum(secret in line for line in log)
    print(f"device token paths: {len(targets)} device registrations framed oddly: {found} with the token in "
          f"the access log")


def missing_token(work):
    service = Service(work, "missing-token")
    status, body = request(service.port, "/sendNotification.php?zaznam_id=1&message=Ahoj")
    service.stop()
    print(f"owner write without a token key: {status} {body.decode()}")


def portrait_jpeg(work):
    """A detailed 1024-pixel picture at quality 80, about a megabyte of JPEG like a sharp portrait."""
    path = os.path.join(work, "portrait")
    if not os.path.exists(path + ".jpg"):
        noise = os.urandom(1024 * 1024 * 3)
        pixels = bytes(b * 5 // 8 for b in noise)
        with open(path + ".ppm", "wb") as ppm:
            ppm.write(b"P6 1024 1024 255\n" + pixels)
        subprocess.run(["cjpeg", "-quality", "80", "-sample", "1x1", "-outfile", path + ".jpg", path + ".ppm"],
                       check=True)
    with open(path + ".jpg", "rb") as jpeg:
        return jpeg.read()


def picture_save(port, company, token):
    """The logo save's target as the app sends it, and the form with the portrait."""
    keys = [("itemId", company), ("nazev", "Pekárna"), ("ulice", "Husova 1"), ("mesto", "Kouřim"),
            ("psc", "281 61"), ("ico", "12345678"), ("telefon", "777 123 456"), ("email", "info@pekarna.cz"),
            ("www", "www.pekarna.cz"), ("popis", "Chléb"), ("nabidka-text", ""), ("gps_lat", "50.06"),
            ("gps_lon", "14.45"), ("facebook", ""), ("instagram", ""), ("twitter", ""), ("first", "1"),
            ("token", token)]
    return "/mobileEdit2.0.4.php?" + urllib.parse.urlencode(keys, quote_via=urllib.parse.quote)


def owner_login(service):
    email, password = service.owners[0]
    _, reply = login(service.port, email, password)
    return reply["user"]["token"], reply["user"]["ids"][0]


def send_chunked(port, target, body, timeout=30.0):
    s = connect(port, timeout=timeout)
    s.sendall(f"POST {target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: "
              "application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n".encode())
    for at in range(0, len(body), 65536):
        piece = body[at:at + 65536]
        s.sendall(f"{len(piece):x}\r\n".encode() + piece + b"\r\n")
    s.sendall(b"0\r\n\r\n")
    reply = read_reply(s, timeout)
    s.close()
    return status_of(reply), body_of(reply)


def large_upload(work):
    service = Service(work, "large-upload")
    token, company = owner_login(service)
    form = b"img=" + urllib.parse.quote(base64.b64encode(portrait_jpeg(work)), safe="").encode()
    target = picture_save(service.port, company, token)
    plain, _ = request(service.port, target, "POST", form, timeout=30)
    chunked, _ = send_chunked(service.port, target, form)
    service.stop()
    print(f"large upload: the owner's 1024-pixel portrait at quality 80, a form of {len(form) / 1e6:.2f} MB: "
          f"with its length {plain}, chunked {chunked}")


def body_budget(work, count=256):
    service = Service(work, "body-budget")
    token, company = owner_login(service)
    held = []
    for _ in range(count):
        s = connect(service.port, "127.0.0.2")
        s.sendall(b"POST /mobileEdit2.0.4.php?itemId=1&token=none HTTP/1.1\r\nHost: x\r\nContent-Type: "
                  b"application/x-www-form-urlencoded\r\nContent-Length: 1048576\r\n\r\n" + b"x" * 4096)
        held.append(s)
    time.sleep(1)
    track, _ = request(service.port, "/track", "POST", b"data=%5B%5D")
    reset, _ = request(service.port, "/resetPass.php", "POST", b"email=nikdo%40example.cz")
    form = b"img=" + urllib.parse.quote(base64.b64encode(portrait_jpeg(work)), safe="").encode()
    save, _ = request(service.port, picture_save(service.port, company, token), "POST", form, timeout=30)
    refused = sum(status_of(read_reply(s, 1)) == 403 for s in held)
    for s in held:
        s.close()
    service.stop()
    print(f"body budget: {count} slow 1 MiB picture saves without a login from 127.0.0.2: {refused} refused "
          f"with 403 from their headers; meanwhile /track {track}, the reset form {reset}, the owner's "
          f"picture save {save}")


def slow_body(work):
    service = Service(work, "slow-body")
    s = connect(service.port)
    s.sendall(b"POST /track HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
              b"Content-Length: 65536\r\n\r\ndata=")
    # Without a timeout, so that a peek without waiting tells "nothing yet" from "closed".
    s.settimeout(None)
    started = time.monotonic()
    cut = None
    while time.monotonic() - started < 60:
        try:
            s.send(b"x" * 10)
            if s.recv(1, socket.MSG_PEEK | socket.MSG_DONTWAIT) == b"":
                cut = time.monotonic() - started
                break
        except BlockingIOError:
            pass
        except OSError:
            cut = time.monotonic() - started
            break
        time.sleep(0.1)
    s.close()
    service.stop()
    held = f"cut after {cut:.1f} s" if cut is not None else "still open after 60 s"
    print(f"slow body: a 64 KiB analytics batch sent at 100 bytes a second: {held}")


def keepalive_client(port, results):
    """One client asking /health on one kept-alive connection until the service closes it; the number of
    whole replies it got goes to `results`."""
    got = 0
    try:
        s = connect(port, timeout=15)
        pending = b""
        while True:
            s.sendall(b"GET /health HTTP/1.1\r\nHost: x\r\n\r\n")
            while b"\r\n\r\nok" not in pending:
                chunk = s.recv(4096)
                if not chunk:
                    raise ConnectionError("closed")
                pending += chunk
            head, pending = pending.split(b"\r\n\r\nok", 1)
            if head.startswith(b"HTTP/1.1 200"):
                got += 1
            if b"Connection: close" in head:
                break
    except OSError:
        pass
    results.put(got)


def sigterm_keepalive(work, clients=48):
    import multiprocessing

    service = Service(work, "sigterm-keepalive")
    fork = multiprocessing.get_context("fork")
    results = fork.Queue()
    processes = [fork.Process(target=keepalive_client, args=(service.port, results)) for _ in range(clients)]
    for process in processes:
        process.start()
    time.sleep(1)
    started = time.monotonic()
    service.process.send_signal(signal.SIGTERM)
    code = service.process.wait(timeout=30)
    seconds = time.monotonic() - started
    received = sum(results.get() for _ in processes)
    for process in processes:
        process.join()
    with open(service.log) as log:
        logged = sum(" GET /health 200 " in line for line in log)
    print(f"SIGTERM with {clients} keep-alive clients: {logged} replies logged as 200, {received} received, "
          f"{logged - received} lost; exit {code} after {seconds:.2f} s")


def sighup(work):
    service = Service(work, "sighup")
    request(service.port, "/health?before")
    os.rename(service.log, service.log + ".1")
    service.process.send_signal(signal.SIGHUP)
    time.sleep(0.5)
    alive = service.process.poll() is None
    status, _ = request(service.port, "/health?after") if alive else (0, b"")
    time.sleep(0.2)
    new_lines = open(service.log).read().count("/health?after") if os.path.exists(service.log) else 0
    old_lines = open(service.log + ".1").read().count("/health?after")
    code = service.process.returncode
    service.stop()
    state = "still serving" if alive else f"ended ({code})"
    print(f"SIGHUP after the access log was moved: the service {state}; /health {status}; the request's line "
          f"in the new file {new_lines}, in the moved one {old_lines}")


def store_outage(work, seconds=5):
    service = Service(work, "store-outage", stderr=True)
    # The database out of reach, as a PostgreSQL outage leaves it: no connection opens.
    os.rename(service.db, service.db + ".away")
    os.mkdir(service.db)
    wrk = subprocess.run(["wrk", "-t4", "-c32", f"-d{seconds}s", f"http://127.0.0.1:{service.port}/health"],
                         capture_output=True, text=True)
    rate = re.search(r"Requests/sec:\s*([0-9.]+)", wrk.stdout)
    with open(service.stderr) as errors:
        lines = errors.read().count("\n")
    service.stop()
    print(f"store outage: /health with the database out of reach, wrk -t4 -c32 for {seconds} s "
          f"({rate.group(1) if rate else '?'} answers/s, all 503): {lines} error lines, "
          f"{lines / seconds:.0f} a second")


def pg_outage(work, seconds=5):
    """The store outage on PostgreSQL: a private cluster, the demo in it, then the cluster stopped."""
    cluster = os.path.join(work, "pg-cluster")
    # The cluster runs as the postgres user, who must reach its folder.
    os.chmod(work, 0o755)
    subprocess.run([POSTGRES_CLUSTER, "start", cluster, SERVICE], check=True, capture_output=True)
    try:
        with open(os.path.join(cluster, "port")) as port_file:
            port = port_file.read().strip()
        subprocess.run(["psql", "-q", "-X", "-h", "127.0.0.1", "-p", port, "-U", "postgres", "-d", "postgres",
                        "-c", "CREATE DATABASE outage TEMPLATE velmora_template"], check=True, capture_output=True)
        db = f"postgresql://postgres@127.0.0.1:{port}/outage"
        subprocess.run([SERVICE, "seed-demo", "--db", db], check=True, capture_output=True)
        folder = os.path.join(work, "pg-outage")
        os.makedirs(folder)
        errors = os.path.join(folder, "stderr.log")
        process = subprocess.Popen([SERVICE, "serve", "--listen", "127.0.0.1:0", "--db", db], text=True,
                                   stdout=subprocess.PIPE, stderr=open(errors, "w"))
        service_port = int(re.match(r"listening on http://127\.0\.0\.1:(\d+)", process.stdout.readline()).group(1))
        before = request(service_port, "/health")[0]
        subprocess.run([POSTGRES_CLUSTER, "pause", cluster], check=True, capture_output=True)
        wrk = subprocess.run(["wrk", "-t4", "-c32", f"-d{seconds}s", f"http://127.0.0.1:{service_port}/health"],
                             capture_output=True, text=True)
        rate = re.search(r"Requests/sec:\s*([0-9.]+)", wrk.stdout)
        with open(errors) as text:
            lines = text.read().count("\n")
        process.send_signal(signal.SIGTERM)
        process.wait(timeout=30)
    finally:
        subprocess.run([POSTGRES_CLUSTER, "stop", cluster], capture_output=True)
    print(f"PostgreSQL outage: /health {before} before the cluster stopped, then wrk -t4 -c32 for {seconds} s "
          f"({rate.group(1) if rate else '?'} answers/s): {lines} lines on the standard error, "
          f"{lines / seconds:.0f} a second")


def burst_share(port, first, count, per_address, results):
    """One client process's part of the burst: its connections all at once, each asking /health; the
    milliseconds to each first byte (None: no answer) go to `results`."""
    selector = selectors.DefaultSelector()
    for i in range(first, first + count):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setblocking(False)
        s.bind((f"127.0.1.{1 + i // per_address}", 0))
        s.connect_ex(("127.0.0.1", port))
        selector.register(s, selectors.EVENT_WRITE, time.monotonic())
    times = []
    started = time.monotonic()
    while len(times) < count and time.monotonic() - started < 60:
        for key, events in selector.select(timeout=1):
            s, began = key.fileobj, key.data
            answered = None
            if events & selectors.EVENT_WRITE:
                try:
                    s.send(b"GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                    selector.modify(s, selectors.EVENT_READ, began)
                    continue
                except OSError:
                    pass
            else:
                try:
                    if s.recv(1):
                        answered = (time.monotonic() - began) * 1000
                except OSError:
                    pass
            times.append(answered)
            selector.unregister(s)
            s.close()
    results.put(times)


def burst(work, count=5000, per_address=250, processes=10):
    import multiprocessing

    service = Service(work, "burst")
    probes = []
    done = threading.Event()

    def probe():
        while not done.is_set():
            asked = time.monotonic()
            status, _ = request(service.port, "/health", timeout=20)
            probes.append(((time.monotonic() - asked) * 1000, status))
            time.sleep(0.02)

    prober = threading.Thread(target=probe)
    prober.start()
    time.sleep(0.2)
    # Several client processes, so the connections come faster than one process could open them.
    results = multiprocessing.get_context("fork").Queue()
    share = count // processes
    clients = [multiprocessing.get_context("fork").Process(
        target=burst_share, args=(service.port, n * share, share, per_address, results))
        for n in range(processes)]
    for client in clients:
        client.start()
    first_byte = [t for _ in clients for t in results.get()]
    for client in clients:
        client.join()
    done.set()
    prober.join()
    service.stop()
    times = sorted(t for t in first_byte if t is not None)
    during = sorted(ms for ms, _ in probes)

    def pick(values, share):
        return values[min(len(values) - 1, int(len(values) * share))] if values else float("nan")

    print(f"burst: {count} connections at once from {count // per_address} addresses in {processes} "
          f"processes: {len(times)} answered, first byte median {pick(times, 0.5):.0f} ms, p99 "
          f"{pick(times, 0.99):.0f} ms, slowest {pick(times, 1):.0f} ms; a new connection's /health meanwhile "
          f"({len(during)} tries) median {pick(during, 0.5):.1f} ms, slowest {pick(during, 1):.1f} ms")

ATTACKS = {
    "body-hold": body_hold,
    "cache-growth": cache_growth,
    "slowloris": slowloris,
    "emfile": emfile,
    "token-after-change": token_after_change,
    "lockout": lockout,
    "encoded-secrets": encoded_secrets,
    "foreign-host": foreign_host,
    "sigterm": sigterm,
    "scans": scans,
    "picture-growth": picture_growth,
    "login-loop": login_loop,
    "login-flood": login_flood,
    "change-pass-timing": change_pass_timing,
    "mail-injection": mail_injection,
    "readiness": readiness,
    "push-token-paths": push_token_paths,
    "missing-token": missing_token,
    "large-upload": large_upload,
    "body-budget": body_budget,
    "slow-body": slow_body,
    "sigterm-keepalive": sigterm_keepalive,
    "sighup": sighup,
    "store-outage": store_outage,
    "pg-outage": pg_outage,
    "burst": burst,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", nargs="*", choices=sorted(ATTACKS), help="run only these attacks")
    chosen = parser.parse_args().only or list(ATTACKS)
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    if {"cache-growth", "login-loop", "login-flood", "store-outage", "pg-outage"} & set(chosen) and \
            not shutil.which("wrk"):
        sys.exit("wrk is needed for cache-growth, login-loop, login-flood, store-outage and pg-outage: "
                 "apt-get install wrk")
    if {"scans", "picture-growth", "large-upload", "body-budget"} & set(chosen) and not shutil.which("cjpeg"):
        sys.exit("cjpeg is needed for scans, picture-growth, large-upload and body-budget: "
                 "apt-get install libjpeg-turbo-progs")
    if "burst" in chosen and hard < 6000:
        sys.exit(f"burst needs 6000 open files, the hard limit is {hard}: run under prlimit --nofile=20000")
    work = tempfile.mkdtemp(prefix="velmora-attacks-")
    try:
        print(f"velmora-service attacks, {os.cpu_count()} cores shared with other work")
        for name in chosen:
            ATTACKS[name](work)
            sys.stdout.flush()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
