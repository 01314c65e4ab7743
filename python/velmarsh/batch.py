"""Batch runs of the game on a Dask cluster: campaigns, autoplay sweeps over levels x
seeds x sub-modes, and a user's policy over episodes.

    python3 -m velmarsh.batch campaign
    python3 -m velmarsh.batch sweep --levels 1-1,2-3 --seeds 1-4 --submodes 1,2
    python3 -m velmarsh.batch policy --policy mypkg.agents:act --levels 1-1 --seeds 1-20

`--scheduler tcp://HOST:PORT` runs on that cluster, else on a local cluster of this
machine (`--workers N` processes); `--sequential` runs in this process. Every task is
a pure function of its description (the game is deterministic), so the results equal
a sequential run with the same seeds, whichever worker ran what. One JSON line per
episode goes to standard output (or `--out`), in task order; a progress bar (on a
terminal) and a closing table go to standard error.
"""

from __future__ import annotations

import argparse
import importlib
import json
import os
import sys
from collections import Counter

from velmarsh import _velmarsh
from velmarsh.env import LEVELS, MODES, SUBMODES, ParkingEnv, _level_pair, find_assets

#: The policy name that stands for the game's built-in driver.
DRIVER = "driver"


# --- tasks ------------------------------------------------------------------------------


def autoplay_task(mode, level, submode, seed, time_limit=300.0):
    return {"kind": "autoplay", "mode": mode, "level": level, "submode": submode, "seed": seed,
            "time_limit": time_limit}


def policy_task(policy, mode, level, submode, seed, env_kwargs=None):
    return {"kind": "policy", "policy": policy, "mode": mode, "level": level, "submode": submode, "seed": seed,
            "env": dict(env_kwargs or {})}


def campaign_tasks(seed=1, time_limit=300.0):
    """The thirty levels in sub-mode 1, in order."""
    return [autoplay_task(m, l, 1, seed, time_limit) for m in range(1, MODES + 1) for l in range(1, LEVELS + 1)]


def sweep_tasks(levels, seeds, submodes, time_limit=300.0):
    return [autoplay_task(m, l, s, seed, time_limit) for (m, l) in levels for s in submodes for seed in seeds]


def policy_tasks(policy, levels, seeds, submode=1, env_kwargs=None):
    return [policy_task(policy, m, l, submode, seed, env_kwargs) for (m, l) in levels for seed in seeds]


def load_policy(name):
    """The callable `module:attribute` names (obs -> action); running it is the point of a policy run."""
    module, _, attribute = name.partition(":")
    if not module or not attribute:
        raise ValueError(f"a policy is named module:callable, not {name!r}")
    policy = getattr(importlib.import_module(module), attribute)
    if not callable(policy):
        raise TypeError(f"{name} is not callable")
    return policy


def _run_autoplay(task):
    game = _velmarsh.Game()
    settings = _velmarsh.GameSettings(str(find_assets()), task["mode"], task["submode"], task["level"])
    game.reset(task["seed"], settings, _velmarsh.ViewSettings())
    result = game.autoplay(task["time_limit"])
    result["seed"] = task["seed"]
    return result


def _run_policy(task):
    env = ParkingEnv(levels=[(task["mode"], task["level"])], submode=task["submode"], **task["env"])
    policy = None if task["policy"] == DRIVER else load_policy(task["policy"])
    obs, info = env.reset(seed=task["seed"])
    total, steps = 0.0, 0
    terminated = truncated = False
    while not (terminated or truncated):
        if policy is None:
            _, obs, reward, terminated, truncated, info = env.driver_step()
        else:
            obs, reward, terminated, truncated, info = env.step(policy(obs))
        total += reward
        steps += 1
    env.close()
    return {"mode": task["mode"], "submode": task["submode"], "level": task["level"], "seed": task["seed"],
            "policy": task["policy"], "steps": steps, "return": round(total, 6), "is_success": info["is_success"],
            "crashed": info["crashed"], "truncated": truncated, "checkpoints_passed": info["checkpoints_passed"],
            "time": round(info["level_time"], 2), "hash": info["hash"]}


