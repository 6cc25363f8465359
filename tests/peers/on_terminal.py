"""Runs a command on a terminal of its own, as a user at a keyboard would.

Usage: on_terminal.py [--expect TEXT | --send KEYS | --signal NUMBER]... -- COMMAND [ARGUMENT]...
Each --expect waits until the terminal has shown TEXT; each --send types KEYS, in which \\n is Enter and \\x03 is
Ctrl-C; each --signal sends the command a signal. After the last step it waits for the command to end. Prints all that
the terminal showed, then a last line "exit N", where N is 128 plus the number of the signal that ended the command.

Each wait gives up after PATIENCE seconds, which only a command that has gone wrong reaches, however loaded the
machine: a text that does not come, or a command that does not end, which is then killed.
"""
import os
import pty
import select
import signal
import sys
import time

PATIENCE = 120

arguments = sys.argv[1:]
split = arguments.index("--")
steps, command = arguments[:split], arguments[split + 1:]

pid, terminal = pty.fork()
if pid == 0:
    os.execvp(command[0], command)

shown = b""


def read(deadline):
    global shown
    while time.monotonic() < deadline:
        ready, _, _ = select.select([terminal], [], [], deadline - time.monotonic())
        if not ready:
            return
        try:
            chunk = os.read(terminal, 4096)
        except OSError:
            return
        if not chunk:
            return
        shown += chunk
        yield


for kind, value in zip(steps[::2], steps[1::2]):
    if kind == "--expect":
        wanted = value.encode()
        if wanted not in shown:
            for _ in read(time.monotonic() + PATIENCE):
                if wanted in shown:
                    break
    elif kind == "--signal":
        os.kill(pid, int(value))
    else:
        os.write(terminal, value.encode().decode("unicode_escape").encode())

# The terminal closes as the command ends, a moment before the command has ended.
for _ in read(time.monotonic() + PATIENCE):
    pass
signal.signal(signal.SIGALRM, lambda *_: os.kill(pid, signal.SIGKILL))
signal.alarm(PATIENCE)
_, status = os.waitpid(pid, 0)
signal.alarm(0)
sys.stdout.write(shown.decode(errors="replace"))
code = os.waitstatus_to_exitcode(status)
print(f"\nexit {128 - code if code < 0 else code}")
