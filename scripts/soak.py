#!/usr/bin/env python3
"""Soak run: several nodes at once play visits of random keys on one copy of the demo board.

    scripts/soak.py [path/to/gravden] [visits per node] [nodes]

Defaults: build-asan/gravden (build it with scripts/test.sh), 25 visits, 6 nodes. Each visit runs
in driver mode on a pseudo-terminal, types a random number of random keys and ends by closing the
line, by SIGHUP or by SIGTERM. A visit is bad when the program hangs, ends with a status other than
0 or prints a sanitizer report, or when a record of PLAYERS.DAT or a line of the news or the ShadeLog is no longer whole. Bad boards are
kept in /tmp for a look; the script exits 1 when any visit was bad.
"""
import os
import pty
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RECORD = 240
KEYS = list("1234567890VRPOSTGKYNABCDEvrpostgkynabcde?\r\r\r\r ") + [
    "\x08", "\x7f", "\x1b", "\x1b[A", "\x14", "`", "~", "\xff", "x" * 40]
CALLERS = ["Sysop Demo", "Vexy Smith", "Gus Miller"]


def drain(fd, seconds):
    """Reads what the program wrote for a while; False once the line is gone."""
    end = time.time() + seconds
    while True:
        ready, _, _ = select.select([fd], [], [], max(0, end - time.time()))
        if not ready:
            return True
        try:
            if not os.read(fd, 65536):
                return False
        except OSError:
            return False


def records_whole(data):
    return all(data[k + 55:k + 56] == b"|" and data[k + 238:k + 240] == b"  "
               for k in range(0, len(data) - RECORD + 1, RECORD)) and len(data) % RECORD == 0


def visit(binary, board, node, rng):
    """One visit; the list of what went wrong."""
    with open(f"{board}/MODEM.{node}", "w") as modem:
        modem.write(rng.choice(CALLERS) + "\r\n1\r\n0\r\n8\r\n0\r\n1\r\n38400\r\n0\r\n1\r\n")
    with open(f"{board}/TimeLeft.{node}", "w") as left:
        left.write(" 30 \r\n 0 \r\n")
    master, slave = pty.openpty()
    env = dict(os.environ, ASAN_OPTIONS="verify_asan_link_order=0", TERM="xterm")
    run = subprocess.Popen([binary, f"N{node}"], cwd=board, stdin=slave, stdout=slave,
                           stderr=subprocess.PIPE, env=env, start_new_session=True)
    os.close(slave)
    for _ in range(rng.randint(20, 400)):
        if run.poll() is not None:
            break
        try:
            os.write(master, rng.choice(KEYS).encode("latin1"))
        except OSError:
            break
        if not drain(master, rng.choice([0, 0, 0.002, 0.01])):
            break
    ending = rng.choice(["close", "hup", "term"])
    if run.poll() is None:
        if ending == "close":
            os.close(master)
            master = None
        else:
            run.send_signal(signal.SIGHUP if ending == "hup" else signal.SIGTERM)
    start = time.time()
    while run.poll() is None and time.time() - start < 10:
        if master is None:
            time.sleep(0.05)
        else:
            drain(master, 0.05)
    problems = []
    if run.poll() is None:
        problems.append("hung")
        run.kill()
        run.wait()
    elif run.returncode != 0:
        problems.append(f"status {run.returncode}")
    errors = run.stderr.read().decode("latin1", "replace")
    if "Sanitizer" in errors or "runtime error" in errors:
        problems.append("sanitizer: " + errors[-1500:])
    if master is not None:
        os.close(master)
    with open(f"{board}/data/PLAYERS.DAT", "rb") as players:
        if not records_whole(players.read()):
            problems.append("PLAYERS.DAT damaged")
    return problems


def main():
    binary = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else f"{ROOT}/build-asan/gravden")
    visits = int(sys.argv[2]) if len(sys.argv) > 2 else 25
    nodes = int(sys.argv[3]) if len(sys.argv) > 3 else 6
    board = tempfile.mkdtemp(prefix="gravden-soak.")
    shutil.copytree(f"{ROOT}/demo", board, dirs_exist_ok=True)
    for node in range(2, nodes + 1):
        shutil.copy(f"{board}/MAZORIA.1", f"{board}/MAZORIA.{node}")
    bad = []

    def play(node):
        rng = random.Random(node)
        for number in range(visits):
            for problem in visit(binary, board, node, rng):
                bad.append(f"node {node} visit {number}: {problem}")

    threads = [threading.Thread(target=play, args=(node,)) for node in range(1, nodes + 1)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for shared in ("NEWS.ASC", "SHADELOG.DAT"):
        with open(f"{board}/data/{shared}", "rb") as lines:
            text = lines.read()
        if text.count(b"\n") != text.count(b"\r\n") or not text.endswith(b"\r\n"):
            bad.append(f"{shared}: a line is not whole")
    print(f"{visits * nodes} visits on {nodes} nodes, {len(bad)} bad")
    for line in bad:
        print(line)
    if bad:
        print(f"board kept in {board}")
        return 1
    shutil.rmtree(board)
    return 0


if __name__ == "__main__":
    sys.exit(main())
