#!/usr/bin/env python3
"""A stand-in for Facebook's Graph host, for tests and the local demo.

It speaks the few requests Velmora makes: the OAuth dialog (which approves at once, for one demo user),
the code-for-token exchange (with PKCE), "/me" and the token check "/debug_token". Tokens are kept in
memory and bound to the application id that asked for them, so a token of another app is told apart.

The first line on stdout is "listening on http://HOST:PORT", once the port is bound.
"""

import argparse
import base64
import hashlib
import json
import os
import secrets
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlencode, urlsplit


class Graph:
    def __init__(self, app_secrets, user):
        self.app_secrets = app_secrets  # app id -> secret
        self.user = user
        self.codes = {}  # code -> (app id, redirect uri, code challenge)
        self.tokens = {}  # token -> app id
        self.lock = threading.Lock()

    def issue_code(self, app_id, redirect_uri, challenge):
        code = secrets.token_urlsafe(24)
        with self.lock:
            self.codes[code] = (app_id, redirect_uri, challenge)
        return code

    def exchange(self, app_id, redirect_uri, code, verifier, secret):
        with self.lock:
            issued = self.codes.pop(code, None)
        if not issued or issued[0] != app_id or issued[1] != redirect_uri:
            return None
        challenge = issued[2]
        if challenge:
            digest = hashlib.sha256((verifier or "").encode()).digest()
            if base64.urlsafe_b64encode(digest).rstrip(b"=").decode() != challenge:
                return None
        elif secret != self.app_secrets.get(app_id):
            return None
        token = "EAA" + secrets.token_urlsafe(32)
        with self.lock:
            self.tokens[token] = app_id
        return token

    def app_of(self, token):
        with self.lock:
            return self.tokens.get(token)


def make_handler(graph):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):  # quiet: the addresses carry tokens
            pass

        def reply(self, status, body, headers=()):
            data = json.dumps(body).encode() if not isinstance(body, bytes) else body
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            for name, value in headers:
                self.send_header(name, value)
            self.end_headers()
            self.wfile.write(data)

        def error(self, message, status=400):
            self.reply(status, {"error": {"message": message, "type": "OAuthException", "code": 190}})

        def params(self):
            parts = urlsplit(self.path)
            values = {k: v[-1] for k, v in parse_qs(parts.query).items()}
            length = int(self.headers.get("Content-Length") or 0)
            if length:
                body = self.rfile.read(length).decode()
                values.update({k: v[-1] for k, v in parse_qs(body).items()})
            path = parts.path
            # Graph paths may carry a version: /v19.0/me.
            segments = path.split("/")
            if len(segments) > 2 and segments[1].startswith("v") and segments[1][1:2].isdigit():
                path = "/" + "/".join(segments[2:])
            return path, values

        def do_GET(self):
            self.handle_request()

        def do_POST(self):
            self.handle_request()

        def handle_request(self):
            path, p = self.params()
            if path == "/dialog/oauth":
                app_id = p.get("client_id", "")
                redirect = p.get("redirect_uri", "")
                if app_id not in graph.app_secrets or not redirect:
                    return self.error("unknown application or no redirect")
                code = graph.issue_code(app_id, redirect, p.get("code_challenge", ""))
                query = {"code": code}
                if "state" in p:
                    query["state"] = p["state"]
                separator = "&" if "?" in redirect else "?"
                return self.reply(302, b"", [("Location", redirect + separator + urlencode(query))])
            if path == "/oauth/access_token":
                token = graph.exchange(p.get("client_id", ""), p.get("redirect_uri", ""), p.get("code", ""),
                                       p.get("code_verifier"), p.get("client_secret"))
                if not token:
                    return self.error("invalid code")
                return self.reply(200, {"access_token": token, "token_type": "bearer", "expires_in": 5183944})
            if path == "/me":
                if not graph.app_of(p.get("access_token", "")):
                    return self.error("invalid access token")
                fields = (p.get("fields") or "id,name").split(",")
                return self.reply(200, {k: v for k, v in graph.user.items() if k in fields})
            if path == "/debug_token":
                app_token = p.get("access_token", "")
                app_id, _, secret = app_token.partition("|")
                if graph.app_secrets.get(app_id) != secret or not secret:
                    return self.error("invalid application token")
                owner = graph.app_of(p.get("input_token", ""))
                data = {"is_valid": owner is not None}
                if owner:
                    data.update({"app_id": owner, "type": "USER", "user_id": graph.user["id"]})
                return self.reply(200, {"data": data})
            self.error("unknown path " + path, 404)

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--listen", default="127.0.0.1:0", help="HOST:PORT (port 0: a free one)")
    parser.add_argument("--app", action="append", default=[],
                        help="APP_ID:SECRET of an application the host knows (repeatable); the secret may "
                             "come from VELMORA_FACEBOOK_APP_SECRET for the first one instead")
    parser.add_argument("--user-id", default="10000000000000001")
    parser.add_argument("--user-first-name", default="Petr")
    parser.add_argument("--user-last-name", default="Facebookový")
    parser.add_argument("--user-email", default="petr.facebook@velmora.test")
    args = parser.parse_args()

    app_secrets = {}
    for entry in args.app:
        app_id, _, secret = entry.partition(":")
        app_secrets[app_id] = secret or os.environ.get("VELMORA_FACEBOOK_APP_SECRET", "")
    user = {"id": args.user_id, "first_name": args.user_first_name, "last_name": args.user_last_name,
            "name": args.user_first_name + " " + args.user_last_name, "email": args.user_email}
    host, _, port = args.listen.rpartition(":")
    server = ThreadingHTTPServer((host, int(port)), make_handler(Graph(app_secrets, user)))
    print("listening on http://%s:%d" % (host, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
