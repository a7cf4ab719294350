#!/usr/bin/env python3
"""Kills a real isleclub with SIGKILL during play, then starts it again on the same data.

The save must survive a kill: the store file passes SQLite's integrity check, and what was
paid for more than a second before the kill (the first tile and the money it cost) is still
there when the game comes back.

usage: KillDuringPlay.py PROGRAM PLAYTHROUGHS_DIR WORK_DIR
"""
import os
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import time

program, scripts, work = sys.argv[1:4]
data = os.path.join(work, "data")
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
store = os.path.join(data, "prefs.sqlite3")


def stored(key):
    """The value the store holds for key, read like any other reader of the file would."""
    if not os.path.exists(store):
        return None
    try:
        with sqlite3.connect(f"file:{store}?mode=ro", uri=True, timeout=0.2) as db:
            row = db.execute("SELECT value FROM prefs WHERE key = ?", (key,)).fetchone()
            return row[0] if row else None
    except sqlite3.Error:
        return None  # mid-commit; look again


child = subprocess.Popen([program, "--headless", "--script", os.path.join(scripts, "walk-buy-and-stay.script"),
                          "--data-dir", data], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
deadline = time.monotonic() + 240  # a loaded machine plays slowly
while stored("chunk_0--14") != "0":
    if child.poll() is not None or time.monotonic() > deadline:
        child.kill()
        sys.exit("the first tile was never paid for before the kill")
    time.sleep(0.05)
time.sleep(1.5)  # well over a second of play after the purchase
if child.poll() is not None:
    sys.exit(f"isleclub ended on its own (exit {child.returncode}) before it could be killed")
os.kill(child.pid, signal.SIGKILL)
child.wait()

with sqlite3.connect(store) as db:
    check = db.execute("PRAGMA integrity_check").fetchone()[0]
if check != "ok":
    sys.exit(f"the store is damaged after the kill: {check}")

again = subprocess.run([program, "--headless", "--script", os.path.join(scripts, "come-back.script"), "--data-dir", data],
                       capture_output=True, text=True, timeout=120)
summary = re.search(r"isleclub: money [^\n]*", again.stdout)
if again.returncode != 0 or not summary:
    sys.exit(f"the restart failed (exit {again.returncode}):\n{again.stderr[-2000:]}")
print(summary.group(0))
if not summary.group(0).startswith("isleclub: money 175, tiles 2,"):
    sys.exit("the restart lost what was paid more than a second before the kill")
