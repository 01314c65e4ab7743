"""`cmake --install` puts a package that works on its own: it finds the installed
game data, away from the build folder."""

import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = """
import velmarsh
env = velmarsh.ParkingEnv()
obs, info = env.reset(seed=3)
print(velmarsh.__file__)
print(env.assets_dir)
print(info["hash"])
"""


@unittest.skipUnless(os.environ.get("VELMARSH_CMAKE") and os.environ.get("VELMARSH_BUILD_DIR"),
                     "run by CTest, which names the build")
class Install(unittest.TestCase):
    def test_the_installed_package_plays_on_the_installed_data(self):
        with tempfile.TemporaryDirectory() as prefix:
            subprocess.run([os.environ["VELMARSH_CMAKE"], "--install", os.environ["VELMARSH_BUILD_DIR"], "--prefix",
                            prefix], check=True, capture_output=True, timeout=120)
            site = Path(prefix) / "lib/python3/dist-packages"
            env = {k: v for k, v in os.environ.items() if k not in ("PYTHONPATH", "VELMARSH_ASSETS")}
            env["PYTHONPATH"] = str(site)
            done = subprocess.run([sys.executable, "-c", SCRIPT], cwd=prefix, env=env, capture_output=True, text=True,
                                  timeout=120)
            self.assertEqual(done.returncode, 0, done.stderr)
            module, assets, state = done.stdout.split()
            self.assertTrue(Path(module).resolve().is_relative_to(site.resolve()), module)
            self.assertEqual(Path(assets).resolve(), (Path(prefix) / "share/velmarsh/assets").resolve())
            self.assertRegex(state, r"^[0-9a-f]{16}$")


if __name__ == "__main__":
    unittest.main()
