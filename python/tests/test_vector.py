"""Many games at once: the threads change nothing about the runs, and an ended
episode starts again on the next step, as Gymnasium's next-step autoreset does."""

import unittest

import numpy as np

import velmarsh

KWARGS = {"levels": ["1-1", "2-2", "3-4"], "time_limit": 3.0, "hash_every_step": True, "rays": 4}


def run(vector, steps, seed):
    rng = np.random.default_rng(seed)
    obs, info = vector.reset(seed=seed)
    trace = [(obs, None, None, None, info)]
    for _ in range(steps):
        trace.append(vector.step(rng.uniform(-1, 1, (vector.num_envs, 3)).astype(np.float32)))
    return trace


class Vector(unittest.TestCase):
    def test_threads_give_the_runs_of_games_stepped_in_turn(self):
        serial = run(velmarsh.VectorEnv(6, threads=1, **KWARGS), 80, 2)
        threaded = run(velmarsh.VectorEnv(6, threads=4, **KWARGS), 80, 2)
        for a, b in zip(serial, threaded):
            for key in a[0]:
                np.testing.assert_array_equal(a[0][key], b[0][key])
            np.testing.assert_array_equal(a[4]["hash"], b[4]["hash"])
            if a[1] is not None:
                np.testing.assert_array_equal(a[1], b[1])
                np.testing.assert_array_equal(a[2] | a[3], b[2] | b[3])

    def test_each_game_is_the_single_env_with_its_seed(self):
        vector = velmarsh.VectorEnv(3, threads=3, **KWARGS)
        obs, info = vector.reset(seed=[5, 6, 7])
        singles = [velmarsh.ParkingEnv(**KWARGS) for _ in range(3)]
        hashes = [env.reset(seed=s)[1]["hash"] for env, s in zip(singles, [5, 6, 7])]
        self.assertEqual(list(info["hash"]), hashes)
        self.assertTrue(vector.observation_space.contains(obs))
        actions = np.array([[0.1, 0.5, 0], [-0.3, 1, 0], [0, -0.4, 0]], np.float32)
        obs, rewards, *_ = vector.step(actions)
        for i, env in enumerate(singles):
            single_obs, reward, *_ = env.step(actions[i])
            np.testing.assert_array_equal(obs["car"][i], single_obs["car"])
            self.assertEqual(rewards[i], reward)

    def test_the_step_after_an_end_starts_the_next_episode(self):
        vector = velmarsh.VectorEnv(2, threads=2, levels=["1-1"], time_limit=0.5)
        vector.reset(seed=1)
        for _ in range(9):
            _, _, terminated, truncated, _ = vector.step(np.zeros((2, 3), np.float32))
            self.assertFalse((terminated | truncated).any())
        obs, rewards, terminated, truncated, info = vector.step(np.zeros((2, 3), np.float32))
        self.assertTrue(truncated.all(), "10 steps are 0.5 s")
        self.assertTrue(info["_hash"].all(), "the last step of an episode reports its hash")
        ended_car = obs["car"].copy()
        obs, rewards, terminated, truncated, info = vector.step(np.ones((2, 3), np.float32))
        self.assertFalse((terminated | truncated).any())
        np.testing.assert_array_equal(rewards, [0.0, 0.0])
        self.assertTrue(info["_mode"].all(), "the new episode's reset info")
        self.assertFalse(np.array_equal(obs["car"], ended_car), "the cars are back at the start")
        _, _, _, _, info = vector.step(np.zeros((2, 3), np.float32))
        self.assertNotIn("mode", info, "no game reset this step")

    def test_a_failure_on_a_thread_reaches_the_caller(self):
        from velmarsh import _velmarsh

        ready = velmarsh.ParkingEnv()
        ready.reset(seed=1)
        stepper = _velmarsh.Stepper(3)
        with self.assertRaisesRegex(RuntimeError, "step before reset"):
            stepper.step([ready._game, _velmarsh.Game(), _velmarsh.Game()], np.zeros((3, 3), np.float32))
        with self.assertRaisesRegex(ValueError, "only once"):
            stepper.step([ready._game, ready._game], np.zeros((2, 3), np.float32))
        stepper.step([ready._game], np.zeros((1, 3), np.float32))
        self.assertEqual(ready._game.steps, 2, "the good game stepped in the failed batch, and the pool goes on")

    def test_bad_actions_are_refused(self):
        vector = velmarsh.VectorEnv(2, threads=2)
        vector.reset(seed=1)
        with self.assertRaisesRegex(ValueError, r"shape \(2, 3\)"):
            vector.step(np.zeros((3, 3)))
        with self.assertRaisesRegex(ValueError, "action"):
            vector.step(np.array([[0, np.nan, 0], [0, 0, 0]]))


if __name__ == "__main__":
    unittest.main()
