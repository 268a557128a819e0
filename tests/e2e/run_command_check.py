"""The README's run command, from this checkout, as a user runs it: `scripts/run.sh` installs
what is missing, builds the application preset and starts the program. Its main window must
appear titled with the product name, and closing it must end the program with status 0.

Not a ctest test: the test command (scripts/test.sh) runs it under Xvfb before the test
presets, because it builds the application preset itself."""

import os
import sys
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


if __name__ == "__main__":
    unittest.main()
