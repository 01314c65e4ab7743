"""Velmarsh, the car-parking game, as an environment for learning agents.

    import velmarsh
    env = velmarsh.ParkingEnv(level=1)
    obs, info = env.reset(seed=1)
    obs, reward, terminated, truncated, info = env.step(env.action_space.sample())

`ParkingEnv` follows the Gymnasium interface (a real `gymnasium.Env` when Gymnasium
is installed, else on the stand-in spaces of `velmarsh.spaces`); `VectorEnv` steps
several games on threads; `python3 -m velmarsh.batch` runs campaigns, sweeps and
policies on a Dask cluster.
"""

from velmarsh import spaces
from velmarsh.env import ParkingEnv, find_assets
from velmarsh.vector import VectorEnv

__all__ = ["ParkingEnv", "VectorEnv", "find_assets", "spaces"]
