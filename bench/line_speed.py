#!/usr/bin/env python3
"""Output at the line's speed: the real gravden on pseudo-terminals, beside cat on the same kind of line.

    bench/line_speed.py [path/to/gravden] [redraws] [nodes] [commands]

Defaults: build/gravden, 1000 redraws, 50 nodes, 100 commands. Three figures, each against its goal:

1. A room redraw ("?" at the Lobby, up to the end of the next prompt) in driver mode on a raw
   pseudo-terminal: the time from the key to the prompt's last byte and gravden's CPU time per
   redraw, beside cat moving the same bytes from a pipe onto the same kind of line (goal: at most
   2 x cat). Each redraw is followed by one move of cat's, so both see the same load; the ratio is
   the median of the pairs' ratios, which a load that comes and goes shifts far less than the
   ratio of two medians. The CPU ratio beside it hardly depends on the load at all.
2. The write and poll calls gravden makes per redraw, counted by strace attached for a run of
   redraws (goal: at most 2 writes to the line).
3. NODES nodes on one copy of the demo board, each playing COMMANDS commands at once; gravden's
   CPU time per command against one node playing the same commands alone (goal: at most 2 x).

Figures only: nothing here passes or fails. On a loaded machine, run it a few times, pinned to two
cores (`taskset -c 2,3 bench/line_speed.py`): given exactly two, the driver keeps the first and
gravden and cat both run on the second, so the two programs see the same core and the same wake-ups.
"""
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import tty

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROMPT_END = b"\x1b[0;31;40m]: \x1b[1;33;40m"  # the last bytes of every room prompt
PAUSE_END = b"\xaf\x1b[0;37;40m\xaf\x1b[1;37;40m\xaf"  # the title screen's pause prompt
CALLERS = ["Sysop Demo", "Vexy Smith", "Gus Miller"]  # players of the demo board alive to play
# A round through the den and back: rooms, redraws, the status screen and its pause.
ROUND = ["?", "e", "?", "v", "x", "r", "?", "e", "r", "?"]
CORES = sorted(os.sched_getaffinity(0))
# Given two cores, the programs measured run on the second one, the driver on the first.
PROGRAM_CORES = {CORES[1]} if len(CORES) == 2 else set(CORES)


def on_program_cores():
    os.sched_setaffinity(0, PROGRAM_CORES)


def cpu_seconds(pid):
    """Time a running process has spent on a CPU (user and system), from /proc, in seconds."""
    with open(f"/proc/{pid}/schedstat") as stat:
        return int(stat.read().split()[0]) / 1e9


def make_board(nodes):
    board = tempfile.mkdtemp(prefix="gravden-bench-")
    shutil.copytree(os.path.join(ROOT, "demo"), board, dirs_exist_ok=True)
    for node in range(1, nodes + 1):
        if node > 1:
            shutil.copy(f"{board}/MAZORIA.1", f"{board}/MAZORIA.{node}")
        with open(f"{board}/MODEM.{node}", "w") as modem:
            caller = CALLERS[(node - 1) % len(CALLERS)]
            modem.write(caller + "\r\n1\r\n0\r\n8\r\n0\r\n1\r\n38400\r\n0\r\n1\r\n")  # driver mode
        with open(f"{board}/TimeLeft.{node}", "w") as left:
            left.write(" 120 \r\n 0 \r\n")
    return board


class Node:
    """One gravden in driver mode on a raw pseudo-terminal."""

    def __init__(self, binary, board, node):
        self.master, slave = pty.openpty()
        tty.setraw(slave)
        self.run = subprocess.Popen([binary, f"N{node}"], cwd=board, stdin=slave, stdout=slave,
                                    stderr=subprocess.DEVNULL, start_new_session=True,
                                    env=dict(os.environ, TERM="xterm"), preexec_fn=on_program_cores)
        os.close(slave)
        self.received = b""

    def read_until(self, ending, seconds=30):
        """Reads until the bytes received since the last call end with `ending`; returns them."""
        deadline = time.monotonic() + seconds
        while not self.received.endswith(ending):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.master], [], [], left)[0]:
                raise RuntimeError(f"no {ending!r} within {seconds} s; got {self.received[-200:]!r}")
            self.received += os.read(self.master, 65536)
        got, self.received = self.received, b""
        return got

    def command(self, key):
        os.write(self.master, key.encode())
        return self.read_until(PAUSE_END if key == "v" else PROMPT_END)

    def enter(self):
        self.read_until(PAUSE_END)
        os.write(self.master, b"x")
        self.read_until(PROMPT_END)

    def end(self):
        os.close(self.master)  # the host hangs up
        self.run.wait(timeout=10)


class Cat:
    """cat moving bytes from a pipe onto a raw pseudo-terminal: the same kind of line, no game."""

    def __init__(self):
        self.master, slave = pty.openpty()
        tty.setraw(slave)
        feed_read, self.feed = os.pipe()
        self.run = subprocess.Popen(["cat"], stdin=feed_read, stdout=slave, preexec_fn=on_program_cores)
        os.close(slave)
        os.close(feed_read)

    def move(self, data):
        os.write(self.feed, data)
        got = 0
        while got < len(data):
            select.select([self.master], [], [], 10)
            got += len(os.read(self.master, 65536))

    def end(self):
        os.close(self.feed)
        self.run.wait()
        os.close(self.master)


