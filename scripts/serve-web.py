#!/usr/bin/env python3
"""Serves a static folder on 127.0.0.1 for the web build: WebAssembly with its
MIME type (streaming compilation needs it) and no caching, so a rebuilt game is
always the one loaded. The build needs no other header (no threads, so no
cross-origin isolation).

    scripts/serve-web.py FOLDER PORT"""

import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".tpf": "application/octet-stream"}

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
