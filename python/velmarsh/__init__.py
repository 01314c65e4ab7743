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

import os as _os
import sys as _sys

# The game module carries its own float trigonometry, the same in every build of the game
# (the C library's rounds differently from the browser's). Python loads modules after its
# own C library, whose functions would then win the lookups of the module and of the
# physics library it loads; loaded with its own symbols first, they bind to the module's.
_flags = _sys.getdlopenflags()
_sys.setdlopenflags(_flags | _os.RTLD_DEEPBIND)
try:
    from velmarsh import _velmarsh  # noqa: F401
finally:
    _sys.setdlopenflags(_flags)

from velmarsh import spaces
from velmarsh.env import ParkingEnv, find_assets
from velmarsh.vector import VectorEnv

__all__ = ["ParkingEnv", "VectorEnv", "find_assets", "spaces"]