def run_task(task):
    """Runs one task; returns (result, the address of the worker that ran it or "local")."""
    try:
        from distributed import get_worker

        where = get_worker().address
    except (ImportError, ValueError):
        where = "local"
    result = _run_autoplay(task) if task["kind"] == "autoplay" else _run_policy(task)
    return result, where


# --- running them -----------------------------------------------------------------------


def run_tasks(tasks, client=None, on_result=None):
    """Runs `tasks` on the Dask `client` (in this process without one). Returns the
    results in task order and the worker of each; `on_result(index, result)` is called
    as each finishes."""
    results, workers = [None] * len(tasks), [None] * len(tasks)
    if client is None:
        for i, task in enumerate(tasks):
            results[i], workers[i] = run_task(task)
            if on_result:
                on_result(i, results[i])
        return results, workers
    from distributed import as_completed

    futures = client.map(run_task, tasks, pure=False)
    index = {f.key: i for i, f in enumerate(futures)}
    for future in as_completed(futures):
        i = index[future.key]
        results[i], workers[i] = future.result()
        if on_result:
            on_result(i, results[i])
    return results, workers


class Reporter:
    """Writes each result as a JSON line in task order (holding early ones back) and
    draws a progress bar on standard error when it is a terminal."""

    def __init__(self, total, out, err=sys.stderr):
        self.total, self.out, self.err = total, out, err
        self.done, self.written, self.waiting = 0, 0, {}
        self.bar = err.isatty()

    def __call__(self, index, result):
        self.done += 1
        self.waiting[index] = result
        while self.written in self.waiting:
            self.out.write(json.dumps(self.waiting.pop(self.written), sort_keys=True) + "\n")
            self.written += 1
        self.out.flush()
        if self.bar:
            width = 30
            filled = self.done * width // self.total
            self.err.write(f"\r[{'#' * filled}{'.' * (width - filled)}] {self.done}/{self.total}")
            if self.done == self.total:
                self.err.write("\n")
            self.err.flush()


def print_table(results, workers, err=sys.stderr):
    if not results:
        return
    if "result" in results[0]:
        err.write("level  sub  seed   result    time  stars  crashes\n")
        for r in results:
            err.write(f"{r['mode']}-{r['level']:<3}  {r['submode']:>3}  {r['seed']:>4}   {r['result']:<7}"
                      f"  {r['time']:6.2f}  {r['stars']:5d}  {r['crashes']:7d}\n")
        wins = sum(r["result"] == "win" for r in results)
    else:
        err.write("level  sub  seed   success  crashed   steps     return\n")
        for r in results:
            err.write(f"{r['mode']}-{r['level']:<3}  {r['submode']:>3}  {r['seed']:>4}   {str(r['is_success']):<7}"
                      f"  {str(r['crashed']):<7}  {r['steps']:6d}  {r['return']:9.1f}\n")
        wins = sum(r["is_success"] for r in results)
    by_worker = Counter(workers)
    err.write(f"won {wins} of {len(results)}; {len(by_worker)} worker(s): "
              + ", ".join(f"{w} {n}" for w, n in sorted(by_worker.items())) + "\n")


# --- the command line -------------------------------------------------------------------


def _numbers(text, lo, hi, what):
    """ "1-4,7" -> [1, 2, 3, 4, 7], each within lo..hi."""
    values = []
    for part in text.split(","):
        first, _, last = part.strip().partition("-")
        try:
            a, b = int(first), int(last or first)
        except ValueError:
            raise argparse.ArgumentTypeError(f"{what} must be numbers or ranges such as 1-4,7, not {text!r}")
        if a > b or a < lo or b > hi:
            raise argparse.ArgumentTypeError(f"{what} must lie in {lo}..{hi}: {part!r}")
        values += range(a, b + 1)
    return values


