#!/usr/bin/env python3
"""Serves a static folder on 127.0.0.1 for the web build: WebAssembly with its
MIME type (streaming compilation needs it) and no caching, so a rebuilt game is
always the one loaded: a cached copy is checked by an ETag of the file's
nanosecond modification time and size, never by Last-Modified, whose whole
seconds cannot tell apart two builds written within one second. The build
needs no other header (no threads, so no cross-origin isolation). GET
/.bytes-served answers the body bytes served so far (the tests' measure of a
visit's transfer, service worker fetches included).

    scripts/serve-web.py FOLDER PORT"""

import functools
import http.server
import os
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
        tag = self.etag()
        if tag and tag in (self.headers.get("If-None-Match") or ""):
            self.send_response(304)
            self.end_headers()
            return
        del self.headers["If-Modified-Since"]
        super().do_GET()

    def etag(self):
        """The requested file's ETag, or None when it is not a file."""
        try:
            info = os.stat(self.translate_path(self.path))
        except OSError:
            return None
        if not os.path.isfile(self.translate_path(self.path)):
            return None
        return '"%x-%x"' % (info.st_mtime_ns, info.st_size)

    def copyfile(self, source, outputfile):
        global served
        data = source.read()
        outputfile.write(data)
        with served_lock:
            served += len(data)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        tag = self.etag()
        if tag:
            self.send_header("ETag", tag)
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
