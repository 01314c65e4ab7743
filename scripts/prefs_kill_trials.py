#!/usr/bin/env python3
"""SIGKILL trials of the saved state, run by hand.

Each trial starts `velmarsh --headless --drive` on a fresh saved-state file, loads
level 1-1-1 and then wins level after level (the play area's win operation, which
saves the records of the level won and advances and unlocks the next one), with a
plain string write between wins. It kills the game with SIGKILL at a random moment
just after a win or a write was sent, and then checks the file as the next start
would open it:

  corrupt      the file fails SQLite's integrity check or cannot be read;
  half-written the records of a win are saved without its advance or unlock (or the
               other way round): the stars saved must be those of levels 1..n with
               their best times, and "Level" and the unlock must both be n + 1;
  lost         a win or a write whose reply had arrived is not in the file.

Usage: scripts/prefs_kill_trials.py [--trials 1000] [--jobs 3] [--velmarsh build/velmarsh]
Bounded: every trial ends within a few seconds, and the run after --trials trials.
Exit status 0 when no trial found anything, 1 otherwise.
"""
import argparse
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading

MODE, SUB_MODE = 1, 1
LEVELS = 10  # a sub-mode's levels; a win of the last one unlocks the next sub-mode instead
SETUP = [
    {"op": "prefs.set", "key": "Mode", "kind": "int", "value": MODE},
    {"op": "prefs.set", "key": "SubMode", "kind": "int", "value": SUB_MODE},
    {"op": "prefs.set", "key": "Level", "kind": "int", "value": 1},
    {"op": "prefs.set", "key": "My_Car", "kind": "int", "value": 1},
    {"op": "load", "scene": "PlayArea"},
    {"op": "step", "frames": 2},
]
WIN = {"op": "call", "component": "PlayArea", "method": "GameWinMethod"}


def note(n):
    return {"op": "prefs.set", "key": "KillTrialNote", "kind": "string", "value": "note %d" % n}


def run_trial(velmarsh, rng):
    """One trial: returns (kind of finding or None, detail, whether the kill hit a win)."""
    with tempfile.TemporaryDirectory(prefix="velmarsh-kill-") as folder:
        prefs = os.path.join(folder, "prefs.sqlite3")
        game = subprocess.Popen(
            [velmarsh, "--headless", "--drive", "--prefs", prefs, "--set", "online.offline=true",
             "--set", "storage.data_dir=" + folder],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

        def ask(request):
            game.stdin.write(json.dumps(request) + "\n")
            game.stdin.flush()

        def answered():
            reply = json.loads(game.stdout.readline())
            if not reply.get("ok"):
                raise RuntimeError("refused: %s" % reply)

        try:
            for request in SETUP:
                ask(request)
                answered()
            # Wins up to the last level but one, so that every win advances a level.
            steps = rng.randint(1, 2 * (LEVELS - 1) - 1)
            wins_acked, notes_acked = 0, -1
            for step in range(steps):
                is_win = step % 2 == 0
                ask(WIN if is_win else note(step))
                if step == steps - 1:
                    break
                answered()
                if is_win:
                    wins_acked += 1
                else:
                    notes_acked = step
            # Killed at once or a moment later: mid-write, mid-commit or between requests.
            delay = rng.choice([0, 0, rng.uniform(0, 0.002)])
            if delay:
                threading.Event().wait(delay)
            game.send_signal(signal.SIGKILL)
            game.wait(timeout=10)
            aimed_at_win = (steps - 1) % 2 == 0
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()
        return check(prefs, wins_acked, notes_acked) + (aimed_at_win,)


def check(prefs, wins_acked, notes_acked):
    try:
        db = sqlite3.connect(prefs)
        integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
        rows = dict(db.execute("SELECT key, value FROM prefs").fetchall())
        db.close()
    except sqlite3.Error as error:
        return "corrupt", str(error)
    if integrity != "ok":
        return "corrupt", integrity
    won = [level for level in range(1, LEVELS + 1) if "%d%d%dSTAR" % (MODE, SUB_MODE, level) in rows]
    n = len(won)
    level = rows.get("Level")
    unlock = rows.get("%dSubMode%dUnlockLevel" % (MODE, SUB_MODE), 0)
    timed = all("%d%d%dBESTTIME" % (MODE, SUB_MODE, w) in rows for w in won)
    if won != list(range(1, n + 1)) or not timed or level != n + 1 or unlock != (n + 1 if n else 0):
        return "half-written", "stars of %s, Level %s, unlock %s" % (won, level, unlock)
    if n < wins_acked:
        return "lost", "%d wins answered, %d saved" % (wins_acked, n)
    saved_note = rows.get("KillTrialNote")
    if notes_acked >= 0 and (saved_note is None or int(saved_note.split()[1]) < notes_acked):
        return "lost", "note %d answered, %s saved" % (notes_acked, saved_note)
    return None, ""


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--trials", type=int, default=1000)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--velmarsh", default=os.path.join(os.path.dirname(__file__), "..", "build", "velmarsh"))
    args = parser.parse_args()

    lock = threading.Lock()
    tally = {"trials": 0, "at wins": 0, "at writes": 0, "half-written": 0, "lost": 0, "corrupt": 0}
    findings = []
    next_trial = iter(range(args.trials))

    def worker(worker_seed):
        rng = random.Random(worker_seed)
        while True:
            with lock:
                trial = next(next_trial, None)
            if trial is None:
                return
            kind, detail, at_win = run_trial(args.velmarsh, rng)
            with lock:
                tally["trials"] += 1
                tally["at wins" if at_win else "at writes"] += 1
                if kind:
                    tally[kind] += 1
                    findings.append("trial %d: %s: %s" % (trial, kind, detail))
                if tally["trials"] % 100 == 0:
                    print("%d trials ..." % tally["trials"], file=sys.stderr, flush=True)

    workers = [threading.Thread(target=worker, args=(args.seed * 1000 + i,)) for i in range(args.jobs)]
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    for finding in findings:
        print(finding)
    print(", ".join("%s %d" % item for item in tally.items()))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
