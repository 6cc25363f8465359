"""A web component on loopback that takes every upload, and offers one file as the answer to every command.

Usage: one_answer.py FILE
Prints the port.
"""

import http.server
import pathlib
import sys


class Handler(http.server.BaseHTTPRequestHandler):
    def answer(self, body):
        self.send_response(200)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.answer(b"FILE\nanswer.gz" if "?op=" in self.path else pathlib.Path(sys.argv[1]).read_bytes())

    def do_POST(self):
        self.rfile.read(int(self.headers["Content-Length"]))
        self.answer(b"TEXT\nOK")

    def log_message(self, *_):
        pass


with http.server.HTTPServer(("127.0.0.1", 0), Handler) as server:
    print(server.server_port, flush=True)
    server.serve_forever()
