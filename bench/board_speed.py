#!/usr/bin/env python3
"""Large boards at the speed of reading them: the real gravden on full boards, beside cat in one run.

    bench/board_speed.py [path/to/gravden] [rounds]

Defaults: build/gravden, 20 rounds. Each figure is the median of the rounds' ratios, every round
timing gravden and then cat right after it, so both see the same load:

1. Start-up at 100,000 players, the caller near the end of both NAMELIST.DAT and PLAYERS.DAT: from
   the start of gravden to the end of the title screen's pause prompt, against cat reading both
   files to /dev/null (goal: at most 3 x cat).
2. The patient list of 999 players: from key 1 at the Information Center's prompt, through every
   page's pause, to the room's prompt after it, against cat moving the same screen bytes from a
   pipe onto the same kind of line (goal: at most 10 x cat).
3. A room command ("?" at the Lobby) on a board of 10,000 players, the caller's record the first,
   the 5,000th and the 9,999th, so the save before the prompt scans PLAYERS.DAT up to it: key to
   prompt, against cat moving the screen's bytes (goal: at most 2.5 x cat). Beside it the time of
   reading PLAYERS.DAT up to the caller's record as cat reads (128 KiB at a time into one buffer),
   the least that search can cost, and the ratio to that reading and cat's move together.
4. Peak memory (maximum resident set, as /usr/bin/time gives it) of a visit whose
   NAMELIST.DAT is 1.5 GB, almost all of it a hole, with the caller on its last line, and of one
   where the caller is absent (goal: under 64 MB each).

Figures only: nothing here passes or fails. On a loaded machine, run it a few times, pinned to two
cores (`taskset -c 2,3 bench/board_speed.py`).
"""
import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import time
import tty

from line_speed import CORES, PAUSE_END, PROMPT_END, ROOT, Cat, Node, median, on_program_cores

RECORD_FIELDS = [15, 8, 8, 1, 4, 20, 1, 1, 8, 8, 2, 10, 2, 1, 3, 10, 8, 128]  # then two blanks
HUGE_NAME_LIST = 1536 * 1024 * 1024


def player_record(i):
    values = [f"Player {i}", "500", "1000", "F" if i % 3 == 0 else "M", "", " " * 19 + "|", "C", "B",
              "45", str((i * 7919) % 100000), str(1 + i % 12), "", "10", "3", "abc", "", "0", ""]
    return "".join(v[:w].ljust(w) for v, w in zip(values, RECORD_FIELDS)).encode() + b"  "


def make_board(players, caller):
    """The demo board's tables and messages with `players` players; node 1's caller is player
    `caller`, in driver mode."""
    board = tempfile.mkdtemp(prefix="gravden-board-bench-")
    shutil.copytree(os.path.join(ROOT, "demo"), board, dirs_exist_ok=True)
    with open(f"{board}/data/PLAYERS.DAT", "wb") as records:
        records.write(b"".join(player_record(i) for i in range(1, players + 1)))
    with open(f"{board}/data/NAMELIST.DAT", "wb") as names:
        names.write(b"".join(f"Caller {i}~Player {i}\r\n".encode() for i in range(1, players + 1)))
    with open(f"{board}/MODEM.1", "w") as modem:
        modem.write(f"Caller {caller}\r\n1\r\n0\r\n8\r\n0\r\n1\r\n38400\r\n0\r\n1\r\n")
    with open(f"{board}/TimeLeft.1", "w") as left:
        left.write(" 120 \r\n 0 \r\n")
    return board


class LargeCat(Cat):
    """Cat for a screen larger than the pipe and the line hold: it is fed as the line is read."""

    def move(self, data):
        sent = got = 0
        while got < len(data):
            writers = [self.feed] if sent < len(data) else []
            readable, writable, _ = select.select([self.master], writers, [], 10)
            if writable:
                sent += os.write(self.feed, data[sent:sent + 65536])
            if readable:
                got += len(os.read(self.master, 65536))


def run_timed(argv, **options):
    start = time.monotonic()
    subprocess.run(argv, check=True, preexec_fn=on_program_cores, **options)
    return time.monotonic() - start


def start_up_figures(binary, rounds):
    players = 100000
    board = make_board(players, players - 1)
    files = [f"{board}/data/NAMELIST.DAT", f"{board}/data/PLAYERS.DAT"]
    size = sum(os.path.getsize(f) for f in files)
    times, cat_times, ratios = [], [], []
    try:
        for _ in range(rounds + 1):
            start = time.monotonic()
            node = Node(binary, board, 1)
            node.read_until(PAUSE_END)
            wall = time.monotonic() - start
            node.end()
            cat_wall = run_timed(["cat"] + files, stdout=subprocess.DEVNULL)
            times.append(wall)
            cat_times.append(cat_wall)
            ratios.append(wall / cat_wall)
    finally:
        shutil.rmtree(board, ignore_errors=True)
    # The first round warms the page cache and is left out.
    return players, size, median(times[1:]), median(cat_times[1:]), median(ratios[1:])


def read_until_either(node, endings, seconds=60):
    """Node.read_until for whichever of the endings comes first."""
    deadline = time.monotonic() + seconds
    while not node.received.endswith(endings):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([node.master], [], [], left)[0]:
            raise RuntimeError(f"none of {endings!r} within {seconds} s; got {node.received[-200:]!r}")
        node.received += os.read(node.master, 65536)
    got, node.received = node.received, b""
    return got


def patient_list(node):
    """Key 1 at the Information Center, a key at every pause, up to the room's prompt again."""
    os.write(node.master, b"1")
    screen = b""
    while True:
        got = read_until_either(node, (PAUSE_END, PROMPT_END))
        screen += got
        if got.endswith(PROMPT_END):
            return screen
        os.write(node.master, b"x")


