#!/usr/bin/env python3
"""Serves the browser build on this machine, compressed: a client that accepts brotli gets
the .br copy the build wrote beside a file (scripts/precompress-web.mjs), one that accepts
gzip its .gz copy, or else the file gzipped here (made once per file version and kept in
memory), so the page's large .wasm and .data come down at a fraction of their size. Only
files under the folder are served; the listening address is loopback unless given.

  serve-web.py FOLDER [PORT] [HOST]
"""
import gzip
import http.server
import io
import os
import sys

# Already compressed, or too small to gain.
KEEP = {".png", ".jpg", ".jpeg", ".gif", ".webp", ".woff", ".woff2", ".gz", ".br"}
MIN_SIZE = 1024


class Handler(http.server.SimpleHTTPRequestHandler):
    cache = {}  # path -> (mtime, size, gzipped bytes)

    def send_head(self):
        path = self.translate_path(self.path)
        encodings = self.headers.get("Accept-Encoding", "")
        accepts = "gzip" in encodings
        if not os.path.isfile(path) or os.path.splitext(path)[1] in KEEP:
            return super().send_head()
        stat = os.stat(path)
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            copy = path + suffix
            if name in encodings and os.path.isfile(copy) and os.stat(copy).st_mtime >= stat.st_mtime:
                with open(copy, "rb") as f:
                    return self.send_body(path, name, f.read())
        if not accepts:
            return super().send_head()
        if stat.st_size < MIN_SIZE:
            return super().send_head()
        cached = self.cache.get(path)
        if not cached or cached[0] != stat.st_mtime or cached[1] != stat.st_size:
            with open(path, "rb") as f:
                cached = (stat.st_mtime, stat.st_size, gzip.compress(f.read(), 6))
            self.cache[path] = cached
        return self.send_body(path, "gzip", cached[2])

    def send_body(self, path, encoding, body):
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(body)


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: serve-web.py FOLDER [PORT] [HOST]")
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    host = sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1"
    handler = lambda *a, **k: Handler(*a, directory=folder, **k)
    with http.server.ThreadingHTTPServer((host, port), handler) as server:
        print(f"serving {folder} on http://{host}:{server.server_address[1]}/", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
