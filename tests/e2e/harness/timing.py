"""How long the tests wait, stretched for builds that run much slower."""

import os

# Under AddressSanitizer the engine and the program run several times slower; what a test
# waits for still comes, only later.
SLOWDOWN = 5 if "ASAN_OPTIONS" in os.environ else 1


def patience(seconds):
    return seconds * SLOWDOWN
