"""A restored snapshot goes on exactly as the run that was never interrupted: the
same actions give the same hashes, through traffic and up to a crash."""

import pickle
import unittest

import numpy as np

import velmarsh

LEVEL = "2-10"  # two traffic cars; driving straight on from the driver's line ends in a crash
SNAPSHOT_AT = 150
DRIVER_STEPS = 200


def drive(env, start, record):
    """Steps from step `start` to the end of the episode: the built-in driver up to
    DRIVER_STEPS, then straight on at full throttle. Returns [(hash, reward, info)]."""
    out = []
    step = start
    while True:
        if step < DRIVER_STEPS:
            _, obs, reward, terminated, truncated, info = env.driver_step()
        else:
            obs, reward, terminated, truncated, info = env.step([0.0, 1.0, 0.0])
        out.append((info["hash"], reward, info))
        step += 1
        if terminated or truncated or step == record:
            return out


class SnapshotRestore(unittest.TestCase):
    def test_a_restored_run_repeats_the_uninterrupted_one_through_a_crash(self):
        env = velmarsh.ParkingEnv(levels=[LEVEL], hash_every_step=True)
        env.reset(seed=4)
        before = drive(env, 0, SNAPSHOT_AT)
        snapshot = env.snapshot()
        whole = drive(env, SNAPSHOT_AT, None)
        self.assertTrue(whole[-1][2]["crashed"], "the run ends in a crash")
        self.assertGreater(SNAPSHOT_AT + len(whole), 250, "several hundred steps")
        self.assertEqual(len(before), SNAPSHOT_AT)

        # In the same env, after the episode ended, and in a new env from a pickled snapshot.
        env.restore(snapshot)
        self.assertEqual(env.state_hash(), before[-1][0])
        again = drive(env, SNAPSHOT_AT, None)
        other = velmarsh.ParkingEnv(levels=[LEVEL], hash_every_step=True)
        other.restore(pickle.loads(pickle.dumps(snapshot)))
        elsewhere = drive(other, SNAPSHOT_AT, None)
        for replay in (again, elsewhere):
            self.assertEqual([h for h, _, _ in replay], [h for h, _, _ in whole])
            self.assertEqual([r for _, r, _ in replay], [r for _, r, _ in whole])
            self.assertTrue(replay[-1][2]["crashed"])

    def test_a_snapshot_keeps_the_step_count_and_the_random_source(self):
        env = velmarsh.ParkingEnv(time_limit=2.0, levels=["1-1", "1-5"])
        env.reset(seed=8)
        for _ in range(30):
            env.step([0.1, 0.4, 0.0])
        snapshot = env.snapshot()
        tail = [env.step([0.0, 0.4, 0.0])[3] for _ in range(10)]
        self.assertTrue(tail[-1], "the time limit truncates the episode")
        next_start = env.reset()[1]["hash"]
        env.restore(snapshot)
        self.assertEqual([env.step([0.0, 0.4, 0.0])[3] for _ in range(10)], tail)
        self.assertEqual(env.reset()[1]["hash"], next_start)

    def test_a_damaged_snapshot_is_refused(self):
        env = velmarsh.ParkingEnv()
        env.reset(seed=1)
        env.step([0, 1, 0])
        game, *rest = env.snapshot()
        state = list(game.__getstate__())
        state[11] = state[11][:-1]  # one step's driver mark lost
        with self.assertRaisesRegex(ValueError, "damaged snapshot"):
            type(game).__new__(type(game)).__setstate__(tuple(state))


if __name__ == "__main__":
    unittest.main()
