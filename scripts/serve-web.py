#!/usr/bin/env python3
"""Serves a static folder on 127.0.0.1 for the web build: WebAssembly with its
MIME type (streaming compilation needs it) and no caching, so a rebuilt game is
always the one loaded. The build needs no other header (no threads, so no
cross-origin isolation). GET /.bytes-served answers the body bytes served so
far (the tests' measure of a visit's transfer, service worker fetches included).

    scripts/serve-web.py FOLDER PORT"""

import functools
import http.server
import sys
import threading

served = 0
served_lock = threading.Lock()


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".tpf": "application/octet-stream"}

    def do_GET(self):
        global served
        if self.path == "/.bytes-served":
            body = str(served).encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()

    def copyfile(self, source, outputfile):
        global served
        data = source.read()
        outputfile.write(data)
        with served_lock:
            served += len(data)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port),
                                             functools.partial(Handler, directory=folder))
    server.serve_forever()


if __name__ == "__main__":
    main()
