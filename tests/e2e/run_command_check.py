"""The README's run command, from this checkout, as a user runs it: `scripts/run.sh` installs
what is missing, builds the application preset and starts the program. Its main window must
appear titled with the product name, and closing it must end the program with status 0.
Without a display it must say at once how to get a virtual one.

Not a ctest test: the test command (scripts/test.sh) runs it under Xvfb before the test
presets, because it builds the application preset itself."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from harness.app import App

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# The window appears only once the script has built the program from a clean checkout.
BUILD_AND_START_SECONDS = 3600


class RunCommand(unittest.TestCase):
    def test_the_window_appears_and_closing_it_ends_the_program(self):
        # The build's own output goes where the test command's goes, so a failing build shows.
        with App(program=os.path.join(ROOT, "scripts", "run.sh"), stdout=sys.stderr) as app:
            window = app.wait_window(timeout=BUILD_AND_START_SECONDS)
            window.close()
            status, stderr = app.wait()
        self.assertEqual(status, 0, stderr)


class WithoutDisplay(unittest.TestCase):
    def run_script(self, path):
        env = {name: value for name, value in os.environ.items()
               if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["PATH"] = path
        return subprocess.run([shutil.which("bash"), os.path.join(ROOT, "scripts", "run.sh")],
                              env=env, capture_output=True, text=True, timeout=30)

    def test_names_the_virtual_display_and_the_packages_it_needs_when_they_are_missing(self):
        run_line = '    xvfb-run -a -s "-screen 0 1440x900x24" scripts/run.sh'
        install_line = f"    {'' if os.getuid() == 0 else 'sudo '}apt-get install xvfb xauth"
        with tempfile.TemporaryDirectory() as bare:
            # A PATH with only what the script needs before the build: no xvfb-run, no xauth.
            for tool in ("dirname", "cat", "id"):
                os.symlink(shutil.which(tool), os.path.join(bare, tool))
            cases = [(os.environ["PATH"], [run_line]), (bare, [install_line, run_line])]
            for path, advice in cases:
                with self.subTest(xvfb_run=shutil.which("xvfb-run", path=path) is not None):
                    ran = self.run_script(path)
                    self.assertEqual(ran.returncode, 1)
                    self.assertEqual(ran.stdout, "", "nothing was built")
                    self.assertEqual(ran.stderr.splitlines()[2:], advice)


if __name__ == "__main__":
    unittest.main()