def patient_list_figures(binary, rounds):
    players = 999
    board = make_board(players, players - 1)
    times, cat_times, ratios = [], [], []
    try:
        node = Node(binary, board, 1)
        node.enter()
        node.command("e")
        node.command("o")
        cat = LargeCat()
        screen = patient_list(node)
        cat.move(screen)
        for _ in range(rounds):
            start = time.monotonic()
            patient_list(node)
            wall = time.monotonic() - start
            start = time.monotonic()
            cat.move(screen)
            cat_wall = time.monotonic() - start
            times.append(wall)
            cat_times.append(cat_wall)
            ratios.append(wall / cat_wall)
        cat.end()
        node.end()
    finally:
        shutil.rmtree(board, ignore_errors=True)
    return players, len(screen), median(times), median(cat_times), median(ratios)


def read_like_cat(path, length, buffer):
    """Seconds to read the first `length` bytes of the file as cat reads: 128 KiB at a time into
    one buffer."""
    start = time.monotonic()
    with open(path, "rb", buffering=0) as f:
        done = 0
        while done < length:
            got = f.readinto(buffer)
            if not got:
                break
            done += got
    return time.monotonic() - start


def command_figures(binary, rounds, caller):
    """Also the time of reading PLAYERS.DAT up to the caller's record beside each command, the
    least any save's search from record 1 can cost."""
    players = 10000
    board = make_board(players, caller)
    times, cat_times, ratios, reading = [], [], [], []
    buffer = bytearray(128 * 1024)
    try:
        node = Node(binary, board, 1)
        node.enter()
        cat = Cat()
        screen = node.command("?")
        cat.move(screen)
        for _ in range(rounds * 10):
            start = time.monotonic()
            node.command("?")
            wall = time.monotonic() - start
            start = time.monotonic()
            cat.move(screen)
            cat_wall = time.monotonic() - start
            times.append(wall)
            cat_times.append(cat_wall)
            ratios.append(wall / cat_wall)
            reading.append(read_like_cat(f"{board}/data/PLAYERS.DAT", caller * 240, buffer))
        cat.end()
        node.end()
    finally:
        shutil.rmtree(board, ignore_errors=True)
    return (players, len(screen), median(times), median(cat_times), median(ratios)), median(reading)


class TimedNode(Node):
    """A node started under /usr/bin/time, which reports the node's own peak memory: a child of
    this script would start with the script's memory counted as its own."""

    def __init__(self, binary, board, report):
        self.master, slave = pty.openpty()
        tty.setraw(slave)
        self.run = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", report, binary, "N1"], cwd=board,
                                    stdin=slave, stdout=slave, stderr=subprocess.DEVNULL,
                                    start_new_session=True, env=dict(os.environ, TERM="xterm"))
        os.close(slave)
        self.received = b""


def peak_memory(binary, caller_present):
    """Maximum resident set in bytes of one visit whose name list is a 1.5 GB hole after a first
    line, with the caller's line at its very end (or with no line of the caller's at all). The
    visit goes to the title screen's pause and the host hangs up."""
    board = make_board(3, 3 if caller_present else 4)
    names = f"{board}/data/NAMELIST.DAT"
    last = b"\r\nCaller 3~Player 3\r\n" if caller_present else b"\r\nSomeone~Else\r\n"
    with open(names, "wb") as huge:
        huge.write(b"Caller 1~Player 1")  # the hole becomes the rest of this line
        huge.truncate(HUGE_NAME_LIST - len(last))
        huge.seek(0, os.SEEK_END)
        huge.write(last)
    try:
        report = f"{board}/peak"
        node = TimedNode(binary, board, report)
        if caller_present:
            node.read_until(PAUSE_END, seconds=120)
            os.close(node.master)  # the host hangs up
            node.run.wait(timeout=120)
        else:
            node.run.wait(timeout=120)  # the visit ends by itself once the list is searched through
            os.close(node.master)
        with open(report) as figures:
            return int(figures.read().split()[-1]) * 1024
    finally:
        shutil.rmtree(board, ignore_errors=True)


def report(title, figures, goal, against):
    players, size, wall, cat_wall, ratio = figures
    print(f"{title}: {players} players, {size} bytes {against}")
    print(f"  gravden  {wall * 1e3:9.2f} ms")
    print(f"  cat      {cat_wall * 1e3:9.2f} ms")
    print(f"  ratio    {ratio:9.2f} x cat (goal <= {goal}; median of the rounds' ratios)")


def main():
    if len(CORES) == 2:
        os.sched_setaffinity(0, {CORES[0]})
    binary = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build/gravden"))
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    if not os.access(binary, os.X_OK):
        sys.exit(f"no gravden at {binary}; build it first")
    report("start-up", start_up_figures(binary, rounds), 3, "in both files, read by cat")
    report("patient list", patient_list_figures(binary, rounds), 10, "on the screen, moved by cat")
    for caller in (1, 5000, 9999):
        figures, reading = command_figures(binary, rounds, caller)
        report(f"room command, the caller's record {caller}", figures, 2.5, "on the screen, moved by cat")
        wall, cat_wall = figures[2], figures[3]
        print(f"  reading PLAYERS.DAT up to the caller as cat does: {reading * 1e3:.2f} ms; "
              f"{wall / (cat_wall + reading):.2f} x cat's move and that reading together")
    for present, what in ((True, "the caller on its last line"), (False, "the caller absent")):
        peak = peak_memory(binary, present)
        print(f"peak memory, 1.5 GB NAMELIST.DAT with {what}: {peak / 2**20:.1f} MB (goal < 64 MB)")


if __name__ == "__main__":
    main()
