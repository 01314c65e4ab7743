"""The spaces of the environment: Gymnasium's own when the `gymnasium` package is
importable, else a small stand-in with the same names and behaviour (`Box`,
`Dict`, `Discrete` with `sample`, `contains`, `seed`, `shape`, `dtype`)."""

from __future__ import annotations

import numpy as np

try:  # pragma: no cover - Debian does not ship Gymnasium; the stand-in is what the tests run on
    from gymnasium.spaces import Box, Dict, Discrete, Space

    STAND_IN = False
except ImportError:
    STAND_IN = True

    class Space:
        """A set of values with a random source of its own."""

        def __init__(self, shape=None, dtype=None, seed=None):
            self._shape = None if shape is None else tuple(int(n) for n in shape)
            self.dtype = None if dtype is None else np.dtype(dtype)
            self._np_random = None
            if seed is not None:
                self.seed(seed)

        @property
        def shape(self):
            return self._shape

        @property
        def np_random(self) -> np.random.Generator:
            if self._np_random is None:
                self.seed()
            return self._np_random

        def seed(self, seed=None):
            """Seeds the space's random source; returns the seeds used, as Gymnasium does."""
            self._np_random = np.random.default_rng(seed)
            return [seed]

        def __contains__(self, x) -> bool:
            return self.contains(x)

    class Box(Space):
        """Arrays of one shape and dtype whose every element lies in [low, high]."""

        def __init__(self, low, high, shape=None, dtype=np.float32, seed=None):
            dtype = np.dtype(dtype)
            if shape is None:
                shape = np.broadcast(np.asarray(low), np.asarray(high)).shape
            shape = tuple(int(n) for n in shape)
            self.low = np.broadcast_to(np.asarray(low, dtype=dtype), shape).copy()
            self.high = np.broadcast_to(np.asarray(high, dtype=dtype), shape).copy()
            if np.any(self.low > self.high):
                raise ValueError("a Box needs low <= high everywhere")
            super().__init__(shape, dtype, seed)

        def sample(self, mask=None):
            if mask is not None:
                raise ValueError("a Box takes no sample mask")
            if np.issubdtype(self.dtype, np.integer):
                return self.np_random.integers(self.low, self.high, endpoint=True, dtype=self.dtype)
            low = np.where(np.isfinite(self.low), self.low, -1e6).astype(np.float64)
            high = np.where(np.isfinite(self.high), self.high, 1e6).astype(np.float64)
            return self.np_random.uniform(low, high).astype(self.dtype)

        def contains(self, x) -> bool:
            if not isinstance(x, np.ndarray):
                try:
                    x = np.asarray(x, dtype=self.dtype)
                except (ValueError, TypeError):
                    return False
            return bool(
                np.can_cast(x.dtype, self.dtype)
                and x.shape == self.shape
                and np.all(x >= self.low)
                and np.all(x <= self.high)
            )

        def __eq__(self, other) -> bool:
            return (
                isinstance(other, Box)
                and self.shape == other.shape
                and self.dtype == other.dtype
                and np.array_equal(self.low, other.low)
                and np.array_equal(self.high, other.high)
            )

        def __repr__(self) -> str:
            return f"Box({self.low.min()}, {self.high.max()}, {self.shape}, {self.dtype})"

    class Discrete(Space):
        """The whole numbers start, start + 1, ..., start + n - 1."""

        def __init__(self, n, seed=None, start=0):
            if int(n) <= 0:
                raise ValueError("a Discrete space needs n > 0")
            self.n = np.int64(n)
            self.start = np.int64(start)
            super().__init__((), np.int64, seed)

        def sample(self, mask=None):
            if mask is not None:
                choices = np.flatnonzero(np.asarray(mask, dtype=np.int8))
                if choices.size == 0:
                    return self.start
                return self.start + np.int64(self.np_random.choice(choices))
            return self.start + np.int64(self.np_random.integers(self.n))

        def contains(self, x) -> bool:
            if isinstance(x, (int, np.integer)):
                value = int(x)
            elif isinstance(x, np.ndarray) and x.shape == () and np.issubdtype(x.dtype, np.integer):
                value = int(x)
            else:
                return False
            return int(self.start) <= value < int(self.start + self.n)

        def __eq__(self, other) -> bool:
            return isinstance(other, Discrete) and self.n == other.n and self.start == other.start

        def __repr__(self) -> str:
            return f"Discrete({self.n})" if self.start == 0 else f"Discrete({self.n}, start={self.start})"

    class Dict(Space):
        """A dictionary of named spaces; its values are dictionaries with those names."""

        def __init__(self, spaces=None, seed=None, **more):
            spaces = dict(spaces or {}, **more)
            for name, space in spaces.items():
                if not isinstance(space, Space):
                    raise TypeError(f"Dict space '{name}' is not a space")
            self.spaces = dict(spaces)
            super().__init__(None, None, None)
            if seed is not None:
                self.seed(seed)

        def seed(self, seed=None):
            """Seeds every subspace from one seed sequence, so a seed fixes all samples."""
            super().seed(seed)
            children = np.random.SeedSequence(seed).spawn(len(self.spaces))
            seeds = [seed]
            for space, child in zip(self.spaces.values(), children):
                seeds += space.seed(int(child.generate_state(1)[0]))
            return seeds

        def sample(self, mask=None):
            return {name: space.sample() for name, space in self.spaces.items()}

        def contains(self, x) -> bool:
            return (
                isinstance(x, dict)
                and x.keys() == self.spaces.keys()
                and all(space.contains(x[name]) for name, space in self.spaces.items())
            )

        def __getitem__(self, name):
            return self.spaces[name]

        def __iter__(self):
            return iter(self.spaces)

        def __len__(self):
            return len(self.spaces)

        def keys(self):
            return self.spaces.keys()

        def items(self):
            return self.spaces.items()

        def values(self):
            return self.spaces.values()

        def __eq__(self, other) -> bool:
            return isinstance(other, Dict) and self.spaces == other.spaces

        def __repr__(self) -> str:
            return "Dict(" + ", ".join(f"{k!r}: {v}" for k, v in self.spaces.items()) + ")"


__all__ = ["Box", "Dict", "Discrete", "Space", "STAND_IN"]
