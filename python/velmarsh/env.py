"""`ParkingEnv`: one headless Velmarsh game behind the Gymnasium interface."""

from __future__ import annotations

import math
import os
import warnings
from pathlib import Path

import numpy as np

from velmarsh import _velmarsh
from velmarsh.spaces import Box, Dict

try:  # pragma: no cover - a real gymnasium.Env when Gymnasium is there
    import gymnasium

    _EnvBase = gymnasium.Env
except ImportError:
    _EnvBase = object

_ENDED = "step after the episode ended: call reset() first"

#: Modes, levels and sub-modes of the game.
MODES, LEVELS, SUBMODES = 3, 10, 5
#: Bounds of the world's coordinates and of the speeds the observation reports.
MAX_COORDINATE = 10_000.0
MAX_SPEED = 1_000.0


def find_assets() -> Path:
    """The game's data folder: `$VELMARSH_ASSETS`, else beside the package in a build
    folder (`build/assets`), else where `cmake --install` put it (`<prefix>/share/velmarsh/assets`)."""
    if os.environ.get("VELMARSH_ASSETS"):
        return Path(os.environ["VELMARSH_ASSETS"])
    here = Path(__file__).resolve().parent
    candidates = [here.parent.parent / "assets"]  # <build>/python/velmarsh
    candidates += [p / "share" / "velmarsh" / "assets" for p in here.parents]
    for folder in candidates:
        if (folder / "levels").is_dir():
            return folder
    raise FileNotFoundError("velmarsh: the game's assets were not found; set VELMARSH_ASSETS")


def _level_pair(level) -> tuple[int, int]:
    """(mode, level) from a pair or from text such as "2-7"."""
    if isinstance(level, str):
        mode, _, number = level.partition("-")
        level = (int(mode), int(number))
    mode, number = (int(v) for v in level)
    if not (1 <= mode <= MODES and 1 <= number <= LEVELS):
        raise ValueError(f"no level {mode}-{number} (modes 1-{MODES}, levels 1-{LEVELS})")
    return mode, number


def _seed_sequence(seed):
    return np.random.Generator(np.random.PCG64(np.random.SeedSequence(seed)))


def _heading_excess(achieved, desired, tolerance):
    """Degrees by which the achieved heading misses the desired one beyond `tolerance`."""
    cos = np.clip(achieved[..., 2] * desired[..., 2] + achieved[..., 3] * desired[..., 3], -1.0, 1.0)
    return np.maximum(0.0, np.degrees(np.arccos(cos)) - tolerance)


