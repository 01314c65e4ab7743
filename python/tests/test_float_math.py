"""The physics library inside the module computes with the game's own float trigonometry,
as it does in the game's program: a seeded run is the same run in Python."""

import ctypes
import math
import os
import unittest

import numpy as np

import velmarsh  # noqa: F401 (loads the module and the physics library with it)

f32 = np.float32


class TransformPair(ctypes.Structure):
    _fields_ = [("first", ctypes.c_float * 16), ("second", ctypes.c_float * 16)]


def c_library_acosf():
    acosf = ctypes.CDLL("libm.so.6").acosf
    acosf.restype = ctypes.c_float
    acosf.argtypes = [ctypes.c_float]
    return acosf


def physics_diff_angle():
    """The physics library's angle between two bases (2 acos of the rotation's w)."""
    collision = ctypes.CDLL("libBulletCollision.so.3.24", mode=os.RTLD_NOLOAD | os.RTLD_NOW)
    return collision._ZN15btTransformUtil22calculateDiffAxisAngleERK11btTransformS2_R9btVector3Rf


def basis_with_exact_rotation(c):
    """A basis [[c, -s, 0], [s, c, 0], [0, 0, 1]] whose rotation, as the physics library
    derives it, is (0, 0, z, w) with z² + w² exactly 1 in floats, so that its normalising
    leaves w = sqrt(2c + 2) / 2 as it is; None when no s near the unit one gives that.
    c has few bits, so the trace 2c + 1 is exact in any order of sums."""
    w = f32(np.sqrt(f32(f32(c + c) + f32(1)) + f32(1))) * f32(0.5)
    root = f32(w + w)
    k = f32(f32(0.5) / root)
    s = f32(math.sqrt(max(0.0, 1 - float(w) ** 2)) / (2 * float(k)))
    for _ in range(64):
        z = f32(f32(s + s) * k)
        if f32(f32(z * z) + f32(w * w)) == f32(1):
            return s, w
        s = np.nextafter(s, f32(0))
    return None


class SameFloatMathInPython(unittest.TestCase):
    def test_the_physics_library_in_the_module_uses_the_games_own_acosf(self):
        acosf = c_library_acosf()
        angle_of = physics_diff_angle()
        compared = 0
        for step in range(512, 1024):
            c = f32(step / 1024)
            found = basis_with_exact_rotation(c)
            if found is None:
                continue
            s, w = found
            own = f32(math.acos(float(w)))
            if f32(acosf(float(w))) == own:
                continue  # the C library agrees here: nothing to tell apart
            identity = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0]
            turned = [float(c), -float(s), 0, 0, float(s), float(c), 0, 0, 0, 0, 1, 0, 0, 0, 0, 0]
            pair = TransformPair((ctypes.c_float * 16)(*identity), (ctypes.c_float * 16)(*turned))
            axis = (ctypes.c_float * 4)()
            angle = ctypes.c_float()
            angle_of(ctypes.byref(pair.first), ctypes.byref(pair.second), ctypes.byref(axis), ctypes.byref(angle))
            self.assertEqual(angle.value, float(f32(2) * own), f"acos({float(w)!r}) as the game rounds it")
            compared += 1
        self.assertGreater(compared, 0, "some bases reach arguments where the C library rounds otherwise")


if __name__ == "__main__":
    unittest.main()
