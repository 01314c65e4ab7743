"""The environment's contract, as Gymnasium's environment checker holds it: spaces,
dtypes and bounds of everything reset and step return, the step's tuple, the
determinism of reset(seed) and step, and clear refusals of misuse."""

import math
import unittest
import warnings

import numpy as np

import velmarsh
from velmarsh.spaces import Box, Dict, Discrete


def rollout(env, seed, actions):
    """(reset obs, [(obs, reward, terminated, truncated, info)]) for `actions`, stopping at the episode's end."""
    first = env.reset(seed=seed)
    steps = []
    for action in actions:
        steps.append(env.step(action))
        if steps[-1][2] or steps[-1][3]:
            break
    return first, steps


def assert_obs_equal(test, a, b):
    test.assertEqual(a.keys(), b.keys())
    for key in a:
        np.testing.assert_array_equal(a[key], b[key], err_msg=key)


class SpacesAndValues(unittest.TestCase):
    def test_every_observation_lies_in_its_space_with_its_dtype(self):
        for kwargs in ({}, {"rays": 12, "grid": 8, "grid_cell": 1.0}):
            with self.subTest(**kwargs):
                env = velmarsh.ParkingEnv(**kwargs)
                self.assertEqual(env.action_space, Box(-1.0, 1.0, (3,), np.float32))
                space = env.observation_space
                expected = {"car", "goal", "achieved_goal", "desired_goal"} | (
                    {"rays", "grid"} if kwargs else set())
                self.assertEqual(set(space.keys()), expected)
                actions = np.random.default_rng(1).uniform(-1, 1, (200, 3)).astype(np.float32)
                (obs, info), steps = rollout(env, 3, actions)
                for o in [obs] + [s[0] for s in steps]:
                    for key, value in o.items():
                        self.assertEqual(value.dtype, space[key].dtype, key)
                        self.assertEqual(value.shape, space[key].shape, key)
                    self.assertTrue(space.contains(o), o)
                self.assertRegex(info["hash"], r"^[0-9a-f]{16}$")
                for _, reward, terminated, truncated, info in steps:
                    self.assertIsInstance(reward, float)
                    self.assertIsInstance(terminated, bool)
                    self.assertIsInstance(truncated, bool)
                    self.assertTrue(math.isfinite(reward))
                    for key in ("is_success", "crashed", "checkpoints_passed"):
                        self.assertIn(key, info)
                    self.assertEqual("hash" in info, terminated or truncated, "the hash comes with the end")

    def test_the_car_moves_forward_and_in_reverse_by_the_throttle_sign(self):
        env = velmarsh.ParkingEnv()
        obs, _ = env.reset(seed=1)
        start = obs["car"][[0, 2]].copy()
        heading = obs["car"][[3, 4]].copy()
        for _ in range(40):
            obs, *_ = env.step([0, 0.6, 0])
        ahead = float(np.dot(obs["car"][[0, 2]] - start, heading))
        self.assertGreater(ahead, 2.0, "a positive throttle drives forward")
        self.assertEqual(obs["car"][8], 0.0)
        for _ in range(80):
            obs, *_ = env.step([0, -0.6, 0])
        self.assertEqual(obs["car"][8], 1.0, "a negative throttle shifts into reverse")
        self.assertLess(obs["car"][5], -0.5, "and drives backwards")

    def test_rays_and_grid_see_the_obstacle_the_car_drove_into(self):
        env = velmarsh.ParkingEnv(rays=16, ray_length=30.0, grid=16, grid_cell=0.5)
        obs, _ = env.reset(seed=1)
        self.assertTrue(np.all(obs["rays"] > 25.0), "the start of level 1-1 is open")
        self.assertFalse(obs["grid"].any())
        info = {}
        for _ in range(400):
            obs, _, terminated, _, info = env.step([0, 0.5, 0])
            if terminated:
                break
        self.assertTrue(info["crashed"], "straight on, the car meets an obstacle")
        self.assertTrue(np.all(obs["rays"] > 0) and np.all(obs["rays"] <= 30.0))
        self.assertLess(obs["rays"].min(), 3.0, "a ray meets it within a few metres")
        self.assertTrue(obs["grid"][:8].any(), "cells ahead of the car are blocked")
        self.assertFalse(obs["grid"][7:9, 7:9].any(), "the car's own cells are not")

    def test_the_goal_is_the_next_checkpoint_and_the_info_counts_them(self):
        env = velmarsh.ParkingEnv()
        obs, info = env.reset(seed=2)
        self.assertEqual(info["checkpoints_passed"], 0)
        self.assertEqual(obs["goal"][8], 0.0, "a checkpoint first")
        np.testing.assert_array_equal(obs["desired_goal"][:2], obs["goal"][[0, 2]])
        np.testing.assert_array_equal(obs["achieved_goal"][:2], obs["car"][[0, 2]])
        passed = 0
        while True:
            action, obs, reward, terminated, truncated, info = env.driver_step()
            self.assertTrue(env.action_space.contains(action))
            self.assertGreaterEqual(info["checkpoints_passed"], passed)
            passed = info["checkpoints_passed"]
            if terminated or truncated:
                break
        self.assertTrue(info["is_success"], info)
        self.assertEqual(passed, info["checkpoints"])
        self.assertEqual(obs["goal"][8], 1.0, "the parking place last")