class ParkingEnv(_EnvBase):
    """The player's car in one level of Velmarsh, headless and in-process.

    Action: `Box(-1, 1, (3,), float32)`, [steer, throttle, brake]. A negative throttle
    drives in reverse: the drive/reverse button is pressed when the throttle's sign is
    against the engaged gear (the car stops and shifts, as the game's gearbox does), and a
    throttle of 0 keeps the gear.

    Observation: a `Dict` of `car` (9), `goal` (9), `achieved_goal` (4), `desired_goal` (4)
    and, when asked for, `rays` (N ray-cast distances) and `grid` (a G x G occupancy
    grid); see the README for each value. One step runs `frame_skip` frames of
    `frame_time` seconds (default 3 of 1/60 s: 20 steps a game second); an episode is
    truncated after `time_limit` seconds of game time (default 120).

    Reward: `compute_reward(achieved_goal, desired_goal, info)`, minus the distance in
    metres to the next goal and `heading_weight` metres per 180 degrees of heading
    outside the goal's tolerance. The episode terminates on a win (`is_success`), a
    crash (`crashed`) or a loss.
    """

    metadata = {"render_modes": ["rgb_array"], "render_fps": 20}

    def __init__(
        self,
        *,
        mode: int = 1,
        submode: int = 1,
        level: int = 1,
        levels=None,
        frame_skip: int = 3,
        frame_time: float = 1.0 / 60.0,
        time_limit: float = 120.0,
        rays: int = 0,
        ray_length: float = 20.0,
        grid: int = 0,
        grid_cell: float = 0.5,
        start_noise=(0.0, 0.0, 0.0),
        heading_weight: float = 2.0,
        hash_every_step: bool = False,
        render_mode=None,
        render_size=(640, 360),
        assets_dir=None,
    ):
        if render_mode not in (None, "rgb_array"):
            raise ValueError(f"render_mode must be None or 'rgb_array', not {render_mode!r}")
        if not (time_limit > 0):
            raise ValueError("time_limit must be more than 0 seconds")
        if not 1 <= int(frame_skip) <= 600:
            raise ValueError("frame_skip must lie in 1..600")
        if not 0 < float(frame_time) <= 1:
            raise ValueError("frame_time must lie in (0, 1] seconds")
        self.render_mode = render_mode
        self.render_size = (int(render_size[0]), int(render_size[1]))
        self._no_render = False
        self.submode = int(submode)
        self.levels = [_level_pair(l) for l in levels] if levels else [_level_pair((mode, level))]
        self.frame_skip = int(frame_skip)
        self.frame_time = float(frame_time)
        self.time_limit = float(time_limit)
        self.start_noise = tuple(float(v) for v in start_noise)
        self.heading_weight = float(heading_weight)
        self.hash_every_step = bool(hash_every_step)
        self.assets_dir = Path(assets_dir) if assets_dir else find_assets()
        self._view = _velmarsh.ViewSettings(rays=int(rays), ray_length=float(ray_length), grid=int(grid),
                                            grid_cell=float(grid_cell))
        self.action_space = Box(-1.0, 1.0, (3,), np.float32)
        self.observation_space = self._observation_space(int(rays), float(ray_length), int(grid))
        self._game = _velmarsh.Game()
        self._np_random = None
        self._steps = 0
        self._max_steps = 1
        self._ended = True
        self._closed = False

    # --- the Gymnasium interface ----------------------------------------------------

    @property
    def np_random(self) -> np.random.Generator:
        """The environment's random source: it picks the level and the start offset."""
        if self._np_random is None:
            self._np_random = _seed_sequence(None)
        return self._np_random

    @np_random.setter
    def np_random(self, value: np.random.Generator):
        self._np_random = value

    @property
    def unwrapped(self):
        return self

    def reset(self, *, seed=None, options=None):
        """Starts a level afresh. With `seed`, the game runs on that seed and the state hash
        equals that of any fresh game reset with it and the same options. Options:
        `mode`, `submode`, `level` (or `levels`, a list to draw from), `start_noise`
        (metres right, metres ahead, degrees: each drawn uniformly within ±)."""
        if self._closed:
            raise RuntimeError("the environment is closed")
        if seed is not None:
            self._np_random = _seed_sequence(seed)
            game_seed = int(seed) & (2**64 - 1)
        else:
            game_seed = int(self.np_random.integers(2**63))
        settings = self._settings_for(options or {})
        self._ended = True  # until the new episode has begun: a refused reset leaves nothing to step
        self._game.reset(game_seed, settings, self._view)
        self._steps = 0
        self._ended = False
        obs, status = self._game.look()
        info = self._info(status, with_hash=True)
        info.update(mode=settings.mode, level=settings.level, submode=settings.submode, seed=game_seed)
        return obs, info

    def step(self, action):
        if self._ended:
            raise RuntimeError(_ENDED if not self._closed else "the environment is closed")
        obs, status = self._game.step(*_clipped(action))
        return self._finish_step(obs, status)

    def compute_reward(self, achieved_goal, desired_goal, info):
        """The step's reward for any achieved and desired goals, vectorised over leading axes:
        minus the distance (metres) minus `heading_weight` per 180 degrees of heading beyond
        the goal's tolerance (`info["heading_tolerance"]`: a dict, a sequence of dicts or None for 180)."""
        achieved = np.asarray(achieved_goal, dtype=np.float64)
        desired = np.asarray(desired_goal, dtype=np.float64)
        tolerance = _tolerances(info, achieved.shape[:-1])
        distance = np.hypot(achieved[..., 0] - desired[..., 0], achieved[..., 1] - desired[..., 1])
        return -(distance + self.heading_weight * _heading_excess(achieved, desired, tolerance) / 180.0)

    def render(self):
        """With `render_mode="rgb_array"`, the game as its window draws it (the player's
        camera and the driving display), a `render_size` (width, height) array of RGB
        bytes, drawn off-screen where no display is named; None without a render mode,
        or where no OpenGL 3.3 context can be had (said once as a warning)."""
        if self.render_mode != "rgb_array" or self._no_render:
            return None
        try:
            return self._game.render(*self.render_size)
        except RuntimeError as error:
            warnings.warn(f"velmarsh: render() returns None: {error}")
            self._no_render = True
            return None

    def close(self):
        self._game = None
        self._closed = True
        self._ended = True

    # --- snapshots --------------------------------------------------------------------

    def snapshot(self):
        """This moment of the episode. The game keeps its seed and every step since the reset,
        and `restore` replays them: the cost is that of a reset plus one frame-run per step."""
        return (self._game.snapshot(), self._steps, self._max_steps, self._ended,
                self.np_random.bit_generator.state)

    def restore(self, snapshot):
        """Brings the episode back to `snapshot`; the same actions then give the same hashes."""
        game, steps, max_steps, ended, rng_state = snapshot
        self._game.restore(game)
        self._steps, self._max_steps, self._ended = steps, max_steps, ended
        self.np_random.bit_generator.state = rng_state

    # --- the built-in driver ------------------------------------------------------------

    def driver_step(self):
        """One step with the built-in driver at the controls: (action, obs, reward,
        terminated, truncated, info), the action being what it did in this env's terms."""
        if self._ended:
            raise RuntimeError(_ENDED if not self._closed else "the environment is closed")
        action, obs, status = self._game.driver_step()
        return (np.asarray(action, dtype=np.float32), *self._finish_step(obs, status))

    def state_hash(self) -> str:
        """The state hash of the game as it stands (the drive protocol's `hash`)."""
        return self._game.hash()

    # --- inside -----------------------------------------------------------------------

    def _settings_for(self, options: dict):
        unknown = set(options) - {"mode", "submode", "level", "levels", "start_noise"}
        if unknown:
            raise ValueError(f"unknown reset options: {sorted(unknown)}")
        if "levels" in options:
            levels = [_level_pair(l) for l in options["levels"]]
        elif "mode" in options or "level" in options:
            levels = [_level_pair((options.get("mode", self.levels[0][0]), options.get("level", self.levels[0][1])))]
        else:
            levels = self.levels
        if not levels:
            raise ValueError("levels must name at least one level")
        mode, level = levels[int(self.np_random.integers(len(levels)))] if len(levels) > 1 else levels[0]
        submode = int(options.get("submode", self.submode))
        if not 1 <= submode <= SUBMODES:
            raise ValueError(f"submode must lie in 1..{SUBMODES}")
        noise = tuple(float(v) for v in options.get("start_noise", self.start_noise))
        if len(noise) != 3 or not all(math.isfinite(v) and v >= 0 for v in noise):
            raise ValueError("start_noise is (metres right, metres ahead, degrees), each finite and >= 0")
        offset = [float(self.np_random.uniform(-n, n)) if n > 0 else 0.0 for n in noise]
        self._max_steps = max(1, math.ceil(self.time_limit / (self.frame_time * self.frame_skip) - 1e-9))
        return _velmarsh.GameSettings(str(self.assets_dir), mode, submode, level, frame_time=self.frame_time,
                                      frame_skip=self.frame_skip, start_right=offset[0], start_ahead=offset[1],
                                      start_turn=offset[2])

    def _finish_step(self, obs, status):
        """(obs, reward, terminated, truncated, info) of a step the game has run."""
        self._steps += 1
        terminated = status["won"] or status["crashed"] or status["lost"]
        truncated = not terminated and self._steps >= self._max_steps
        self._ended = terminated or truncated
        info = self._info(status, with_hash=self._ended or self.hash_every_step)
        reward = self._reward(obs["achieved_goal"], obs["desired_goal"], info["heading_tolerance"])
        return obs, reward, terminated, truncated, info

    def _info(self, status: dict, with_hash: bool) -> dict:
        info = {
            "is_success": status["won"],
            "crashed": status["crashed"],
            "lost": status["lost"],
            "checkpoints_passed": status["checkpoints_passed"],
            "checkpoints": status["checkpoints"],
            "level_time": status["level_time"],
            "heading_tolerance": status["heading_tolerance"],
        }
        if with_hash:
            info["hash"] = self._game.hash()
        return info

    def _reward(self, achieved, desired, tolerance) -> float:
        # The scalar form of compute_reward, without numpy's cost per call (tested equal).
        a, d = achieved.tolist(), desired.tolist()
        distance = math.hypot(a[0] - d[0], a[1] - d[1])
        cos = min(1.0, max(-1.0, a[2] * d[2] + a[3] * d[3]))
        excess = max(0.0, math.degrees(math.acos(cos)) - tolerance)
        return -(distance + self.heading_weight * excess / 180.0)

    @staticmethod
    def _observation_space(rays: int, ray_length: float, grid: int) -> Dict:
        c, s = MAX_COORDINATE, MAX_SPEED
        car = Box(np.array([-c, -c, -c, -1, -1, -s, -s, -s, 0], np.float32),
                  np.array([c, c, c, 1, 1, s, s, s, 1], np.float32), dtype=np.float32)
        goal = Box(np.array([-c, -c, -c, -2 * c, -2 * c, -1, -1, 0, 0], np.float32),
                   np.array([c, c, c, 2 * c, 2 * c, 1, 1, 180, 1], np.float32), dtype=np.float32)

        def goal_vector():
            return Box(np.array([-c, -c, -1, -1], np.float32), np.array([c, c, 1, 1], np.float32), dtype=np.float32)

        spaces = {"car": car, "goal": goal, "achieved_goal": goal_vector(), "desired_goal": goal_vector()}
        if rays > 0:
            spaces["rays"] = Box(0.0, ray_length, (rays,), np.float32)
        if grid > 0:
            spaces["grid"] = Box(0, 1, (grid, grid), np.uint8)
        return Dict(spaces)


def _clipped(action):
    """(steer, throttle, brake) as floats within -1..1; a NaN or another shape refuses the step."""
    try:
        steer, throttle, brake = action.tolist() if isinstance(action, np.ndarray) else action
        values = (float(steer), float(throttle), float(brake))
    except (TypeError, ValueError):
        raise ValueError(f"an action is [steer, throttle, brake], each a number: {action!r}") from None
    if any(v != v for v in values):
        raise ValueError(f"an action is [steer, throttle, brake], each a number: {action!r}")
    return tuple(-1.0 if v < -1.0 else 1.0 if v > 1.0 else v for v in values)


def _tolerances(info, shape) -> np.ndarray:
    """The heading tolerance of each goal, from one info dict, a sequence of them or None."""
    if info is None:
        return np.full(shape, 180.0)
    if isinstance(info, dict):
        return np.full(shape, float(info.get("heading_tolerance", 180.0)))
    return np.asarray([float(i.get("heading_tolerance", 180.0)) for i in np.ravel(info)], dtype=np.float64).reshape(shape)
