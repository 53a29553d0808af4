"""The web servers of the HTTP and WMS tests: one plain, one over TLS, on 127.0.0.1.

web_server.py SERVED_DIR READY_FILE CERT KEY LOG_FILE
writes "<http port> <https port>" to READY_FILE once both listen, and appends
"<method> <target>" of every request to LOG_FILE. The answers, by path:
  /bytes/N           N bytes with Content-Length and Last-Modified
  /nodate/N          N bytes without Last-Modified
  /chunked/N         N bytes in chunks, no Content-Length
  /empty, /emptychunked
  /short/N/M         Content-Length N, M bytes, then the connection closes
  /status/CODE       that status with a small page
  /stallhead         nothing at all for a minute
  /stallbody/N       Content-Length N, then nothing for a minute
  /slow/N            N bytes, one every 20 ms
  /endless           chunks without end; /endlesscl/N the same under Content-Length N
  /huge              Content-Length 5000000000, 1000 bytes, then the connection closes
  /redirect/K        K redirects, then /bytes/10; /loop redirects to itself; /tofile to file:
  /goto?URL          a redirect to URL (percent-encoded)
  /garbage           bytes that are no HTTP answer
  /echo (POST)       the Authorization header, HTTP version and body received
  /auth (POST)       200 for the user "cgiuser" with password "cgi pass", else 401
  /wms/NAME?...      by REQUEST: NAME.xml (GetCapabilities), NAME.jpg (GetMap),
                     NAME.info.xml (GetFeatureInfo) from SERVED_DIR
  /files/NAME        NAME from SERVED_DIR
  http://...         as a proxy: "proxied <target>"
"""
import base64
import http.server
import os
import socket
import ssl
import sys
import threading
import time
import urllib.parse

SERVED, READY, CERT, KEY, LOG = sys.argv[1:6]
DATE = "Wed, 21 Oct 2015 07:28:00 GMT"
LOG_LOCK = threading.Lock()


def pattern(n):
    return bytes(i % 251 for i in range(n))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, body, status=200, length=True, modified=True, ctype="application/octet-stream"):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        if length:
            self.send_header("Content-Length", str(len(body)))
        if modified:
            self.send_header("Last-Modified", DATE)
        self.end_headers()
        self.wfile.write(body)

    def head(self, headers, status=200):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()

    def chunks(self, pieces):
        self.head([("Transfer-Encoding", "chunked")])
        for piece in pieces:
            self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
        self.wfile.write(b"0\r\n\r\n")

    def redirect(self, to):
        self.head([("Location", to), ("Content-Length", "0")], 302)

    def served(self, name):
        path = os.path.join(SERVED, os.path.basename(name))
        if not os.path.isfile(path):
            return self.answer(b"<html>missing</html>", 404)
        with open(path, "rb") as f:
            self.answer(f.read())

    def wms(self, name, query):
        params = {k.lower(): v for k, v in urllib.parse.parse_qsl(query, keep_blank_values=True)}
        ending = {"getcapabilities": ".xml", "getmap": ".jpg", "getfeatureinfo": ".info.xml"}
        self.served(name + ending.get(params.get("request", "").lower(), ".none"))

    def route(self, body):
        with LOG_LOCK, open(LOG, "a") as log:
            log.write("%s %s\n" % (self.command, self.path))
        if self.path.startswith("http://"):
            return self.answer(b"proxied " + self.path.encode())
        target, _, query = self.path.partition("?")
        parts = target.strip("/").split("/")
        kind, args = parts[0], parts[1:]
        if kind == "bytes":
            self.answer(pattern(int(args[0])))
        elif kind == "nodate":
            self.answer(pattern(int(args[0])), modified=False)
        elif kind == "chunked":
            data = pattern(int(args[0]))
            self.chunks(data[i:i + 1000] for i in range(0, len(data), 1000))
        elif kind == "empty":
            self.answer(b"")
        elif kind == "emptychunked":
            self.chunks([])
        elif kind == "short":
            self.head([("Content-Length", args[0])])
            self.wfile.write(pattern(int(args[1])))
            self.close_connection = True
        elif kind == "status":
            self.answer(b"<html>status page</html>", int(args[0]), ctype="text/html")
        elif kind == "stallhead":
            time.sleep(60)
        elif kind == "stallbody":
            n = int(args[0])
            self.head([("Content-Length", str(n))])
            self.wfile.flush()
            time.sleep(60)
        elif kind == "slow":
            n = int(args[0])
            self.head([("Content-Length", str(n))])
            for b in pattern(n):
                self.wfile.write(bytes([b]))
                self.wfile.flush()
                time.sleep(0.02)
        elif kind == "endless":
            piece = pattern(65536)
            self.chunks(iter(lambda: piece, None))
        elif kind == "endlesscl":
            self.head([("Content-Length", args[0])])
            piece = pattern(65536)
            while True:
                self.wfile.write(piece)
        elif kind == "huge":
            self.head([("Content-Length", "5000000000"), ("Last-Modified", DATE)])
            self.wfile.write(pattern(1000))
            self.close_connection = True
        elif kind == "redirect":
            k = int(args[0])
            self.redirect("/redirect/%d" % (k - 1) if k > 0 else "/bytes/10")
        elif kind == "loop":
            self.redirect("/loop")
        elif kind == "goto":
            self.redirect(urllib.parse.unquote(query))
        elif kind == "tofile":
            self.redirect("file:///etc/hostname")
        elif kind == "garbage":
            self.wfile.write(b"garbage\r\n\r\n")
            self.close_connection = True
        elif kind == "echo":
            self.answer(b"auth=%s\nversion=%s\nbody=%s" % (
                self.headers.get("Authorization", "").encode(), self.request_version.encode(), body))
        elif kind == "auth":
            good = "Basic " + base64.b64encode(b"cgiuser:cgi pass").decode()
            ok = self.headers.get("Authorization") == good
            self.answer(b"welcome" if ok else b"who?", 200 if ok else 401)
        elif kind == "wms":
            self.wms(args[0], query)
        elif kind == "files":
            self.served(args[0])
        else:
            self.answer(b"<html>unknown</html>", 404)

    def do_GET(self):
        try:
            self.route(b"")
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        try:
            self.route(body)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, address):
        pass


def main():
    plain = Server(("127.0.0.1", 0), Handler)
    secure = Server(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(CERT, KEY)
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    for server in (plain, secure):
        threading.Thread(target=server.serve_forever, daemon=True).start()
    with open(READY + ".part", "w") as f:
        f.write("%d %d\n" % (plain.server_address[1], secure.server_address[1]))
    os.rename(READY + ".part", READY)
    threading.Event().wait()


main()
