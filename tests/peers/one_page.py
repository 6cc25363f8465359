"""An HTTP proxy on loopback that answers every request with one file, and notes the requests.

Usage: one_page.py PAGE LOG
Prints the port. Each request adds its address and its Authorization header to LOG.
"""

import http.server
import sys


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(sys.argv[2], "a") as log:
            print(self.path, self.headers.get("Authorization", ""), file=log)
        with open(sys.argv[1], "rb") as page:
            self.send_response(200)
            self.end_headers()
            self.wfile.write(page.read())

    def log_message(self, *_):
        pass


with http.server.HTTPServer(("127.0.0.1", 0), Handler) as server:
    print(server.server_port, flush=True)
    server.serve_forever()
