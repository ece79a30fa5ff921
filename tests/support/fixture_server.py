#!/usr/bin/env python3
"""HTTP(S) server for the network tests, standard library only.

Started by the tests (see OvFixtureServer.h); listens on 127.0.0.1 (and on
127.0.0.2, the same port, for "another host") on a free port and prints
"PORT <n>" as its first line on stdout. It ends when its
standard input closes (the test ended or died), on SIGTERM, or after
--lifetime seconds, so no run leaves it behind.

Options:
  --port N          port to listen on (default 0: a free one)
  --static DIR      folder served below /static/
  --tls-cert FILE   serve HTTPS with this certificate (PEM) ...
  --tls-key FILE    ... and this private key (PEM)
  --lifetime S      seconds before the server ends on its own (default 600)
  --proxy-auth U:P  as a proxy, ask for these Basic credentials (below)

As a proxy: a request whose target is an absolute http address ("GET
http://host:port/path") is forwarded there and the answer relayed. With
--proxy-auth a request without those credentials in Proxy-Authorization gets
407 asking for them (realm "fixture-proxy"), wrong ones included, as a proxy
should (tinyproxy 1.11 answers wrong ones with 401). Forwarded requests are
listed by /requests with "proxied": true. CONNECT is not offered.

Endpoints (any method unless said otherwise; a request body is always read):
  /echo...                    200, JSON of the request received: method, path,
                              query, host, headers ([name, value] in the order
                              received), body (UTF-8, invalid bytes replaced),
                              body_length. Any path below /echo works too.
  /redirect?to=URL[&status=S] S (default 302) with "Location: URL" as given,
                              so it may be relative or of another scheme.
                              Any path below /redirect works too.
  /reply/CODE/TEXT[/...]      that status with the percent-decoded TEXT as a
                              text/plain body (401 without a login request),
                              whatever follows: a service's answer to any
                              path a client adds to an address.
  /chain/N[?absolute=1]       N > 0: 302 to chain/N-1 (a relative Location
                              unless absolute=1); N = 0: 200 "chain end",
                              text/plain.
  /loop/N                     302 to /loop/N+1 for ever; body "loop N",
                              Content-Type text/x-loop.
  /status/CODE                that status with body "status CODE"; 401 asks
                              for Basic auth (realm "fixture"), 407 for proxy
                              Basic auth.
  /auth?user=U&password=P     200 with the echo when the request carries Basic
                              credentials U:P, else 401 asking for them (realm
                              "fixture") with the echo as body.
  /slow?size=N&chunk=K&delay=MS[&type=T]
                              200 of type T (default application/octet-stream)
                              with Content-Length N (default 1000), sent K
                              bytes (default 100) every MS ms (default 100).
  /cut?size=N&sent=K[&type=T] 200 of type T (default application/octet-stream)
                              with Content-Length N (default 1000), of which
                              only K bytes (default 100) are sent before the
                              connection closes: a reply cut short. Any path
                              below /cut works too.
  /chunked?parts=N&delay=MS   200, chunked transfer encoding, no
                              Content-Length; N parts "part i\\n" (default 5),
                              MS ms apart (default 50).
  /set-cookie?c=RAW[&c=RAW]   200 with one "Set-Cookie: RAW" per c, the echo
                              as body.
  /static/PATH                the file PATH of the --static folder (404 when
                              missing or outside it), type from its suffix
                              (".wgt" is application/widget).
  /paced/MS/PATH              the same file in 20 parts, MS ms apart (an
                              address without a query, as the board fetches).
  /endless?type=T[&chunked=1][&wait=MS]
                              200 of type T (default text/html), no
                              Content-Length, 64 KiB parts for as long as the
                              client reads (at most 4 GiB), the first MS ms
                              after the headers (default 0); with chunked=1 in
                              chunked transfer encoding on a connection kept
                              open, as a server that streams answers does.
                              Any path below /endless works too.
  /silent                     accepts the request and never answers (until
                              the client hangs up or the server's lifetime).
                              Any path below /silent works too.
  /gzip?size=N                200 text/plain, Content-Encoding gzip: N zero
                              bytes compressed (a small answer that grows).
  /headers?count=N            200 "headers" with N extra headers X-Many-i.
  /requests[?clear=1][&bodies=1]
                              JSON list of the requests received so far
                              (method, path, host, headers, body_length, and
                              with bodies=1 the body's bytes in body_base64),
                              /requests and /stats themselves not counted;
                              clear=1 empties the list after answering.
  /stats[?reset=1]            JSON {"open": requests being answered now,
                              "max_open": most at one time, "total": count,
                              "endless_sent": bytes the client took of
                              /endless answers};
                              reset=1 sets max_open, total and endless_sent
                              back to 0.
"""