def median(values):
    return sorted(values)[len(values) // 2]


def timed(action, pid):
    """Wall and CPU seconds of one action."""
    cpu, start = cpu_seconds(pid), time.monotonic()
    result = action()
    return result, time.monotonic() - start, cpu_seconds(pid) - cpu


def redraw_figures(binary, board, redraws):
    """Redraws and cat's rounds taken in turn, so both see the same load; medians of each."""
    node = Node(binary, board, 1)
    cat = Cat()
    node.enter()
    redraw = node.command("?")
    cat.move(redraw)
    figures = {"gravden": ([], []), "cat": ([], [])}
    ratios = []  # each redraw's time over that of cat's move right after it
    for _ in range(redraws):
        _, wall, cpu = timed(lambda: node.command("?"), node.run.pid)
        figures["gravden"][0].append(wall)
        figures["gravden"][1].append(cpu)
        _, cat_wall, cat_cpu = timed(lambda: cat.move(redraw), cat.run.pid)
        figures["cat"][0].append(cat_wall)
        figures["cat"][1].append(cat_cpu)
        ratios.append(wall / cat_wall)
    cat.end()

    # Writes and polls per redraw: strace attached for a run of redraws.
    log = os.path.join(board, "strace.log")
    tracer = subprocess.Popen(["strace", "-qq", "-e", "trace=write,writev,poll,ppoll,ioctl", "-o", log,
                               "-p", str(node.run.pid)], stderr=subprocess.DEVNULL)
    time.sleep(0.5)  # strace needs a moment to attach; redraws before it counts would be missed
    counted = 50
    for _ in range(counted):
        node.command("?")
    time.sleep(0.1)
    tracer.terminate()
    tracer.wait()
    node.end()
    with open(log) as traced:
        calls = traced.read().splitlines()
    counts = {
        "writes": sum(1 for c in calls if re.match(r"writev?\(1,", c)) / counted,
        "polls": sum(1 for c in calls if c.startswith(("poll(", "ppoll("))) / counted,
        "ioctls": sum(1 for c in calls if c.startswith("ioctl(")) / counted,
    }
    medians = {k: (median(w), median(c)) for k, (w, c) in figures.items()}
    return redraw, medians, median(ratios), counts


def play(binary, board, nodes, commands):
    """`nodes` nodes play `commands` commands each at once; gravden's CPU seconds per command."""
    running = [Node(binary, board, n) for n in range(1, nodes + 1)]
    for node in running:
        node.enter()
    cpu_before = sum(cpu_seconds(node.run.pid) for node in running)
    start = time.monotonic()
    # Round robin: every node has one command under way at any time.
    pending = {}
    done = {node: 0 for node in running}
    by_fd = {node.master: node for node in running}

    def send(node):
        key = ROUND[done[node] % len(ROUND)]
        os.write(node.master, key.encode())
        pending[node] = PAUSE_END if key == "v" else PROMPT_END

    for node in running:
        send(node)
    while pending:
        ready, _, _ = select.select(list(n.master for n in pending), [], [], 30)
        if not ready:
            raise RuntimeError("a node stopped answering")
        for fd in ready:
            node = by_fd[fd]
            try:
                node.received += os.read(fd, 65536)
            except OSError:
                raise RuntimeError(f"a node ended after {done[node]} commands: {node.received[-300:]!r}")
            if node.received.endswith(pending[node]):
                node.received = b""
                done[node] += 1
                del pending[node]
                if done[node] < commands:
                    send(node)
    wall = time.monotonic() - start
    cpu = sum(cpu_seconds(node.run.pid) for node in running) - cpu_before
    for node in running:
        node.end()
    return cpu / (nodes * commands), wall


def main():
    if len(CORES) == 2:
        os.sched_setaffinity(0, {CORES[0]})
    binary = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/gravden"))
    redraws = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    nodes = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    commands = int(sys.argv[4]) if len(sys.argv) > 4 else 100
    if not os.access(binary, os.X_OK):
        sys.exit(f"no gravden at {binary}; build it first")
    board = make_board(nodes)
    try:
        redraw, figures, ratio, counts = redraw_figures(binary, board, redraws)
        (wall, cpu), (cat_wall, cat_cpu) = figures["gravden"], figures["cat"]
        print(f"redraw: {len(redraw)} bytes; medians of {redraws}, taken in turn with cat's")
        print(f"  gravden  {wall * 1e6:8.0f} us key to prompt, {cpu * 1e6:6.0f} us CPU")
        print(f"  cat      {cat_wall * 1e6:8.0f} us for the same bytes, {cat_cpu * 1e6:6.0f} us CPU")
        print(f"  ratio    {ratio:8.2f} x cat's time (goal <= 2; median of the pairs), "
              f"{cpu / cat_cpu:.2f} x cat's CPU")
        print(f"  calls    {counts['writes']:.2f} writes to the line (goal <= 2), {counts['polls']:.2f} polls, "
              f"{counts['ioctls']:.2f} ioctls per redraw")
        one, one_wall = play(binary, board, 1, commands)
        many, many_wall = play(binary, board, nodes, commands)
        print(f"{commands} commands per node:")
        print(f"  1 node   {one * 1e6:8.0f} us CPU per command ({one_wall:.1f} s)")
        print(f"  {nodes} nodes {many * 1e6:8.0f} us CPU per command ({many_wall:.1f} s, "
              f"{many * nodes * commands:.2f} CPU-seconds in all)")
        print(f"  ratio    {many / one:8.2f} x one node's (goal <= 2)")
    finally:
        shutil.rmtree(board, ignore_errors=True)


if __name__ == "__main__":
    main()
