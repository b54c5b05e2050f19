#!/usr/bin/env python3
"""The reference server's front door tried as a hostile device on the restaurant's network would.

Run by hand (each case waits out several 5 s timeouts; scripts/test keeps short tests of the
same rules). Every case starts orvanta-posd on a fresh demo store with its default limits,
listening on 127.0.0.1; the attackers connect from 127.0.0.2 to 127.0.0.5 and the honest tablet
from 127.0.0.9 (Linux routes all of 127.0.0.0/8 to loopback), so the server tells them apart.

  a    nine requests of 2 MiB less 16 bytes, half sent, from one address, reopened when dropped
  b64  64 idle connections from four addresses, reopened when closed
  b200 200 idle connections from four addresses
  slow 64 connections from four addresses that send a byte a second
  c    64 parallel wrong-password logins of waiter 001 from four addresses
  d    the write-ahead log during and after 20,000 orders (runs bench_order_load)

For a to slow: the tablet's login and order latency, every one of 20 tries. For c: guesses
answered per second, another waiter's login latency, and the attacked waiter's own login on
his tablet (answered at the lane's next turn, within the current delay of up to 16 s).

  bench/attack_posd.py [--build BUILD_DIR] [CASE ...]
BUILD_DIR defaults to the release build beside the checkout (scripts/build-root).
"""

import argparse
import os
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time

TABLET = "127.0.0.9"


def default_build():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    return subprocess.run([os.path.join(root, "scripts", "build-root")], check=True,
                          capture_output=True, text=True).stdout.strip() + "/release"
ATTACKERS = ["127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"]


def login_request(waiter, password):
    return (f'<PosRequest type="PdaLogin" encoding="base64" server_version="119">'
            f"<RequestId>1</RequestId><Waiter>{waiter}</Waiter><Password>{password}</Password>"
            f"</PosRequest>\0").encode()


def order_request(request_id):
    line = ("<ProductItem><Name>宫保鸡丁</Name><ProductId>2101</ProductId><ProductCode>2101"
            "</ProductCode><Quantity>1</Quantity><Price>38</Price><OrigPrice>38</OrigPrice>"
            "<TasteDemand/><Method/><SendStatus>1</SendStatus><Flag>0</Flag><Note/></ProductItem>")
    return (f'<PosRequest type="PurchaseProducts" encoding="base64"><RequestId>{request_id}'
            f"</RequestId><Waiter>002</Waiter><TableNo>A01</TableNo><OpenTable>false</OpenTable>"
            f"<GuestQuantity>2</GuestQuantity>{line}</PosRequest>\0").encode()


class Server:
    """orvanta-posd on a fresh demo store, its log in a file."""

    def __init__(self, build):
        self.dir = tempfile.TemporaryDirectory(prefix="posd-attack-")
        self.log = open(os.path.join(self.dir.name, "posd.log"), "w+b")
        self.process = subprocess.Popen(
            [os.path.join(build, "src/posd/orvanta-posd"), "--db",
             os.path.join(self.dir.name, "posd.sqlite"), "--seed", "demo", "--listen",
             "127.0.0.1:0"], stdout=subprocess.DEVNULL, stderr=self.log)
        deadline = time.time() + 60
        while time.time() < deadline:
            self.log.seek(0)
            found = re.search(rb"listening on 127\.0\.0\.1:(\d+)", self.log.read())
            if found:
                self.port = int(found.group(1))
                return
            time.sleep(0.1)
        raise RuntimeError("orvanta-posd did not start")

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


def exchange(port, source, request, timeout=30):
    """One request from the source address; (reply text or None, seconds)."""
    started = time.monotonic()
    try:
        with socket.create_connection(("127.0.0.1", port), timeout, (source, 0)) as s:
            s.sendall(request)
            reply = b""
            while b"\0" not in reply:
                chunk = s.recv(65536)
                if not chunk:
                    break
                reply += chunk
    except OSError as error:
        return f"error: {error}", time.monotonic() - started
    return reply.split(b"\0")[0].decode(errors="replace"), time.monotonic() - started


def code_of(reply):
    found = re.search(r"<ResultCode>([^<]*)</ResultCode>", reply or "")
    return found.group(1) if found else ""


class Attack:
    """Threads that keep doing one thing until stopped."""

    def __init__(self):
        self.stopped = threading.Event()
        self.threads = []
        self.counts = {}
        self.lock = threading.Lock()

    def count(self, what):
        with self.lock:
            self.counts[what] = self.counts.get(what, 0) + 1

    def run(self, target, *args):
        thread = threading.Thread(target=target, args=args, daemon=True)
        thread.start()
        self.threads.append(thread)

    def stop(self):
        self.stopped.set()
        for thread in self.threads:
            thread.join(30)


def half_sent(attack, port, source):
    body = b'<PosRequest type="PdaInit"><RequestId>' + b"1" * (2 * 1024 * 1024 - 16 - 38)
    while not attack.stopped.is_set():
        try:
            with socket.create_connection(("127.0.0.1", port), 10, (source, 0)) as s:
                s.sendall(body)
                attack.count("held")
                while not attack.stopped.is_set() and s.recv(65536):
                    pass
        except OSError:
            pass
        attack.count("dropped")


