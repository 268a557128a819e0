"""How long the tests wait, stretched for builds that run much slower."""

import os
import time

# Under AddressSanitizer the engine and the program run several times slower; what a test
# waits for still comes, only later.
SLOWDOWN = 5 if "ASAN_OPTIONS" in os.environ else 1


def patience(seconds):
    return seconds * SLOWDOWN


def quiet(seconds):
    """Watches for `seconds` of the test build's time for what must not happen: as long as it
    would take to show, had it happened."""
    time.sleep(patience(seconds))