def _levels(text):
    if text == "all":
        return [(m, l) for m in range(1, MODES + 1) for l in range(1, LEVELS + 1)]
    try:
        return [_level_pair(part.strip()) for part in text.split(",")]
    except ValueError as error:
        raise argparse.ArgumentTypeError(f"levels are MODE-LEVEL, separated by commas, or all: {error}")


def _parser():
    parser = argparse.ArgumentParser(prog="python3 -m velmarsh.batch", description=__doc__.split("\n\n")[0])
    where = argparse.ArgumentParser(add_help=False)
    where.add_argument("--scheduler", help="address of a Dask scheduler, tcp://HOST:PORT (default: a local cluster)")
    where.add_argument("--workers", type=int, default=None, help="worker processes of the local cluster")
    where.add_argument("--sequential", action="store_true", help="run every task in this process, one after another")
    where.add_argument("--out", help="file for the JSON lines (default: standard output)")
    where.add_argument("--time-limit", type=float, default=300.0, help="level seconds before a timeout (default 300)")
    kinds = parser.add_subparsers(dest="kind", required=True)
    campaign = kinds.add_parser("campaign", parents=[where], help="the built-in driver plays all thirty levels")
    campaign.add_argument("--seed", type=int, default=1)
    sweep = kinds.add_parser("sweep", parents=[where], help="the built-in driver over levels x seeds x sub-modes")
    sweep.add_argument("--levels", type=_levels, default=_levels("1-1"), help="e.g. 1-1,2-3 or all")
    sweep.add_argument("--seeds", type=lambda t: _numbers(t, 0, 2**63 - 1, "seeds"), default=[1])
    sweep.add_argument("--submodes", type=lambda t: _numbers(t, 1, SUBMODES, "sub-modes"), default=[1])
    policy = kinds.add_parser("policy", parents=[where], help="a policy (module:callable, or driver) over episodes")
    policy.add_argument("--policy", required=True)
    policy.add_argument("--levels", type=_levels, default=_levels("1-1"))
    policy.add_argument("--seeds", type=lambda t: _numbers(t, 0, 2**63 - 1, "seeds"), default=[1])
    policy.add_argument("--submode", type=lambda t: _numbers(t, 1, SUBMODES, "sub-mode")[0], default=1)
    return parser


def tasks_for(args):
    if args.kind == "campaign":
        return campaign_tasks(args.seed, args.time_limit)
    if args.kind == "sweep":
        return sweep_tasks(args.levels, args.seeds, args.submodes, args.time_limit)
    if args.policy != DRIVER:
        load_policy(args.policy)  # a bad name is refused before any work is sent
    return policy_tasks(args.policy, args.levels, args.seeds, args.submode, {"time_limit": args.time_limit})


def main(argv=None):
    args = _parser().parse_args(argv)
    try:
        tasks = tasks_for(args)
    except (ValueError, TypeError, ImportError, AttributeError) as error:
        print(f"velmarsh.batch: {error}", file=sys.stderr)
        return 2
    out = open(args.out, "w", encoding="utf-8") if args.out else sys.stdout
    reporter = Reporter(len(tasks), out)
    try:
        if args.sequential:
            results, workers = run_tasks(tasks, None, reporter)
        else:
            from distributed import Client, LocalCluster

            if args.scheduler:
                with Client(args.scheduler) as client:
                    results, workers = run_tasks(tasks, client, reporter)
            else:
                n = args.workers or os.cpu_count() or 1
                with LocalCluster(n_workers=n, threads_per_worker=1, host="127.0.0.1", dashboard_address=None,
                                  processes=True) as cluster, Client(cluster) as client:
                    results, workers = run_tasks(tasks, client, reporter)
    finally:
        if args.out:
            out.close()
    print_table(results, workers)
    won = [r.get("result") == "win" or r.get("is_success") for r in results]
    return 0 if all(won) else 3


if __name__ == "__main__":
    sys.exit(main())
