"""Batch runs on a real Dask cluster on loopback: a scheduler and three workers on
free ports of 127.0.0.1, all stopped at the end (and by themselves should the test
die: the scheduler leaves when idle, the workers when the scheduler is gone)."""

import json
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from velmarsh import batch

WORKERS = 3
# A dozen episodes: the built-in driver on two levels in two sub-modes and three seeds.
TASKS = batch.sweep_tasks([(1, 1), (1, 2)], [1, 2, 3], [1, 2], time_limit=120.0)
HERE = Path(__file__).resolve().parent


class LoopbackCluster:
    """A scheduler and workers in processes of their own, on 127.0.0.1."""

    def __init__(self, workers):
        self.processes, self.files = [], []
        self.logs = tempfile.TemporaryDirectory()
        scheduler_log = Path(self.logs.name) / "scheduler.log"
        self.processes.append(self._start(
            ["distributed.cli.dask_scheduler", "--host", "127.0.0.1", "--port", "0", "--no-dashboard",
             "--idle-timeout", "120"], scheduler_log))
        self.address = self._wait_for(scheduler_log, r"Scheduler at:\s+(tcp://127\.0\.0\.1:\d+)")
        for i in range(workers):
            self.processes.append(self._start(
                ["distributed.cli.dask_worker", self.address, "--host", "127.0.0.1", "--nthreads", "1",
                 "--no-nanny", "--no-dashboard", "--death-timeout", "30", "--name", f"worker-{i}"],
                Path(self.logs.name) / f"worker-{i}.log"))

    def _start(self, module_args, log):
        self.files.append(open(log, "w"))
        return subprocess.Popen([sys.executable, "-m", *module_args], stdout=subprocess.DEVNULL,
                                stderr=self.files[-1], env=os.environ.copy())

    def _wait_for(self, log, pattern, seconds=60):
        until = time.monotonic() + seconds
        while time.monotonic() < until:
            found = re.search(pattern, log.read_text())
            if found:
                return found.group(1)
            if self.processes[0].poll() is not None:
                break
            time.sleep(0.1)
        raise RuntimeError(f"the scheduler did not start: {log.read_text()}")

    def close(self):
        for p in self.processes:
            p.terminate()
        for p in self.processes:
            try:
                p.wait(timeout=20)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        for f in self.files:
            f.close()
        self.logs.cleanup()


class DaskBatch(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sequential, _ = batch.run_tasks(TASKS)
        cls.cluster = LoopbackCluster(WORKERS)
        from distributed import Client

        cls.client = Client(cls.cluster.address, timeout=60)
        cls.client.wait_for_workers(WORKERS, timeout=60)

    @classmethod
    def tearDownClass(cls):
        cls.client.close()
        cls.cluster.close()

    def test_every_worker_takes_work_and_the_results_equal_a_sequential_run(self):
        results, workers = batch.run_tasks(TASKS, self.client)
        self.assertEqual(results, self.sequential)
        self.assertEqual(set(workers), set(self.client.scheduler_info()["workers"]))
        self.assertEqual(len(set(workers)), WORKERS)
        self.assertTrue(all(r["result"] == "win" for r in results), results)
        self.assertEqual([(r["mode"], r["level"], r["submode"], r["seed"]) for r in results],
                         [(t["mode"], t["level"], t["submode"], t["seed"]) for t in TASKS], "in task order")

    def test_the_command_line_writes_the_same_lines_as_a_sequential_run(self):
        with tempfile.TemporaryDirectory() as folder:
            runs = {}
            for name, where in (("cluster", ["--scheduler", self.cluster.address]), ("sequential", ["--sequential"])):
                out = Path(folder) / f"{name}.jsonl"
                done = subprocess.run(
                    [sys.executable, "-m", "velmarsh.batch", "policy", "--policy", "driver", "--levels", "1-1,1-3",
                     "--seeds", "4-5", "--time-limit", "90", "--out", str(out), *where],
                    capture_output=True, text=True, timeout=240)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertIn("won 4 of 4", done.stderr)
                runs[name] = [json.loads(line) for line in out.read_text().splitlines()]
            self.assertEqual(len(runs["cluster"]), 4)
            self.assertEqual(runs["cluster"], runs["sequential"])
            self.assertEqual([(r["level"], r["seed"]) for r in runs["cluster"]], [(1, 4), (1, 5), (3, 4), (3, 5)])

    def test_a_policy_that_cannot_be_loaded_is_refused_before_any_work(self):
        done = subprocess.run([sys.executable, "-m", "velmarsh.batch", "policy", "--policy", "no_such_module:act",
                               "--scheduler", self.cluster.address], capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 2)
        self.assertIn("no_such_module", done.stderr)


if __name__ == "__main__":
    unittest.main()
