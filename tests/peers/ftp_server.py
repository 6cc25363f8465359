"""An FTP server on loopback: ftp_server.py ROOT [PORT]. Prints its port.

Every account has the password "secret", or the one that ROOT.password holds. "writer" may do everything, "reader"
only read, "keeper" everything but delete. "anonymous" needs no password and may only upload. A command fails while
ROOT.refuse holds a line that it begins with. ROOT.log records the commands.
"""
import logging
import pathlib
import sys
import warnings

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root = sys.argv[1]
refusals = pathlib.Path(root + ".refuse")
changed = pathlib.Path(root + ".password")


class Authorizer(DummyAuthorizer):
    def validate_authentication(self, username, password, handler):
        if username != "anonymous" and changed.exists():
            if not self.has_user(username) or password != changed.read_text():
                raise AuthenticationFailed("Authentication failed.")
        else:
            super().validate_authentication(username, password, handler)


class Handler(FTPHandler):
    authorizer = Authorizer()
    auth_failed_timeout = 0.001

    def pre_process_command(self, line, cmd, arg):
        with open(root + ".log", "a") as log:
            print(line, file=log)
        if refusals.exists() and line.startswith(tuple(refusals.read_text().splitlines())):
            self.respond("451 Refused.")
        else:
            super().pre_process_command(line, cmd, arg)


for user, rights in {"writer": "elradfmwT", "reader": "elr", "keeper": "elrafmwT"}.items():
    Handler.authorizer.add_user(user, "secret", root, perm=rights)
with warnings.catch_warnings(action="ignore"):
    Handler.authorizer.add_anonymous(root, perm="ew")

logging.basicConfig(level=logging.ERROR)
server = FTPServer(("127.0.0.1", int(sys.argv[2]) if len(sys.argv) > 2 else 0), Handler)
print(server.address[1])
server.serve_forever()
