#!/usr/bin/env python3
"""Loopback HTTP/HTTPS server for the web tests.

Talks to the tests through files in its state folder, so that a Windows test program under
Wine needs no network client of its own to script it:

  ports                         "http=N", "https=N", "untrusted=N" lines, written when listening
  scripts/<key>.response        raw bytes to answer with (status line, headers, body)
  scripts/<key>.options         optional lines: "delay_ms N" (wait before answering),
                                "cut_after N" (send only the first N bytes, then close)
  requests/<key>/<n>            raw bytes of the n-th request (1, 2, ...) received for <key>

<key> is the first segment of the request path (for a proxy's absolute-form request line,
of the path after the host; for a CONNECT, its "host:port" with ":" written as "_"). A request is recorded before it is answered, so a test that has
its answer can read its record. Without a script the answer is "404 Not Found".

Every connection may carry several requests (keep-alive). The "https" port serves a
certificate issued by the test CA that the tests trust; the "untrusted" port one issued by a
CA nobody trusts. With --fixed-https PORT a further trusted HTTPS listener, "fixed-https", takes
that port: for a program whose server address is built in. When the port is taken, the line
is missing and only the tests that need it fail.
"""

import argparse
import os
import re
import socket
import socketserver
import ssl
import sys
import threading
import time

HEADER_LIMIT = 256 * 1024
IO_TIMEOUT = 30


class State:
    def __init__(self, folder):
        self.folder = folder
        self.lock = threading.Lock()
        self.counts = {}

    def key_of(self, target):
        path = target
        m = re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*://[^/]*(.*)$", path)
        if m:
            path = m.group(1)
        segment = path.lstrip("/").split("/", 1)[0].split("?", 1)[0]
        return re.sub(r"[^A-Za-z0-9_.-]", "_", segment) or "_root"

    def record(self, key, raw):
        folder = os.path.join(self.folder, "requests", key)
        with self.lock:
            os.makedirs(folder, exist_ok=True)
            n = self.counts.get(key, 0) + 1
            self.counts[key] = n
        name = os.path.join(folder, str(n))
        with open(name + ".tmp", "wb") as f:
            f.write(raw)
        os.replace(name + ".tmp", name)

    def script(self, key):
        base = os.path.join(self.folder, "scripts", key)
        try:
            with open(base + ".response", "rb") as f:
                response = f.read()
        except OSError:
            body = b"no script\r\n"
            response = (b"HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n"
                        b"Content-Length: %d\r\n\r\n" % len(body)) + body
        options = {}
        try:
            with open(base + ".options", "r") as f:
                for line in f:
                    parts = line.split()
                    if len(parts) == 2:
                        options[parts[0]] = int(parts[1])
        except OSError:
            pass
        return response, options


def read_request(conn, pending):
    """One request's raw bytes from the connection, or None at the end of the stream."""
    while b"\r\n\r\n" not in pending:
        if len(pending) > HEADER_LIMIT:
            return None, b""
        chunk = conn.recv(65536)
        if not chunk:
            return None, b""
        pending += chunk
    end = pending.index(b"\r\n\r\n") + 4
    head = pending[:end]
    length = 0
    chunked = False
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        name = name.strip().lower()
        if name == b"content-length":
            length = int(value.strip() or b"0")
        elif name == b"transfer-encoding" and b"chunked" in value.lower():
            chunked = True
    if chunked:
        # Keep the chunked body as it came, up to and including the final empty chunk.
        while not re.search(rb"(^|\r\n)0\r\n(.*?\r\n)?\r\n", pending[end:], re.S):
            chunk = conn.recv(65536)
            if not chunk:
                return pending, b""
            pending += chunk
        m = re.search(rb"(^|\r\n)0\r\n(.*?\r\n)?\r\n", pending[end:], re.S)
        total = end + m.end()
        return pending[:total], pending[total:]
    while len(pending) < end + length:
        chunk = conn.recv(65536)
        if not chunk:
            return pending, b""
        pending += chunk
    return pending[:end + length], pending[end + length:]


def make_handler(state, context):
    class Handler(socketserver.BaseRequestHandler):
        def handle(self):
            conn = self.request
            conn.settimeout(IO_TIMEOUT)
            try:
                if context is not None:
                    conn = context.wrap_socket(conn, server_side=True)
                pending = b""
                while True:
                    raw, pending = read_request(conn, pending)
                    if raw is None:
                        return
                    target = raw.split(b"\r\n", 1)[0].split(b" ")
                    key = state.key_of(target[1].decode("latin-1") if len(target) > 1 else "")
                    state.record(key, raw)
                    response, options = state.script(key)
                    if options.get("delay_ms"):
                        time.sleep(options["delay_ms"] / 1000.0)
                    if "cut_after" in options:
                        conn.sendall(response[:options["cut_after"]])
                        return
                    conn.sendall(response)
            except (OSError, ssl.SSLError, ValueError):
                # A client that only checks the port, goes away, or rejects the certificate.
                return
            finally:
                try:
                    conn.close()
                except OSError:
                    pass
    return Handler


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def serve(state, context, port=0):
    server = Server(("127.0.0.1", port), make_handler(state, context))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def tls_context(cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--lifetime", type=int, default=1800,
                        help="seconds after which the server stops by itself")
    parser.add_argument("--fixed-https", type=int, default=0,
                        help="a further trusted HTTPS listener on this port")
    args = parser.parse_args()
    state = State(args.folder)
    os.makedirs(os.path.join(args.folder, "scripts"), exist_ok=True)
    os.makedirs(os.path.join(args.folder, "requests"), exist_ok=True)
    ports = {
        "http": serve(state, None),
        "https": serve(state, tls_context(os.path.join(args.folder, "server.pem"),
                                          os.path.join(args.folder, "server.key"))),
        "untrusted": serve(state, tls_context(os.path.join(args.folder, "untrusted.pem"),
                                              os.path.join(args.folder, "server.key"))),
    }
    if args.fixed_https:
        try:
            ports["fixed-https"] = serve(state, tls_context(os.path.join(args.folder, "server.pem"),
                                                            os.path.join(args.folder, "server.key")),
                                         args.fixed_https)
        except OSError as error:
            print("fixed-https port %d: %s" % (args.fixed_https, error), file=sys.stderr)
    ports_file = os.path.join(args.folder, "ports")
    with open(ports_file + ".tmp", "w") as f:
        for name, port in ports.items():
            f.write("%s=%d\n" % (name, port))
    os.replace(ports_file + ".tmp", ports_file)
    # Stopped by the suite's clean-up; the lifetime only ends a server whose suite was cut short.
    time.sleep(args.lifetime)
    return 0


if __name__ == "__main__":
    sys.exit(main())
