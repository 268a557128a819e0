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


def wait_for(what, probe, timeout=30, until=bool, every=0.1):
    """The first value of `probe` that `until` takes (the first true one unless told), tried
    every `every` seconds for `timeout` seconds of patience. A failure names what was awaited
    and the last value seen."""
    timeout = patience(timeout)
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if until(value):
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"{what}: not within {timeout} s; last seen: {value!r}")
        time.sleep(every)
