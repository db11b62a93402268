#!/usr/bin/env python3
"""A speech service that says nothing: it answers the speech-dispatcher
protocol (SSIP) on a Unix socket, records what each client has said, and
reports every message's begin and its end (after a time for its length) or
its cancel, as the real service does.

    fake_ssip_server.py SOCKET LOG [MS_PER_CHARACTER]

A negative MS_PER_CHARACTER never reports an end: a message ends only when
it is cancelled.  "mute" takes connections and never answers at all.

Each line of LOG is one JSON object: {"client", "language", "priority",
"text", "received", "ended"} when a message ends ("end" or "canceled";
"received": the Unix time in seconds its SPEAK came in), and
{"ready": true} once the socket listens.
"""
import json
import os
import socket
import sys
import threading
import time

sock_path, log_path = sys.argv[1], sys.argv[2]
mute = len(sys.argv) > 3 and sys.argv[3] == "mute"
ms_per_char = 20.0 if mute or len(sys.argv) <= 3 else float(sys.argv[3])
log_lock = threading.Lock()
ids = iter(range(1, 1 << 30))
ids_lock = threading.Lock()


def log(entry):
    with log_lock, open(log_path, "a", encoding="utf-8") as f:
        f.write(json.dumps(entry, ensure_ascii=False) + "\n")


def next_id():
    with ids_lock:
        return next(ids)


class Client:
    def __init__(self, conn, client_id):
        self.conn = conn
        self.client_id = client_id
        self.write_lock = threading.Lock()
        self.settings = {"client": "", "language": "", "priority": "text"}
        self.notify = set()
        self.speaking = None  # (message id, entry, timer)
        self.state_lock = threading.Lock()

    def send(self, *lines):
        with self.write_lock:
            try:
                self.conn.sendall("".join(l + "\r\n" for l in lines).encode("utf-8"))
            except OSError:
                pass

    def event(self, code, name, msg_id):
        if name.lower() in self.notify or "all" in self.notify:
            self.send(f"{code}-{msg_id}", f"{code}-{self.client_id}", f"{code} {name.upper()}")

    def finish(self, msg_id, how):
        with self.state_lock:
            if self.speaking is None or self.speaking[0] != msg_id:
                return
            _, entry, timer = self.speaking
            self.speaking = None
        timer.cancel()
        entry["ended"] = how
        log(entry)
        self.event(702 if how == "end" else 703, "end" if how == "end" else "canceled", msg_id)

    def cancel(self):
        with self.state_lock:
            current = self.speaking[0] if self.speaking else None
        if current is not None:
            self.finish(current, "canceled")

    def speak(self, text, received):
        # A new message of priority message or text replaces ours only after
        # it; a fake needs no queue: the old one is taken as said.
        self.cancel()
        msg_id = next_id()
        entry = dict(self.settings, text=text, received=received)
        delay = max(0.05, len(text) * ms_per_char / 1000.0)
        timer = threading.Timer(delay, self.finish, args=(msg_id, "end"))
        with self.state_lock:
            self.speaking = (msg_id, entry, timer)
        self.send(f"225-{msg_id}", "225 OK MESSAGE QUEUED")
        self.event(701, "begin", msg_id)
        if ms_per_char >= 0:
            timer.start()

    def run(self):
        reader = self.conn.makefile("rb")
        try:
            while True:
                raw = reader.readline()
                if not raw:
                    break
                line = raw.decode("utf-8", "replace").rstrip("\r\n")
                words = line.split()
                if not words:
                    self.send("300 ERR EMPTY")
                    continue
                verb = words[0].upper()
                if verb == "SPEAK":
                    received = time.time()
                    self.send("230 OK RECEIVING DATA")
                    body = []
                    while True:
                        data = reader.readline()
                        if not data:
                            return
                        data = data.decode("utf-8", "replace").rstrip("\r\n")
                        if data == ".":
                            break
                        body.append(data[1:] if data.startswith("..") else data)
                    self.speak("\n".join(body), received)
                elif verb == "SET" and len(words) >= 3:
                    key = words[2].upper()
                    value = " ".join(words[3:])
                    if key == "CLIENT_NAME":
                        self.settings["client"] = value.strip("\"")
                    elif key == "LANGUAGE":
                        self.settings["language"] = value
                    elif key == "PRIORITY":
                        self.settings["priority"] = value.lower()
                    elif key == "NOTIFICATION" and len(words) >= 5:
                        kind = words[3].lower()
                        if words[4].lower() == "on":
                            self.notify.add(kind)
                        else:
                            self.notify.discard(kind)
                    self.send("200 OK SET")
                elif verb in ("CANCEL", "STOP"):
                    self.cancel()
                    self.send("210 OK CANCELED")
                elif verb == "QUIT":
                    self.send("231 HAPPY HACKING")
                    break
                elif verb == "HISTORY":
                    self.send(f"240-{self.client_id}", "240 OK CLIENT ID SENT")
                else:
                    self.send("200 OK")
        finally:
            self.cancel()
            self.conn.close()


def main():
    if os.path.exists(sock_path):
        os.unlink(sock_path)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(sock_path)
    server.listen(8)
    log({"ready": True})
    client_ids = iter(range(1, 1 << 30))
    held = []
    while True:
        conn, _ = server.accept()
        if mute:
            held.append(conn)
            continue
        threading.Thread(target=Client(conn, next(client_ids)).run, daemon=True).start()


main()
