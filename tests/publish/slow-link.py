#!/usr/bin/env python3
"""A slow link on 127.0.0.1 for the publishing benchmark and tests.

A TCP relay that holds every chunk it carries for a delay in each direction and carries at most a
given rate in each, as the way to a shop's host far away does (this machine's kernel has no netem).

  slow-link.py --to HOST:PORT [--delay-ms 20] [--rate-mbit 100]

It listens on a free port of 127.0.0.1, prints "port N" as its first line, and relays every
connection it accepts to HOST:PORT until it is ended (SIGTERM or SIGINT).

Each direction is a link of its own: a chunk read at time t starts on the link when the chunks
before it have passed (at the rate), arrives a delay after it has passed, and is written then.
The relay stops reading while more than a queue's worth of bytes waits for the link, so that the
sender feels the rate as it would on a real link (TCP's flow control), not an endless buffer.
"""

import argparse
import collections
import signal
import socket
import sys
import threading
import time

CHUNK = 64 * 1024
# The longest a link's queue holds, in seconds of its rate: a router's buffer.
QUEUE_SECONDS = 0.02


class Direction:
    """Carries the bytes read from one socket to another, late and paced."""

    def __init__(self, source, target, delay, rate, ended):
        self.source = source
        self.target = target
        self.delay = delay
        self.rate = rate  # bytes a second
        self.ended = ended
        self.chunks = collections.deque()  # (arrival time, bytes); None bytes for the end
        self.ready = threading.Condition()
        self.free_at = 0.0  # when the link has passed what it was given

    def start(self):
        threading.Thread(target=self.read, daemon=True).start()
        threading.Thread(target=self.write, daemon=True).start()

    def read(self):
        try:
            while True:
                data = self.source.recv(CHUNK)
                self.hand_on(data or None)
                if not data:
                    return
        except OSError:
            self.hand_on(None)

    def hand_on(self, data):
        now = time.monotonic()
        backlog = self.free_at - now - QUEUE_SECONDS
        if backlog > 0:
            time.sleep(backlog)
            now = time.monotonic()
        size = len(data) if data else 0
        self.free_at = max(now, self.free_at) + size / self.rate
        with self.ready:
            self.chunks.append((self.free_at + self.delay, data))
            self.ready.notify()

    def write(self):
        """Writes each chunk when it arrives; tells `ended` once, when the direction is done."""
        while True:
            with self.ready:
                while not self.chunks:
                    self.ready.wait()
                arrival, data = self.chunks.popleft()
            wait = arrival - time.monotonic()
            if wait > 0:
                time.sleep(wait)
            try:
                if data is None:
                    self.target.shutdown(socket.SHUT_WR)
                    self.ended()
                    return
                self.target.sendall(data)
            except OSError:
                self.ended()
                return


def relay(client, target, delay, rate):
    try:
        server = socket.create_connection(target)
    except OSError:
        client.close()
        return
    for end in (client, server):
        end.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    lock = threading.Lock()
    left = [2]

    def ended():
        with lock:
            left[0] -= 1
            if left[0] > 0:
                return
        for end in (client, server):
            try:
                end.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            end.close()

    Direction(client, server, delay, rate, ended).start()
    Direction(server, client, delay, rate, ended).start()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--to", required=True, help="HOST:PORT to relay to")
    parser.add_argument("--delay-ms", type=float, default=20.0, help="delay in each direction")
    parser.add_argument("--rate-mbit", type=float, default=100.0, help="rate in each direction")
    options = parser.parse_args()
    host, _, port = options.to.rpartition(":")
    target = (host, int(port))
    delay = options.delay_ms / 1000.0
    rate = options.rate_mbit * 1e6 / 8

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    sys.stdout.write("port %d\n" % listener.getsockname()[1])
    sys.stdout.flush()
    try:
        while True:
            client, _ = listener.accept()
            relay(client, target, delay, rate)
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
