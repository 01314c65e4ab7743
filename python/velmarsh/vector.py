"""`VectorEnv`: n games stepped together on threads, with Gymnasium's next-step autoreset."""

from __future__ import annotations

import os
import numpy as np

from velmarsh import _velmarsh
from velmarsh.env import ParkingEnv
from velmarsh.spaces import Box, Dict


def _batched(space, n):
    """The space of n stacked values of `space`."""
    if isinstance(space, Dict):
        return Dict({k: _batched(s, n) for k, s in space.items()})
    return Box(np.broadcast_to(space.low, (n, *space.shape)), np.broadcast_to(space.high, (n, *space.shape)),
               dtype=space.dtype)


class VectorEnv:
    """n `ParkingEnv`s with the same arguments, stepped at once on `threads` threads
    (default: one per game, at most one per core; 1 steps them in turn). The game
    releases the GIL while it runs frames, so the threads run in parallel.

    Autoreset is Gymnasium's next-step mode: the step after a game's episode ended
    resets that game (its action is ignored) and returns the first observation of the
    new episode with reward 0 and neither terminated nor truncated. Observations are
    dicts of stacked arrays; `info` holds each key as an array with a mask `_key` of
    the games that reported it.
    """

    def __init__(self, n: int, *, threads=None, **env_kwargs):
        if int(n) < 1:
            raise ValueError("a VectorEnv needs at least one game")
        self.num_envs = int(n)
        self.envs = [ParkingEnv(**env_kwargs) for _ in range(self.num_envs)]
        self.single_action_space = self.envs[0].action_space
        self.single_observation_space = self.envs[0].observation_space
        self.action_space = _batched(self.single_action_space, self.num_envs)
        self.observation_space = _batched(self.single_observation_space, self.num_envs)
        threads = min(self.num_envs, os.cpu_count() or 1) if threads is None else int(threads)
        self._stepper = _velmarsh.Stepper(max(1, threads))
        self._needs_reset = np.zeros(self.num_envs, dtype=bool)

    def reset(self, *, seed=None, options=None):
        """Resets every game: with an int seed, game i gets seed + i; a list gives each its own."""
        if seed is None or isinstance(seed, (int, np.integer)):
            seeds = [None if seed is None else int(seed) + i for i in range(self.num_envs)]
        else:
            seeds = list(seed)
            if len(seeds) != self.num_envs:
                raise ValueError(f"reset needs {self.num_envs} seeds, not {len(seeds)}")
        results = [env.reset(seed=s, options=options) for env, s in zip(self.envs, seeds)]
        self._needs_reset[:] = False
        return self._stack([r[0] for r in results]), self._infos([r[1] for r in results])

    def step(self, actions):
        actions = np.asarray(actions, dtype=np.float32)
        if actions.shape != (self.num_envs, 3):
            raise ValueError(f"actions must have the shape ({self.num_envs}, 3), not {actions.shape}")
        if np.isnan(actions).any():
            raise ValueError("an action is [steer, throttle, brake], each a number, not NaN")
        if self.envs[0]._closed:
            raise RuntimeError("the environment is closed")
        stepping = [i for i in range(self.num_envs) if not self._needs_reset[i]]
        if any(self.envs[i]._ended for i in stepping):
            raise RuntimeError("step after the episode ended: call reset() first")
        # The games that ended last step start again; the others step together on the threads.
        results = [None] * self.num_envs
        for i in np.flatnonzero(self._needs_reset):
            obs, info = self.envs[i].reset()
            results[i] = (obs, 0.0, False, False, info)
        clipped = np.clip(actions[stepping], -1.0, 1.0)
        outcomes = self._stepper.step([self.envs[i]._game for i in stepping], clipped)
        for i, (obs, status) in zip(stepping, outcomes):
            results[i] = self.envs[i]._finish_step(obs, status)
        terminated = np.array([r[2] for r in results], dtype=bool)
        truncated = np.array([r[3] for r in results], dtype=bool)
        self._needs_reset = terminated | truncated
        rewards = np.array([r[1] for r in results], dtype=np.float64)
        return self._stack([r[0] for r in results]), rewards, terminated, truncated, self._infos([r[4] for r in results])

    def compute_reward(self, achieved_goal, desired_goal, info):
        return self.envs[0].compute_reward(achieved_goal, desired_goal, info)

    def close(self):
        self._stepper = None
        for env in self.envs:
            env.close()

    @staticmethod
    def _stack(observations):
        return {k: np.stack([o[k] for o in observations]) for k in observations[0]}

    def _infos(self, infos):
        out = {}
        keys = {k for info in infos for k in info}
        for key in sorted(keys):
            present = np.array([key in info for info in infos], dtype=bool)
            values = [info.get(key) for info in infos]
            if key == "hash":
                out[key] = np.array([v or "" for v in values], dtype=object)
            else:
                out[key] = np.array([v if v is not None else 0 for v in values])
            out["_" + key] = present
        return out
