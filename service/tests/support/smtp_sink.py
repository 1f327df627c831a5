#!/usr/bin/env python3
"""A local SMTP server for the mail tests: keeps every accepted message as a file, or refuses them all.

The first line on stdout is "listening on smtp://HOST:PORT", once the port is bound.
"""

import argparse
import os
import signal
import socket
import threading

from aiosmtpd.controller import Controller


class Keeper:
    def __init__(self, folder, refuse):
        self.folder = folder
        self.refuse = refuse
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        if self.refuse:
            return "554 5.7.1 Refused by the test server"
        self.count += 1
        name = os.path.join(self.folder, "%04d.eml" % self.count)
        with open(name + ".tmp", "wb") as out:
            out.write(("X-Envelope-From: %s\r\nX-Envelope-To: %s\r\n" %
                       (envelope.mail_from, ",".join(envelope.rcpt_tos))).encode())
            out.write(envelope.original_content)
        os.rename(name + ".tmp", name)
        return "250 OK"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--listen", default="127.0.0.1:0")
    parser.add_argument("--folder", required=True)
    parser.add_argument("--refuse", action="store_true")
    args = parser.parse_args()
    host, _, port = args.listen.rpartition(":")
    port = int(port)
    if port == 0:
        with socket.socket() as probe:
            probe.bind((host, 0))
            port = probe.getsockname()[1]
    controller = Controller(Keeper(args.folder, args.refuse), hostname=host, port=port)
    controller.start()
    print("listening on smtp://%s:%d" % (host, port), flush=True)
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    stop.wait()
    controller.stop()


if __name__ == "__main__":
    main()