class Determinism(unittest.TestCase):
    def test_the_same_seed_and_actions_give_the_same_run(self):
        actions = np.random.default_rng(7).uniform(-1, 1, (150, 3)).astype(np.float32)
        runs = []
        for _ in range(2):
            env = velmarsh.ParkingEnv(hash_every_step=True, levels=["1-1", "2-4"], start_noise=(0.5, 0.5, 5))
            runs.append(rollout(env, 11, actions))
        (obs_a, info_a), steps_a = runs[0]
        (obs_b, info_b), steps_b = runs[1]
        assert_obs_equal(self, obs_a, obs_b)
        self.assertEqual(info_a, info_b)
        self.assertEqual(len(steps_a), len(steps_b))
        for a, b in zip(steps_a, steps_b):
            assert_obs_equal(self, a[0], b[0])
            self.assertEqual(a[1:], b[1:])

    def test_resets_without_a_seed_follow_the_first_seed(self):
        hashes = []
        for _ in range(2):
            env = velmarsh.ParkingEnv(levels=["1-1", "1-2", "1-3"], start_noise=(0.5, 0.5, 5))
            run = [env.reset(seed=5)[1]["hash"]] + [env.reset()[1]["hash"] for _ in range(3)]
            hashes.append(run)
        self.assertEqual(hashes[0], hashes[1])
        self.assertGreater(len(set(hashes[0])), 1, "the unseeded resets drew other starts")

    def test_options_choose_the_level_and_move_the_start(self):
        env = velmarsh.ParkingEnv()
        plain, _ = env.reset(seed=3)
        moved, _ = env.reset(seed=3, options={"start_noise": (1.0, 1.0, 10.0)})
        self.assertFalse(np.array_equal(plain["car"], moved["car"]))
        self.assertLess(np.hypot(*(plain["car"][[0, 2]] - moved["car"][[0, 2]])), 1.5)
        other, info = env.reset(seed=3, options={"mode": 2, "level": 5, "submode": 2})
        self.assertEqual((info["mode"], info["level"], info["submode"]), (2, 5, 2))
        picks = {env.reset(seed=s, options={"levels": ["1-2", "3-3"]})[1]["level"] for s in range(8)}
        self.assertEqual(picks, {2, 3})


class Rewards(unittest.TestCase):
    def test_compute_reward_is_the_step_reward_and_works_on_batches(self):
        env = velmarsh.ParkingEnv()
        (obs, info), steps = rollout(env, 4, np.random.default_rng(2).uniform(-1, 1, (60, 3)))
        achieved = np.stack([s[0]["achieved_goal"] for s in steps])
        desired = np.stack([s[0]["desired_goal"] for s in steps])
        infos = [s[4] for s in steps]
        batch = env.compute_reward(achieved, desired, infos)
        self.assertEqual(batch.shape, (len(steps),))
        np.testing.assert_allclose(batch, [s[1] for s in steps], rtol=1e-12, atol=1e-9)

    def test_heading_counts_only_beyond_the_tolerance(self):
        env = velmarsh.ParkingEnv(heading_weight=2.0)
        north = [0.0, 0.0, 0.0, 1.0]

        def at(x, degrees):
            r = math.radians(degrees)
            return [x, 0.0, math.sin(r), math.cos(r)]

        cases = [  # achieved, tolerance, reward
            (at(3, 0), 20, -3.0),
            (at(0, 15), 20, 0.0),
            (at(0, 90), 20, -2.0 * 70 / 180),
            (at(0, 180), 180, 0.0),
            (at(4, -110), 30, -(4 + 2.0 * 80 / 180)),
        ]
        achieved = np.array([c[0] for c in cases])
        infos = [{"heading_tolerance": c[1]} for c in cases]
        got = env.compute_reward(achieved, np.array([north] * len(cases)), infos)
        np.testing.assert_allclose(got, [c[2] for c in cases], atol=1e-9)
        self.assertAlmostEqual(float(env.compute_reward(achieved[2], north, infos[2])), cases[2][2])


