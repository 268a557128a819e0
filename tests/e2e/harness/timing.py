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


def wait_for(what, probe, timeout=30):
    """The first true value `probe` gives, tried every 0.1 s for `timeout` seconds of patience."""
    timeout = patience(timeout)
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"{what}: not within {timeout} s")
        time.sleep(0.1)
