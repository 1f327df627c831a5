#!/usr/bin/env python3
"""The CPU that a load run costs, sampled over a window in its middle, from /proc.

    cpu_use.py --after S --for S --load PID SERVER_PID...

Prints one line: the cores the servers kept busy (each PID with its children, so nginx's workers
and PostgreSQL's backends count), the cores the load generator kept busy, the number of its threads
that worked, and its busiest thread's share of one core. The window leaves out the run's start and end, when
connections open and close and PostgreSQL's backends come and go."""

import argparse
import os
import time

TICK = os.sysconf("SC_CLK_TCK")


def ticks(stat_path):
    """utime + stime of one /proc stat file, or 0 once the task is gone."""
    try:
        with open(stat_path) as f:
            # The name in parentheses may hold spaces: the fields are counted after it.
            fields = f.read().rsplit(")", 1)[1].split()
    except (FileNotFoundError, ProcessLookupError, IndexError):
        return 0
    return int(fields[11]) + int(fields[12])


def family(roots):
    """The root PIDs and their children now alive."""
    pids = set(roots)
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except (FileNotFoundError, ProcessLookupError, IndexError, ValueError):
            continue
        if parent in roots:
            pids.add(int(entry))
    return pids


def servers_ticks(roots):
    # By thread, so that a backend that ends inside the window costs what it used, not what it
    # used since it started: the sum over the tasks alive at both ends.
    found = {}
    for pid in family(roots):
        try:
            for tid in os.listdir(f"/proc/{pid}/task"):
                found[(pid, tid)] = ticks(f"/proc/{pid}/task/{tid}/stat")
        except FileNotFoundError:
            pass
    return found


def threads_ticks(pid):
    try:
        return {tid: ticks(f"/proc/{pid}/task/{tid}/stat") for tid in os.listdir(f"/proc/{pid}/task")}
    except FileNotFoundError:
        return {}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--after", type=float, default=1.0)
    parser.add_argument("--for", dest="window", type=float, default=8.0)
    parser.add_argument("--load", type=int, required=True)
    parser.add_argument("servers", type=int, nargs="+")
    args = parser.parse_args()

    time.sleep(args.after)
    s0, l0, t0 = servers_ticks(set(args.servers)), threads_ticks(args.load), time.monotonic()
    time.sleep(args.window)
    s1, l1, t1 = servers_ticks(set(args.servers)), threads_ticks(args.load), time.monotonic()
    seconds = (t1 - t0) * TICK
    server = sum(v - s0[k] for k, v in s1.items() if k in s0) / seconds
    per_thread = [(v - l0[k]) / seconds for k, v in l1.items() if k in l0]
    load = sum(per_thread)
    busiest = max(per_thread, default=0.0)
    # wrk's main thread only waits: the threads that worked are the load's.
    working = sum(1 for share in per_thread if share > 0.01)
    print(f"{server:.3f} {load:.3f} {working} {busiest:.3f}")


if __name__ == "__main__":
    main()