class Refusals(unittest.TestCase):
    def test_misuse_is_refused_with_a_clear_error(self):
        env = velmarsh.ParkingEnv()
        with self.assertRaisesRegex(RuntimeError, "reset"):
            env.step([0, 0, 0])
        env.reset(seed=1)
        cases = [
            (lambda: env.step([math.nan, 0, 0]), ValueError, "action"),
            (lambda: env.step([0, 0]), ValueError, "action"),
            (lambda: env.reset(options={"level": 11}), ValueError, "no level 1-11"),
            (lambda: env.reset(options={"submode": 6}), ValueError, "submode"),
            (lambda: env.reset(options={"speed": 2}), ValueError, "unknown reset options"),
            (lambda: env.reset(options={"start_noise": (5000, 0, 0)}), ValueError, "off the ground"),
            (lambda: velmarsh.ParkingEnv(frame_skip=0), ValueError, "frame_skip"),
            (lambda: velmarsh.ParkingEnv(render_mode="human"), ValueError, "render_mode"),
        ]
        for call, error, text in cases:
            with self.subTest(text=text):
                with self.assertRaisesRegex(error, text):
                    call()
        obs, info = env.reset(seed=1)
        self.assertTrue(env.observation_space.contains(obs), "a refused reset leaves the env usable")
        env.close()
        with self.assertRaisesRegex(RuntimeError, "closed"):
            env.reset()
        with self.assertRaisesRegex(RuntimeError, "closed"):
            env.step([0, 0, 0])

    def test_a_step_after_the_end_asks_for_a_reset(self):
        env = velmarsh.ParkingEnv(time_limit=0.5)
        env.reset(seed=1)
        steps = 0
        truncated = False
        while not truncated:
            _, _, terminated, truncated, info = env.step([0, 0, 0])
            steps += 1
            self.assertFalse(terminated)
        self.assertEqual(steps, 10, "0.5 s of game time is 10 steps of 3 frames at 60 frames a second")
        self.assertIn("hash", info)
        with self.assertRaisesRegex(RuntimeError, "reset"):
            env.step([0, 0, 0])


class Rendering(unittest.TestCase):
    def test_rgb_array_frames_show_the_game_and_change_nothing_about_the_run(self):
        actions = [[0.2, 0.6, 0.0]] * 40
        plain = velmarsh.ParkingEnv(hash_every_step=True)
        drawn = velmarsh.ParkingEnv(hash_every_step=True, render_mode="rgb_array", render_size=(320, 180))
        plain.reset(seed=6)
        drawn.reset(seed=6)
        with warnings.catch_warnings():
            warnings.simplefilter("error")  # a frame that cannot be drawn fails here, not as None
            first = drawn.render()
        self.assertEqual((first.shape, first.dtype), ((180, 320, 3), np.uint8))
        self.assertGreater(first.std(), 10, "a picture, not a blank")
        frames = []
        for action in actions:
            a, b = plain.step(action), drawn.step(action)
            frames.append(drawn.render())
            self.assertEqual(a[4]["hash"], b[4]["hash"])
        self.assertGreater(np.abs(frames[-1].astype(int) - first).mean(), 1, "the car drove on")
        self.assertIsNone(plain.render(), "no render mode, no frame")


class StandInSpaces(unittest.TestCase):
    def test_samples_lie_in_their_space_and_a_seed_repeats_them(self):
        spaces = [
            Box(-1.0, 1.0, (3,), np.float32),
            Box(0, 1, (2, 2), np.uint8),
            Box(np.array([0.0, -5.0]), np.array([1.0, 5.0]), dtype=np.float64),
            Discrete(4, start=2),
            Dict({"a": Box(-2.0, 2.0, (2,)), "b": Discrete(3)}),
        ]
        for space in spaces:
            with self.subTest(space=repr(space)):
                space.seed(9)
                first = [space.sample() for _ in range(20)]
                space.seed(9)
                again = [space.sample() for _ in range(20)]
                for a, b in zip(first, again):
                    self.assertTrue(space.contains(a))
                    if isinstance(a, dict):
                        for k in a:
                            np.testing.assert_array_equal(a[k], b[k])
                    else:
                        np.testing.assert_array_equal(a, b)

    def test_contains_refuses_what_lies_outside(self):
        box = Box(-1.0, 1.0, (3,), np.float32)
        cases = [
            (box, np.zeros(3, np.float32), True),
            (box, np.array([0, 0, 1.5], np.float32), False),
            (box, np.zeros(4, np.float32), False),
            (box, np.zeros(3, np.float64), False),
            (Discrete(3), 2, True),
            (Discrete(3), 3, False),
            (Discrete(3), 1.0, False),
            (Dict({"a": Discrete(2)}), {"a": 1}, True),
            (Dict({"a": Discrete(2)}), {"a": 1, "b": 0}, False),
        ]
        for space, value, inside in cases:
            with self.subTest(space=repr(space), value=value):
                self.assertEqual(space.contains(value), inside)


if __name__ == "__main__":
    unittest.main()
