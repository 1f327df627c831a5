#!/usr/bin/env python3
# One SQLite instance against PostgreSQL with one and two instances, cores as an operator gives them:
# the database on cores 0-3, each instance on 3 of its own (4-6, 7-9; the SQLite one on 4-6), wrk on
# 10-14. Nearest-first at random positions (square 10, showCount 25), wrk 64 connections in all (one wrk
# per instance, their sums). The configurations take turns, round after round; each prints its requests
# a second, p99, the database's and the instances' CPU per request (from /proc over the measured
# seconds) and the instances' resident memory. Uses the catalogue and the PostgreSQL copy that
# bench-service-postgres keeps in DATA (run it once first).
#   bench-service-instances [--rounds N] [--duration S] [--companies N] [--data DIR]
#                           [--before BINARY --before-db NAME]   (another build on its own copy, beside)
#                           [-- FLAGS…]                          (more flags for this build's instances)
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time

SERVICE = "@CMAKE_RUNTIME_OUTPUT_DIRECTORY@/velmora-service"
RANDOM_POSITION = "@CMAKE_CURRENT_SOURCE_DIR@/random_position.lua"
CLUSTER = "@CMAKE_SOURCE_DIR@/service/tests/support/postgres_cluster.sh"
DATABASE_CPUS, INSTANCE_CPUS, LOAD_CPUS = "0-3", ["4-6", "7-9"], "10-14"
TICK = os.sysconf("SC_CLK_TCK")


def cpu_ticks(pid):
    try:
        fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    except OSError:
        return 0, None
    return int(fields[11]) + int(fields[12]), int(fields[1])


def cluster_ticks(pgdata):
    """The postmaster's CPU and that of every process it started (the backends)."""
    master = int(open(os.path.join(pgdata, "postmaster.pid")).readline())
    total = cpu_ticks(master)[0]
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            ticks, parent = cpu_ticks(entry)
            if parent == master:
                total += ticks
    return total


def resident_mb(pid):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmRSS"):
            return int(line.split()[1]) // 1024
    return 0


def serve(binary, db, cpus, flags, work):
    out = os.path.join(work, f"serve-{cpus}.out")
    with open(out, "w") as o, open(out + ".err", "w") as e:
        process = subprocess.Popen(["taskset", "-c", cpus, binary, "serve", "--listen", "127.0.0.1:0", "--db", db]
                                   + flags, stdout=o, stderr=e)
    for _ in range(600):
        found = re.search(r"listening on http://127\.0\.0\.1:(\d+)", open(out).read())
        if found:
            return process, int(found.group(1))
        if process.poll() is not None:
            break
        time.sleep(0.1)
    process.kill()
    sys.exit(open(out + ".err").read())


def load(ports, seconds):
    runs = [subprocess.Popen(["taskset", "-c", LOAD_CPUS, "wrk", "-t2", f"-c{64 // len(ports)}", f"-d{seconds}s",
                              "--latency", "-s", RANDOM_POSITION, f"http://127.0.0.1:{port}", "--", "10"],
                             stdout=subprocess.PIPE, text=True) for port in ports]
    outs = [run.communicate()[0] for run in runs]

    def p99_ms(out):
        value, unit = re.search(r"99%\s+([0-9.]+)(\w+)", out).groups()
        return float(value) * {"us": 0.001, "ms": 1, "s": 1000}[unit]

    return dict(rps=round(sum(float(re.search(r"Requests/sec:\s+([0-9.]+)", o).group(1)) for o in outs)),
                requests=sum(int(re.search(r"(\d+) requests in", o).group(1)) for o in outs),
                p99_ms=max(p99_ms(o) for o in outs),
                failed=sum(int(n) for o in outs for n in re.findall(r"Non-2xx or 3xx responses: (\d+)", o)))


def measure(binary, db, instances, flags, pgdata, seconds, work):
    servers = [serve(binary, db, INSTANCE_CPUS[i], flags, work) for i in range(instances)]
    ports = [port for _, port in servers]
    load(ports, 3)
    before = sum(cpu_ticks(p.pid)[0] for p, _ in servers), pgdata and cluster_ticks(pgdata)
    result = load(ports, seconds)
    after = sum(cpu_ticks(p.pid)[0] for p, _ in servers), pgdata and cluster_ticks(pgdata)
    result["memory_mb"] = [resident_mb(p.pid) for p, _ in servers]
    for process, _ in servers:
        process.terminate()
        process.wait()
    per_request = lambda ticks: round(ticks / TICK / result["requests"] * 1e6, 1)
    result["instance_us"] = per_request(after[0] - before[0])
    result["database_us"] = per_request(after[1] - before[1]) if pgdata else 0
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--duration", type=int, default=8)
    parser.add_argument("--companies", type=int, default=1000000)
    parser.add_argument("--data", default="@CMAKE_BINARY_DIR@/bench-data")
    parser.add_argument("--before")
    parser.add_argument("--before-db")
    parser.add_argument("flags", nargs="*")
    args = parser.parse_args()
    # Skipped, and said so, where it cannot run as it is meant to (./dev bench runs every bench in turn).
    if os.cpu_count() < 15:
        print("skipped: needs 15 cores (the database on 0-3, the instances on 4-6 and 7-9, wrk on 10-14)")
        return
    pg = os.path.join(args.data, "postgres")
    sqlite = os.path.join(args.data, f"catalogue-{args.companies}.sqlite")
    if not os.path.exists(sqlite) or not os.path.exists(os.path.join(pg, "data", "PG_VERSION")):
        print(f"skipped: no kept catalogue of {args.companies} companies in {args.data}; "
              f"bench-service-postgres --companies {args.companies} makes it")
        return
    env = dict(os.environ, VELMORA_PG_OPTIONS="-c shared_buffers=1GB -c max_connections=400")
    subprocess.run(["taskset", "-c", DATABASE_CPUS, CLUSTER, "resume", pg], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    try:
        port = open(os.path.join(pg, "port")).read().strip()
        uri = lambda name: f"postgresql://postgres@127.0.0.1:{port}/{name}"
        configs = [("sqlite", SERVICE, sqlite, 1, [], None)]
        for n in (1, 2):
            if args.before:
                configs.append((f"before, {n}", args.before, uri(args.before_db), n, [], pg))
            configs.append((f"postgresql, {n}", SERVICE, uri(f"bench_{args.companies}"), n, args.flags, pg))
        print(f"{args.companies} companies, random positions at square 10, wrk -c64 in all, {args.duration} s a run")
        with tempfile.TemporaryDirectory() as work:
            for round_ in range(1, args.rounds + 1):
                for name, binary, db, n, flags, pgdata in configs:
                    average = open("/proc/loadavg").read().split()[0]
                    result = measure(binary, db, n, flags, os.path.join(pgdata, "data") if pgdata else None,
                                     args.duration, work)
                    print(json.dumps(dict(round=round_, config=name, load=float(average), **result)), flush=True)
    finally:
        subprocess.run([CLUSTER, "pause", pg], stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
