#!/usr/bin/env python3
"""HTTPS server for the HTTP and Pix client tests.

Listens on 127.0.0.1 on a free port, writes the port to --port-file once it accepts, and stops by itself after
--lifetime seconds. The answers come from a JSON file that the test may rewrite at any time:

    {"routes": {"POST /token": [{"status": 200, "headers": {...}, "body": "...", "encoding": "gzip"}, ...]}}

A route is the method and the path without its query; a route ending in "/*" takes any path under it. Its answers are given in turn; the last one repeats.
"encoding" compresses the body ("gzip", "deflate" for zlib-wrapped, "raw-deflate") and sets
Content-Encoding. Every request is appended to the log file as one JSON line: method, path, query,
headers, body and the common name of the client certificate presented (empty for none).
"""

import argparse
import gzip
import json
import os
import ssl
import sys
import threading
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit


class State:
    def __init__(self, config_path, log_path):
        self.config_path = config_path
        self.log_path = log_path
        self.lock = threading.Lock()
        self.config_text = None
        self.routes = {}
        self.served = {}

    def answer_for(self, key):
        with self.lock:
            with open(self.config_path, encoding="utf-8") as f:
                text = f.read()
            if text != self.config_text:
                self.config_text = text
                self.routes = json.loads(text).get("routes", {})
                self.served = {}
            answers = self.routes.get(key)
            if answers is None:
                # "METHOD /prefix/*" answers any path under the prefix.
                for pattern, listed in self.routes.items():
                    if pattern.endswith("/*") and key.startswith(pattern[:-1]):
                        key, answers = pattern, listed
                        break
            if not answers:
                return {"status": 404, "body": json.dumps({"title": "Not Found", "status": 404,
                                                           "detail": "no route " + key})}
            index = min(self.served.get(key, 0), len(answers) - 1)
            self.served[key] = self.served.get(key, 0) + 1
            return answers[index]

    def record(self, entry):
        with self.lock:
            with open(self.log_path, "a", encoding="utf-8") as f:
                f.write(json.dumps(entry) + "\n")


def encode(body, encoding):
    if encoding == "gzip":
        return gzip.compress(body)
    if encoding == "deflate":
        return zlib.compress(body)
    if encoding == "raw-deflate":
        c = zlib.compressobj(wbits=-15)
        return c.compress(body) + c.flush()
    return body


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        url = urlsplit(self.path)
        peer = self.connection.getpeercert() or {}
        common_name = ""
        for rdn in peer.get("subject", ()):
            for name, value in rdn:
                if name == "commonName":
                    common_name = value
        self.server.state.record({
            "method": self.command, "path": url.path, "query": url.query,
            "headers": [[k, v] for k, v in self.headers.items()],
            "body": body.decode("utf-8", "replace"), "client": common_name,
        })
        answer = self.server.state.answer_for(self.command + " " + url.path)
        payload = encode(answer.get("body", "").encode("utf-8"), answer.get("encoding", ""))
        self.send_response(answer.get("status", 200), answer.get("reason"))
        headers = dict(answer.get("headers", {}))
        if answer.get("encoding"):
            headers["Content-Encoding"] = answer.get("encoding").replace("raw-deflate", "deflate")
        headers.setdefault("Content-Type", "application/json")
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(payload)

    do_GET = do_POST = do_PUT = do_PATCH = do_DELETE = do_HEAD = handle_any


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--config", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--client-ca", required=True)
    parser.add_argument("--require-client-cert", action="store_true")
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--lifetime", type=float, default=120)
    args = parser.parse_args()

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    context.load_verify_locations(args.client_ca)
    context.verify_mode = ssl.CERT_REQUIRED if args.require_client_cert else ssl.CERT_OPTIONAL

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.socket = context.wrap_socket(server.socket, server_side=True)
    server.state = State(args.config, args.log)
    threading.Timer(args.lifetime, lambda: os._exit(0)).start()
    with open(args.port_file + ".new", "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(args.port_file + ".new", args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
