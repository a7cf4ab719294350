#!/usr/bin/env python3
"""Plays the same headless run twice, each in fresh folders, and checks that both runs match.

Headless play is on simulated time from a fixed seed, so two runs must agree line for line:
the summary on stdout, every log line on stderr, the run's EngineLog.txt and the values left
in the store. The only things allowed to differ are the data folder's own path and what is
measured on the wall clock on purpose: the "OnAppClosed: Open for N secs" log line and the
app-closed date the store keeps for the next start ("AOCE_ACT").

usage: RunsRepeat.py PROGRAM WORK_DIR ISLECLUB_ARGUMENTS...
"""
import difflib
import os
import re
import shutil
import sqlite3
import subprocess
import sys

program, work = sys.argv[1:3]
arguments = sys.argv[3:]
shutil.rmtree(work, ignore_errors=True)

WALL_CLOCK_LINE = re.compile(r"(OnAppClosed: Open for )[0-9.]+( secs)")
WALL_CLOCK_KEYS = {"AOCE_ACT"}


def play(name):
    """One run in its own folders (data, HOME and XDG_DATA_HOME): what it printed, logged and kept."""
    root = os.path.join(work, name)
    data = os.path.join(root, "data")
    for folder in ("home", "xdg", "data"):
        os.makedirs(os.path.join(root, folder))
    env = dict(os.environ, HOME=os.path.join(root, "home"), XDG_DATA_HOME=os.path.join(root, "xdg"))
    run = subprocess.run([program, "--headless", *arguments, "--data-dir", data], env=env,
                         capture_output=True, text=True, timeout=240)
    if run.returncode != 0:
        sys.exit(f"{name} exited with {run.returncode}:\n{run.stderr[-2000:]}")
    if not re.search(r"^isleclub: \d+ frames", run.stdout, re.MULTILINE):
        sys.exit(f"{name} printed no summary:\n{run.stdout[-2000:]}")

    def plain(text):
        return WALL_CLOCK_LINE.sub(r"\1N\2", text.replace(data, "DATA")).splitlines()

    with open(os.path.join(data, "EngineLog.txt"), encoding="utf-8") as log:
        engine_log = plain(log.read())
    with sqlite3.connect(f"file:{os.path.join(data, 'prefs.sqlite3')}?mode=ro", uri=True) as db:
        kept = [f"{key} = {value!r}" for key, value in db.execute("SELECT key, value FROM prefs ORDER BY key")
                if key not in WALL_CLOCK_KEYS]
    if not engine_log or not kept:
        sys.exit(f"{name} left an empty log or store in {data}")
    return {"stdout": plain(run.stdout), "stderr": plain(run.stderr), "EngineLog.txt": engine_log, "store": kept}


first = play("first")
second = play("second")
differ = False
for part, lines in first.items():
    if lines == second[part]:
        continue
    differ = True
    print(f"the two runs differ in {part}:")
    diff = list(difflib.unified_diff(lines, second[part], "first", "second", lineterm="", n=2))
    print("\n".join(diff[:60]))
if differ:
    sys.exit(1)
print(f"both runs match: {first['stdout'][-1]} ({len(first['EngineLog.txt'])} log lines, {len(first['store'])} stored values)")
