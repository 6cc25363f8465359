"""Serves one CVS repository on loopback with the stock `cvs pserver`.

Usage: cvs_server.py REPOSITORY USER:PASSWORD...
Prints the port. The repository must have been initialised, and be open to everyone when this runs as root.
"""

import os
import pwd
import signal
import socket
import subprocess
import sys
import warnings

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import crypt


def main():
    repository, *logins = sys.argv[1:]
    # The server refuses to act as root.
    account = "nobody" if os.getuid() == 0 else pwd.getpwuid(os.getuid()).pw_name
    with open(os.path.join(repository, "CVSROOT", "passwd"), "w") as passwords:
        for user, password in (login.split(":", 1) for login in logins):
            print(user, crypt.crypt(password, "$1$orvane$"), account, sep=":", file=passwords)

    signal.signal(signal.SIGCHLD, signal.SIG_IGN)
    with socket.create_server(("127.0.0.1", 0)) as listener:
        print(listener.getsockname()[1], flush=True)
        while True:
            with listener.accept()[0] as client:
                client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                subprocess.Popen(
                    ["cvs", "-f", "--allow-root=" + repository, "pserver"],
                    stdin=client,
                    stdout=client,
                    stderr=subprocess.DEVNULL,
                    env={"PATH": os.environ["PATH"], "CVSUMASK": "0"},
                    preexec_fn=lambda: signal.signal(signal.SIGCHLD, signal.SIG_DFL),
                )


main()
