"""speech-dispatcher's level-5 log read back: each client's messages with their texts and the
times they were queued, began and ended (or were cancelled)."""

import re
from dataclasses import dataclass, field

STAMP = re.compile(r"^\[\w+ \w+ +\d+ (\d+):(\d+):(\d+) \d+ : (\d+)\] speechd: +(.*)$")
QUEUED_TEXT = re.compile(r"^Queueing message \|(.*)\| with priority (\d+)$", re.S)
CLIENT = re.compile(r"^(\d+):DATA:\|SET self CLIENT_NAME \"?[^:]*:([^:]*):", re.I)
REPLY = re.compile(r"^(\d+):REPLY:\|(\d{3})-(\d+)$")
CANCEL = re.compile(r"^(\d+):DATA:\|CANCEL (\S+)", re.I)


@dataclass
class Message:
    client: str
    ident: int
    text: str
    priority: int
    queued: float
    began: float = None
    ended: float = None
    cancelled: bool = False
    events: list = field(default_factory=list)


def words(text):
    return " ".join(re.sub(r"<[^>]+>", " ", text).split())


def read(path):
    """The messages in the order they were queued."""
    with open(path, encoding="utf-8", errors="replace") as f:
        content = f.read()
    # Entries run over several lines; each starts with a time stamp.
    entries = re.split(r"\n(?=\[\w+ \w+ +\d+ \d+:\d+:\d+ \d+ : \d+\])", content)
    clients, messages, byid = {}, [], {}
    pending = None
    for entry in entries:
        m = STAMP.match(entry.split("\n", 1)[0])
        if not m:
            continue
        h, mi, s, us, first = m.groups()
        when = int(h) * 3600 + int(mi) * 60 + int(s) + int(us) / 1e6
        body = first if "\n" not in entry else first + "\n" + entry.split("\n", 1)[1]
        if c := CLIENT.match(body):
            clients[c.group(1)] = c.group(2)
        elif q := QUEUED_TEXT.match(body):
            pending = (words(q.group(1)), int(q.group(2)), when)
        elif r := REPLY.match(first):
            fd, code, ident = r.group(1), r.group(2), int(r.group(3))
            if code == "225" and pending:
                msg = Message(clients.get(fd, fd), ident, pending[0], pending[1], pending[2])
                messages.append(msg)
                byid[ident] = msg
                pending = None
            elif code in ("701", "702", "703") and ident in byid:
                msg = byid[ident]
                if code == "701" and msg.began is None:
                    msg.began = when
                elif code == "702":
                    msg.ended = when
                elif code == "703":
                    msg.cancelled, msg.ended = True, when
    return messages


def overlap_seconds(a, b):
    """Seconds during which a message of list a and one of list b both sound."""
    total = 0.0
    for x in a:
        for y in b:
            if None in (x.began, x.ended, y.began, y.ended):
                continue
            total += max(0.0, min(x.ended, y.ended) - max(x.began, y.began))
    return total


def cancels(path):
    """(client, whom) for every CANCEL a client sent: "self", "all" or another client's id."""
    found, clients = [], {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = STAMP.match(line.rstrip("\n"))
            if not m:
                continue
            body = m.group(5)
            if c := CLIENT.match(body):
                clients[c.group(1)] = c.group(2)
            elif c := CANCEL.match(body):
                found.append((clients.get(c.group(1), c.group(1)), c.group(2).lower()))
    return found
