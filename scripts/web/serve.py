#!/usr/bin/env python3
"""Serves the built page as a plain static web host does, with compression: each text or
binary file of the game goes gzipped to a browser that takes gzip (pictures, already
compressed, go as they are), with the types a browser wants for a web app (application/wasm,
application/manifest+json).

    serve.py SITE PORT
"""
import gzip
import http.server
import os
import sys
from functools import partial

TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".js": "text/javascript",
         ".data": "application/octet-stream", ".css": "text/css", ".html": "text/html; charset=utf-8"}
COMPRESSED = {".png", ".jpg", ".mp3", ".m4a", ".ogg"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    packed = {}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        extension = os.path.splitext(path)[1]
        if (not os.path.isfile(path) or extension in COMPRESSED
                or "gzip" not in self.headers.get("Accept-Encoding", "")):
            return super().send_head()
        stat = os.stat(path)
        key = (path, stat.st_mtime_ns, stat.st_size)
        body = self.packed.get(key)
        if body is None:
            with open(path, "rb") as f:
                body = gzip.compress(f.read(), 6)
            self.packed[key] = body
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)
        return None


def main():
    site, port = sys.argv[1], int(sys.argv[2])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), partial(Handler, directory=site))
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
