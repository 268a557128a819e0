"""A loopback stand-in for the service the application shows."""

import http.server
import json
import os
import queue
import ssl
import subprocess
import threading
import time
import urllib.parse

from harness.timing import patience

# The address the test build compiles in (CMakePresets.json, preset "test").
SERVICE_PORT = 47615
SERVICE_URL = f"http://127.0.0.1:{SERVICE_PORT}/"

REPORT_SCRIPT = """
<script>
// A report cut off by the page's own navigation is lost, not a failure of the page.
window.report = (kind, data) => fetch('/report', {
  method: 'POST', headers: {'Content-Type': 'application/json'},
  body: JSON.stringify({kind, data}),
}).catch(() => {});
window.addEventListener('error', e => report('page-error', String(e.message)));
window.addEventListener('unhandledrejection', e => report('page-error', String(e.reason)));
</script>
"""


def page(body, head=""):
    """An HTML page with the report() helper available to its scripts."""
    return ("<!DOCTYPE html><html><head><meta charset='utf-8'>" + REPORT_SCRIPT + head +
            "</head><body>" + body + "</body></html>").encode()


class Response:
    def __init__(self, body, content_type="text/html; charset=utf-8", status=200, headers=None):
        self.body = body if isinstance(body, bytes) else body.encode()
        self.content_type = content_type
        self.status = status
        self.headers = headers or {}


class _Server(http.server.ThreadingHTTPServer):
    allow_reuse_address = True
    daemon_threads = True

    def handle_error(self, request, client_address):
        # The application drops its connections when it ends; that is not a failure.
        pass


class _TlsServer(_Server):
    """Speaks TLS with `certificate` ((certificate file, key file)) and counts the connections
    it accepts, those whose handshake fails too."""

    def __init__(self, address, handler, certificate):
        super().__init__(address, handler)
        self.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.context.load_cert_chain(*certificate)
        self.connections = 0

    def get_request(self):
        connection, address = self.socket.accept()
        self.connections += 1
        connection.settimeout(10)
        return self.context.wrap_socket(connection, server_side=True), address


def self_signed_certificate(folder):
    """(certificate file, key file) in `folder`: a certificate for 127.0.0.1 that signs itself,
    which no client trusts."""
    certificate, key = os.path.join(folder, "certificate.pem"), os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", key, "-out", certificate],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return certificate, key


class Service:
    """Serves `routes` (path -> Response or bytes) and collects what pages report; over TLS with
    `certificate` ((certificate file, key file)) when given."""

    def __init__(self, routes, port=SERVICE_PORT, certificate=None):
        self.port = port
        self.routes = dict(routes)
        self.reports = queue.Queue()
        self.requests = []
        self._gates = {}
        self._gates_lock = threading.Lock()
        service = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_HEAD(self):
                path = urllib.parse.urlsplit(self.path).path
                service.requests.append(("HEAD", self.path, dict(self.headers)))
                self._send(service._route(path), body=False)

            def do_GET(self):
                path = urllib.parse.urlsplit(self.path).path
                service.requests.append(("GET", self.path, dict(self.headers)))
                if path.startswith("/gate/"):
                    # Answered once the test opens the gate: the page waits for the test.
                    opened = service._gate(path[len("/gate/"):]).wait(patience(120))
                    return self._send(Response(b"open" if opened else b"shut", "text/plain",
                                               200 if opened else 504))
                self._send(service._route(path))

            def do_POST(self):
                length = int(self.headers.get("Content-Length", 0))
                body = self.rfile.read(length)
                path = urllib.parse.urlsplit(self.path).path
                service.requests.append(("POST", self.path, dict(self.headers)))
                if path == "/report":
                    entry = json.loads(body)
                    entry["received"] = time.time()
                    service.reports.put(entry)
                    return self._send(Response(b"{}", "application/json"))
                self._send(Response(b"not found", "text/plain", 404))

            def _send(self, response, body=True):
                self.send_response(response.status)
                self.send_header("Content-Type", response.content_type)
                self.send_header("Content-Length", str(len(response.body)))
                self.send_header("Cache-Control", "no-store")
                for name, value in response.headers.items():
                    self.send_header(name, value)
                self.end_headers()
                if body:
                    self.wfile.write(response.body)

        address = ("127.0.0.1", port)
        self.server = (_TlsServer(address, Handler, certificate) if certificate
                       else _Server(address, Handler))
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()

    def _route(self, path):
        """The response of `path`, the same for GET and HEAD."""
        route = self.routes.get(path)
        if route is None:
            return Response(b"not found", "text/plain", 404)
        return Response(route) if isinstance(route, bytes) else route

    def _gate(self, name):
        with self._gates_lock:
            return self._gates.setdefault(name, threading.Event())

    def open_gate(self, name):
        """Answers the page's fetches of /gate/<name>, those made and those to come."""
        self._gate(name).set()

    def report(self, kind, timeout=30):
        """The data of the next report of `kind`; page errors fail the wait at once."""
        return self.timed_report(kind, timeout)[1]

    def timed_report(self, kind, timeout=30):
        """(wall-clock time the server received it, data) of the next report of `kind`."""
        timeout = patience(timeout)
        while True:
            try:
                entry = self.reports.get(timeout=timeout)
            except queue.Empty:
                raise AssertionError(f"the page sent no '{kind}' report within {timeout} s")
            if entry["kind"] == kind:
                return entry["received"], entry["data"]
            if entry["kind"] == "page-error":
                raise AssertionError(f"the page failed: {entry['data']}")
