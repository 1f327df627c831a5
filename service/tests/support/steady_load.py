#!/usr/bin/env python3
"""A steady load of the app's requests on one origin, each answer judged, for the balancer test and the
failover bench. Each thread keeps one kept-alive connection and sends one request after another until the
stop file appears (or --seconds pass):

  catalogue  the catalogue around a position: a success is a 200 that lists companies
  follow     a new device follows a company: a success is a 200 {"success":true}, written to --acks as
             "follow DEVICE COMPANY"
  save       the owner saves their company under a new name (one thread: the saves are in order): a
             success is a 200 {"success":true}, written to --acks as "save COMPANY NAME"

A request whose kept-alive connection was closed before a byte of its answer came is sent again once on a
new connection, as HTTP clients do (the app's among them): the server never read it. Anything else that is
not a success is a failure: another status, an answer of the wrong shape, a connection lost mid-answer.
Prints one JSON line: counts, failures by kind, and the times (seconds from the start) of the first
and last failures and of the first success after the last failure.
"""
import argparse
import http.client
import json
import os
import random
import ssl
import sys
import threading
import time
import urllib.parse


def parse():
    p = argparse.ArgumentParser()
    p.add_argument("origin", help="http://HOST:PORT or https://HOST:PORT")
    p.add_argument("--kind", choices=["catalogue", "follow", "save"], required=True)
    p.add_argument("--threads", type=int, default=8)
    p.add_argument("--seconds", type=float, default=0)
    p.add_argument("--stop-file")
    p.add_argument("--cafile")
    p.add_argument("--host-header")
    p.add_argument("--acks", help="file the acknowledged writes are appended to")
    p.add_argument("--companies", type=int, default=400, help="follows pick among ids 1..N")
    p.add_argument("--token", help="the owner's login token (save)")
    p.add_argument("--company", type=int, help="the owner's company (save)")
    p.add_argument("--label", default="", help="added to device names and saved names")
    return p.parse_args()


ARGS = parse()
ORIGIN = urllib.parse.urlsplit(ARGS.origin)
START = time.monotonic()
LOCK = threading.Lock()
STATS = {"requests": 0, "successes": 0, "resent": 0, "failures": {}}
TIMES = {"first_failure": None, "last_failure": None, "recovered": None}
ACKS = open(ARGS.acks, "a", buffering=1) if ARGS.acks else None


def connect():
    if ORIGIN.scheme == "https":
        context = ssl.create_default_context(cafile=ARGS.cafile)
        return http.client.HTTPSConnection(ORIGIN.hostname, ORIGIN.port, context=context, timeout=30)
    return http.client.HTTPConnection(ORIGIN.hostname, ORIGIN.port, timeout=30)


def stopped():
    if ARGS.seconds and time.monotonic() - START >= ARGS.seconds:
        return True
    return bool(ARGS.stop_file) and os.path.exists(ARGS.stop_file)


def judge(kind, status, body):
    if status != 200:
        return f"status {status}"
    try:
        reply = json.loads(body)
    except ValueError:
        return "not JSON"
    if kind == "catalogue":
        return None if reply.get("kovalith") else "an empty catalogue"
    return None if reply == {"success": True} else "not {\"success\":true}"


def note(failure, ack=None):
    now = time.monotonic() - START
    with LOCK:
        STATS["requests"] += 1
        if failure:
            STATS["failures"][failure] = STATS["failures"].get(failure, 0) + 1
            TIMES["first_failure"] = TIMES["first_failure"] or now
            TIMES["last_failure"] = now
            TIMES["recovered"] = None
        else:
            STATS["successes"] += 1
            if TIMES["last_failure"] is not None and TIMES["recovered"] is None:
                TIMES["recovered"] = now
            if ack and ACKS:
                ACKS.write(ack + "\n")


def request(worker, n):
    """The target and the line its success acknowledges."""
    if ARGS.kind == "catalogue":
        lat_a, lat_b = f"{49.9 + random.random() * 0.3:.6f}".split(".")
        lon_a, lon_b = f"{14.3 + random.random() * 0.3:.6f}".split(".")
        return (f"/json.2.0.5.php?gps_lat_a={lat_a}&gps_lat_b={lat_b}&gps_lon_a={lon_a}&gps_lon_b={lon_b}"
                f"&beginWith=0&showCount=25&square=50"), None
    if ARGS.kind == "follow":
        device = f"load{ARGS.label}-{worker}-{n}"
        company = random.randint(1, ARGS.companies)
        return f"/saveFavorites.php?zaznam[]={company}&token={device}&os=Android", f"follow {device} {company}"
    name = f"Load{ARGS.label} {n}"
    query = urllib.parse.urlencode({
        "itemId": ARGS.company, "nazev": name, "ulice": "Husova 1", "mesto": "Kouřim", "psc": "281 61",
        "ico": "12345678", "telefon": "[!PLUS!]420 777 123 456", "email": "info@pekarna.cz",
        "www": "www.pekarna.cz", "popis": "Chléb", "nabidka-text": "Koláče", "gps_lat": "50.0012",
        "gps_lon": "15.0021", "facebook": "", "instagram": "", "twitter": "", "token": ARGS.token,
    }, quote_via=urllib.parse.quote)
    return f"/mobileEdit2.0.4.php?{query}", f"save {ARGS.company} {name}"


def exchange(connection, target):
    headers = {"Host": ARGS.host_header} if ARGS.host_header else {}
    connection.request("GET", target, headers=headers)
    response = connection.getresponse()
    return response.status, response.read()


def work(worker):
    connection = None
    n = 0
    while not stopped():
        n += 1
        target, ack = request(worker, n)
        reused = connection is not None
        if connection is None:
            connection = connect()
        try:
            try:
                status, body = exchange(connection, target)
            except (http.client.RemoteDisconnected, ConnectionResetError, BrokenPipeError):
                if not reused:
                    raise
                # Closed while idle, before a byte of the answer: unread, so sent again.
                connection.close()
                connection = connect()
                with LOCK:
                    STATS["resent"] += 1
                status, body = exchange(connection, target)
            note(judge(ARGS.kind, status, body), ack)
        except (OSError, http.client.HTTPException) as e:
            note(f"connection: {type(e).__name__}")
            connection.close()
            connection = None
            time.sleep(0.05)


threads = [threading.Thread(target=work, args=(i,)) for i in range(1 if ARGS.kind == "save" else ARGS.threads)]
for t in threads:
    t.start()
for t in threads:
    t.join()
STATS.update({k: (round(v, 3) if v is not None else None) for k, v in TIMES.items()})
print(json.dumps(STATS))
sys.exit(0)