def idle(attack, port, source, trickle):
    while not attack.stopped.is_set():
        try:
            with socket.create_connection(("127.0.0.1", port), 10, (source, 0)) as s:
                s.settimeout(1)
                attack.count("opened")
                while not attack.stopped.is_set():
                    if trickle:
                        s.send(b"<")
                    try:
                        if not s.recv(65536):
                            break
                    except socket.timeout:
                        pass
        except OSError:
            time.sleep(0.01)
        attack.count("closed")


def guesses(attack, port, source, first):
    guess = first
    while not attack.stopped.is_set():
        reply, _ = exchange(port, source, login_request("001", f"{guess % 10000:04d}"))
        if reply.startswith("error"):
            attack.count("connection failed or timed out")
        else:
            attack.count("answered " + (code_of(reply) or "ok"))
        guess += 97


def tablet_tries(port, tries=20, pause=0.5):
    """The honest tablet: a login and an order per try; the worst of each and any failure."""
    worst_login = worst_order = 0.0
    failures = []
    for i in range(tries):
        reply, login = exchange(port, TABLET, login_request("002", "5678"))
        if code_of(reply) or reply.startswith("error"):
            failures.append(f"login: {reply[:120]}")
        reply, order = exchange(port, TABLET, order_request(f"9{int(time.time())}{i:03d}"))
        if code_of(reply) or reply.startswith("error"):
            failures.append(f"order: {reply[:120]}")
        worst_login, worst_order = max(worst_login, login), max(worst_order, order)
        time.sleep(pause)
    within = not failures and worst_login < 1 and worst_order < 1
    print(f"  tablet on {TABLET}: {tries} tries, worst login {worst_login * 1000:.0f} ms, "
          f"worst order {worst_order * 1000:.0f} ms, {len(failures)} failed"
          f" -> {'answered within 1 s every time' if within else 'NOT within 1 s'}")
    for failure in sorted(set(" ".join(f.split()) for f in failures))[:3]:
        print("   ", failure)


def case_front_door(build, name):
    server = Server(build)
    attack = Attack()
    try:
        if name == "a":
            for _ in range(9):
                attack.run(half_sent, attack, server.port, ATTACKERS[0])
        else:
            total = {"b64": 64, "b200": 200, "slow": 64}[name]
            for i in range(total):
                attack.run(idle, attack, server.port, ATTACKERS[i % 4], name == "slow")
        # Long enough for every attacker to be in place and for a 5 s timeout to have passed.
        time.sleep(6)
        tablet_tries(server.port)
    finally:
        attack.stop()
        server.stop()
    print(f"  attackers: {attack.counts}")


def case_guessing(build):
    server = Server(build)
    attack = Attack()
    try:
        for i in range(64):
            attack.run(guesses, attack, server.port, ATTACKERS[i % 4], 1000 + i)
        time.sleep(10)
        with attack.lock:
            before = attack.counts.get("answered 401", 0)
        started = time.monotonic()
        others = [exchange(server.port, TABLET, login_request("002", "5678")) for _ in range(20)]
        worst_other = max(seconds for _, seconds in others)
        print(f"  another waiter's login (002 on {TABLET}): worst of 20 "
              f"{worst_other * 1000:.0f} ms, {sum(1 for r, _ in others if code_of(r))} refused")
        own = []
        for _ in range(3):
            reply, seconds = exchange(server.port, "127.0.0.10", login_request("001", "1234"))
            own.append(f"{seconds:.1f} s {'ok' if not code_of(reply) else code_of(reply)}")
            time.sleep(20)  # the attack runs on, and the back-off builds up again
        print(f"  the attacked waiter's own login (001 on 127.0.0.10): {', '.join(own)}")
        elapsed = time.monotonic() - started
        with attack.lock:
            answered = attack.counts.get("answered 401", 0) - before
        print(f"  guesses answered: {answered} in {elapsed:.0f} s = {answered / elapsed:.2f} "
              f"per second (each of the three own logins frees five)")
    finally:
        attack.stop()
        server.stop()
    print(f"  attackers: {attack.counts}")


def case_wal(build):
    bench = os.path.join(build, "bench/bench_order_load")
    output = subprocess.run([bench], capture_output=True, text=True).stdout
    for line in output.splitlines():
        if "BM_OrderLoad" in line:
            print("  " + line.strip())


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=default_build())
    parser.add_argument("cases", nargs="*", default=["a", "b64", "b200", "slow", "c", "d"])
    options = parser.parse_args()
    for name in options.cases:
        print(f"case {name}:", flush=True)
        if name == "c":
            case_guessing(options.build)
        elif name == "d":
            case_wal(options.build)
        else:
            case_front_door(options.build, name)
        sys.stdout.flush()


if __name__ == "__main__":
    main()