import argparse
import base64
import http.client
import json
import mimetypes
import os
import signal
import socket
import ssl
import sys
import threading
import time
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

# Web widget packages, as a server that offers them announces them.
mimetypes.add_type("application/widget", ".wgt")


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # Clients that hang up or refuse the certificate are part of the tests.
        pass


class State:
    def __init__(self, static_dir, proxy_auth):
        self.static_dir = os.path.realpath(static_dir) if static_dir else None
        self.proxy_auth = proxy_auth
        self.lock = threading.Lock()
        self.requests = []
        self.open = 0
        self.max_open = 0
        self.total = 0
        self.endless_sent = 0


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "OvFixtureServer/1"

    def log_message(self, fmt, *args):  # keep the test output quiet
        pass

    # -- plumbing -----------------------------------------------------------

    def _read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            data = b""
            while True:
                size = int(self.rfile.readline().strip() or b"0", 16)
                if size == 0:
                    self.rfile.readline()
                    break
                data += self.rfile.read(size)
                self.rfile.readline()
            return data
        return self.rfile.read(length) if length > 0 else b""

    def _record(self):
        url = urllib.parse.urlsplit(self.path)
        return {
            "method": self.command,
            "path": url.path,
            "query": url.query,
            "host": self.headers.get("Host", ""),
            "headers": [[k, v] for k, v in self.headers.items()],
            "body": self.body.decode("utf-8", "replace"),
            "body_length": len(self.body),
        }

    def _send(self, status, body=b"", content_type="text/plain", headers=()):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def _send_json(self, status, value, headers=()):
        self._send(status, json.dumps(value), "application/json", headers)

    def _handle(self):
        state = self.server.state
        self.body = self._read_body()
        if self.path.startswith("http://"):
            self._proxy()
            return
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        counted = url.path not in ("/requests", "/stats")
        if counted:
            with state.lock:
                state.requests.append(dict(self._record(),
                                           body_base64=base64.b64encode(self.body).decode("ascii")))
                state.open += 1
                state.total += 1
                state.max_open = max(state.max_open, state.open)
        try:
            self._route(url.path, query)
        finally:
            if counted:
                with state.lock:
                    state.open -= 1

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = do_PATCH = do_OPTIONS = _handle

    # -- endpoints ----------------------------------------------------------

    def _route(self, path, query):
        state = self.server.state
        first = lambda name, default: query.get(name, [default])[0]
        parts = path.strip("/").split("/")

        if parts[0] == "echo":
            self._send_json(200, self._record())
        elif parts[0] == "redirect":
            target = first("to", "/echo")
            self._send(int(first("status", "302")), "redirecting to " + target,
                       headers=[("Location", target)])
        elif parts[0] == "chain" and len(parts) == 2:
            n = int(parts[1])
            if n <= 0:
                self._send(200, "chain end")
            else:
                target = str(n - 1)
                if first("absolute", "0") == "1":
                    target = "%s://%s/chain/%d" % (self._scheme(), self.headers.get("Host"), n - 1)
                self._send(302, "hop %d" % n, headers=[("Location", target)])
        elif parts[0] == "loop" and len(parts) == 2:
            n = int(parts[1])
            self._send(302, "loop %d" % n, "text/x-loop", headers=[("Location", "/loop/%d" % (n + 1))])
        elif parts[0] == "status" and len(parts) == 2:
            code = int(parts[1])
            headers = []
            if code == 401:
                headers.append(("WWW-Authenticate", 'Basic realm="fixture"'))
            elif code == 407:
                headers.append(("Proxy-Authenticate", 'Basic realm="fixture"'))
            self._send(code, "status %d" % code, headers=headers)
        elif path == "/auth":
            wanted = "%s:%s" % (first("user", ""), first("password", ""))
            expected = "Basic " + base64.b64encode(wanted.encode("utf-8")).decode("ascii")
            if self.headers.get("Authorization") == expected:
                self._send_json(200, self._record())
            else:
                self._send_json(401, self._record(), headers=[("WWW-Authenticate", 'Basic realm="fixture"')])
        elif path == "/slow":
            self._slow(int(first("size", "1000")), int(first("chunk", "100")), int(first("delay", "100")),
                       first("type", "application/octet-stream"))
        elif parts[0] == "reply" and len(parts) >= 3:
            self._send(int(parts[1]), urllib.parse.unquote(parts[2]))
        elif parts[0] == "cut":
            self._cut(int(first("size", "1000")), int(first("sent", "100")),
                      first("type", "application/octet-stream"))
        elif path == "/chunked":
            self._chunked(int(first("parts", "5")), int(first("delay", "50")))
        elif path == "/set-cookie":
            self._send_json(200, self._record(), headers=[("Set-Cookie", c) for c in query.get("c", [])])
        elif parts[0] == "paced" and len(parts) > 2:
            self._static(urllib.parse.unquote("/".join(parts[2:])), pace=int(parts[1]))
        elif parts[0] == "static":
            self._static(urllib.parse.unquote(path[len("/static/"):]))
        elif parts[0] == "endless":
            self._endless(first("type", "text/html"), first("chunked", "") == "1", int(first("wait", "0")))
        elif parts[0] == "silent":
            self._silent()
        elif path == "/gzip":
            size = int(first("size", "1000"))
            packer = zlib.compressobj(9, zlib.DEFLATED, 31)
            data = b"".join(packer.compress(b"\0" * min(size - done, 1 << 20))
                            for done in range(0, size, 1 << 20)) + packer.flush()
            self._send(200, data, headers=[("Content-Encoding", "gzip")])
        elif path == "/headers":
            count = int(first("count", "10"))
            self._send(200, "headers", headers=[("X-Many-%d" % i, "v") for i in range(count)])
        elif path == "/requests":
            with state.lock:
                bodies = first("bodies", "0") == "1"
                snapshot = [dict({k: v for k, v in r.items() if bodies or k != "body_base64"}, body=None)
                            for r in state.requests]
                if first("clear", "0") == "1":
                    state.requests.clear()
            self._send_json(200, snapshot)
        elif path == "/stats":
            with state.lock:
                value = {"open": state.open, "max_open": state.max_open, "total": state.total,
                         "endless_sent": state.endless_sent}
                if first("reset", "0") == "1":
                    state.max_open = state.open
                    state.total = 0
                    state.endless_sent = 0
            self._send_json(200, value)
        else:
            self._send(404, "no such endpoint: " + path)

    def _proxy(self):
        state = self.server.state
        record = dict(self._record(), proxied=True)
        with state.lock:
            state.requests.append(record)
        if state.proxy_auth is not None:
            expected = "Basic " + base64.b64encode(state.proxy_auth.encode("utf-8")).decode("ascii")
            if self.headers.get("Proxy-Authorization") != expected:
                self._send(407, "proxy credentials needed",
                           headers=[("Proxy-Authenticate", 'Basic realm="fixture-proxy"')])
                return
        target = urllib.parse.urlsplit(self.path)
        hop_by_hop = {"connection", "keep-alive", "proxy-authorization", "proxy-connection", "te",
                      "trailer", "transfer-encoding", "upgrade", "content-length"}
        headers = {k: v for k, v in self.headers.items() if k.lower() not in hop_by_hop}
        upstream = http.client.HTTPConnection(target.hostname, target.port or 80, timeout=30)
        try:
            path = target.path or "/"
            if target.query:
                path += "?" + target.query
            upstream.request(self.command, path, body=self.body or None, headers=headers)
            answer = upstream.getresponse()
            data = answer.read()
        except OSError as error:
            self._send(502, "cannot reach %s: %s" % (target.netloc, error))
            return
        finally:
            upstream.close()
        self.send_response(answer.status, answer.reason)
        for name, value in answer.getheaders():
            if name.lower() not in hop_by_hop and name.lower() not in ("server", "date"):
                self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(data)

    def _scheme(self):
        return "https" if isinstance(self.connection, ssl.SSLSocket) else "http"

    def _slow(self, size, chunk, delay, kind):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(size))
        self.end_headers()
        sent = 0
        while sent < size:
            n = min(max(chunk, 1), size - sent)
            try:
                self.wfile.write(b"x" * n)
            except OSError:
                return
            self.wfile.flush()
            sent += n
            if sent < size:
                time.sleep(delay / 1000.0)

    def _cut(self, size, sent, kind):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(size))
        self.send_header("Connection", "close")
        self.end_headers()
        try:
            self.wfile.write(b"x" * min(sent, size))
            self.wfile.flush()
        except OSError:
            pass
        self.close_connection = True

    def _endless(self, kind, chunked, wait):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Connection", "close")
        self.end_headers()
        part = b"<p>" + b"x" * (64 * 1024 - 7) + b"</p>\n"
        if chunked:
            part = b"%x\r\n%s\r\n" % (len(part), part)
        try:
            self.wfile.flush()
            time.sleep(wait / 1000.0)
            for _ in range((4 << 30) // len(part)):
                self.wfile.write(part)
                with self.server.state.lock:
                    self.server.state.endless_sent += len(part)
        except OSError:
            pass
        self.close_connection = True

    def _silent(self):
        # Waits for the client to hang up: a read returns nothing then.
        self.connection.settimeout(1.0)
        deadline = time.time() + 600
        while time.time() < deadline:
            try:
                if not self.connection.recv(1, socket.MSG_PEEK):
                    break
                time.sleep(0.2)
            except socket.timeout:
                continue
            except OSError:
                break
        self.close_connection = True

    def _chunked(self, parts, delay):
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        for i in range(parts):
            data = ("part %d\n" % i).encode("ascii")
            self.wfile.write(b"%x\r\n%s\r\n" % (len(data), data))
            self.wfile.flush()
            time.sleep(delay / 1000.0)
        self.wfile.write(b"0\r\n\r\n")

    def _static(self, relative, pace=0):
        root = self.server.state.static_dir
        if not root:
            self._send(404, "no static folder")
            return
        target = os.path.realpath(os.path.join(root, relative))
        if not target.startswith(root + os.sep) or not os.path.isfile(target):
            self._send(404, "not found: " + relative)
            return
        with open(target, "rb") as f:
            data = f.read()
        kind = mimetypes.guess_type(target)[0] or "application/octet-stream"
        if pace <= 0:
            self._send(200, data, kind)
            return
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        chunk = max(1, -(-len(data) // 20))
        for start in range(0, len(data), chunk):
            self.wfile.write(data[start:start + chunk])
            self.wfile.flush()
            if start + chunk < len(data):
                time.sleep(pace / 1000.0)


def main():
    parser = argparse.ArgumentParser(description="Fixture HTTP server of the tests")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--static")
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    parser.add_argument("--lifetime", type=float, default=600)
    parser.add_argument("--proxy-auth")
    args = parser.parse_args()

    server = Server(("127.0.0.1", args.port), Handler)
    server.state = State(args.static, args.proxy_auth)
    # The same server under a second loopback address stands for another
    # host; a name such as "localhost" would need the machine's hosts file.
    other = Server(("127.0.0.2", server.server_address[1]), Handler)
    other.state = server.state
    if args.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)
        # The handshake happens in the connection's own thread, on its first
        # read, so a client that refuses the certificate blocks nobody.
        for listener in (server, other):
            listener.socket = context.wrap_socket(listener.socket, server_side=True, do_handshake_on_connect=False)

    def stop(*_):
        threading.Thread(target=other.shutdown, daemon=True).start()
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    threading.Timer(args.lifetime, stop).start()

    def watch_stdin():
        sys.stdin.buffer.read()  # returns at end of input
        stop()

    threading.Thread(target=watch_stdin, daemon=True).start()

    threading.Thread(target=other.serve_forever, daemon=True).start()
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()
    os._exit(0)  # the lifetime timer must not keep the process


if __name__ == "__main__":
    main()
