"""A seeded reset in a process that has played before starts exactly the run that a
fresh process starts on that seed."""

import json
import subprocess
import sys
import unittest
from pathlib import Path

import numpy as np

import velmarsh

OPTIONS = {"levels": ["1-3", "2-6"], "submode": 2, "start_noise": [0.5, 0.5, 8.0]}
ACTIONS = np.random.default_rng(3).uniform(-1, 1, (120, 3)).tolist()


def run_hashes(env, seed):
    """The hashes of a reset on `seed` and of the steps after it."""
    obs, info = env.reset(seed=seed, options=OPTIONS)
    hashes = [info["hash"]]
    for action in ACTIONS:
        obs, reward, terminated, truncated, info = env.step(action)
        hashes.append(info["hash"])
        if terminated or truncated:
            break
    return hashes


def fresh_process_hashes(seed):
    """`run_hashes` of a fresh env in a fresh interpreter."""
    script = (f"import json, sys; sys.path.insert(0, {str(Path(__file__).resolve().parent)!r}); "
              f"import test_reset, velmarsh; "
              f"print(json.dumps(test_reset.run_hashes(velmarsh.ParkingEnv(hash_every_step=True), {seed})))")
    out = subprocess.run([sys.executable, "-c", script], check=True, capture_output=True, text=True, timeout=120).stdout
    return json.loads(out)


class SeededReset(unittest.TestCase):
    def test_a_reset_after_play_equals_a_fresh_process_on_that_seed(self):
        env = velmarsh.ParkingEnv(hash_every_step=True)
        # Play something else first: another level, another seed, a crash or two.
        env.reset(seed=99, options={"mode": 3, "level": 8})
        for action in np.random.default_rng(0).uniform(-1, 1, (300, 3)):
            if any(env.step(action)[2:4]):
                env.reset()
        for seed in (0, 17, 2**40 + 3):
            with self.subTest(seed=seed):
                self.assertEqual(run_hashes(env, seed), fresh_process_hashes(seed))

    def test_other_seeds_start_other_runs(self):
        env = velmarsh.ParkingEnv()
        starts = {env.reset(seed=s, options=OPTIONS)[1]["hash"] for s in range(4)}
        self.assertEqual(len(starts), 4)


if __name__ == "__main__":
    unittest.main()
