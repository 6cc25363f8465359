"""An SMTP server or a web mail relay on loopback: mail_servers.py smtp|relay FOLDER [PORT]. Prints its port.

What arrives becomes the next numbered file in FOLDER: a mail decoded as a mail reader would, a POST as it came.
While FOLDER.refuse holds one of these words, that step is refused: HELO, MAIL, DATA, END, POST, or a recipient.
HANGUP makes the server close the connection, without a word, when it is given a recipient.
"""
import asyncio
import email
import email.policy
import http.server
import pathlib
import socket
import sys

from aiosmtpd.smtp import SMTP

folder = pathlib.Path(sys.argv[2])
refusals = pathlib.Path(sys.argv[2] + ".refuse")
address = ("127.0.0.1", int(sys.argv[3]) if len(sys.argv) > 3 else 0)
REFUSED = "550 Refused"


def refuses(word):
    return refusals.exists() and word in refusals.read_text().split()


def keep(lines):
    folder.mkdir(exist_ok=True)
    (folder / f"{len(list(folder.iterdir())):04}").write_bytes("\n".join(lines).encode())


class Strict(SMTP):
    async def smtp_EHLO(self, name):
        await (self.push(REFUSED) if refuses("HELO") else super().smtp_EHLO(name))

    async def smtp_HELO(self, name):
        await (self.push(REFUSED) if refuses("HELO") else super().smtp_HELO(name))

    async def smtp_MAIL(self, argument):
        await (self.push(REFUSED) if refuses("MAIL") else super().smtp_MAIL(argument))

    async def smtp_RCPT(self, argument):
        if refuses("HANGUP"):
            self.transport.close()
            return
        await (self.push(REFUSED) if refuses(argument[4:-1]) else super().smtp_RCPT(argument))

    async def smtp_DATA(self, argument):
        await (self.push(REFUSED) if refuses("DATA") else super().smtp_DATA(argument))


class Inbox:
    async def handle_DATA(self, server, session, envelope):
        if refuses("END") or b"\n" in envelope.content.replace(b"\r\n", b""):
            return REFUSED
        mail = email.message_from_bytes(envelope.content, policy=email.policy.default)
        lines = [f"Envelope: {envelope.mail_from} > {' '.join(envelope.rcpt_tos)}"]
        lines += [f"{name}: {value}" for name, value in mail.items()]
        lines += ["", mail.get_body(("plain",)).get_content()]
        for part in mail.iter_attachments():
            lines += [f"Attachment: {part.get_filename()} {part.get_content_type()}", part.get_content()]
        keep(lines)
        return "250 OK"


class Relay(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers["Content-Length"])).decode()
        if not refuses("POST"):
            keep([self.path, self.headers["Referer"], self.headers["Content-Type"], body])
        self.send_response(503 if refuses("POST") else 200)
        self.end_headers()

    def log_message(self, *_):
        pass


async def serve_smtp():
    listener = socket.create_server(address)
    server = await asyncio.get_running_loop().create_server(lambda: Strict(Inbox(), hostname="peer"), sock=listener)
    print(listener.getsockname()[1], flush=True)
    await server.serve_forever()


if sys.argv[1] == "smtp":
    asyncio.run(serve_smtp())
else:
    with http.server.HTTPServer(address, Relay) as relay:
        print(relay.server_port, flush=True)
        relay.serve_forever()
