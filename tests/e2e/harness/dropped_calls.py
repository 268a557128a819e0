"""The host's standard-error lines for calls it dropped (wrong invoke key): the first at once,
then at most one a second with the number left out since the one before."""

import re

LINE = re.compile(r"ipc call dropped: it carried a wrong invoke key(?: \((\d+) more not shown\))?")


def dropped_calls(stderr):
    """(calls the lines account for, number of lines); fails on any other line, and on a later
    line without a count."""
    counted = 0
    lines = stderr.splitlines()
    for index, line in enumerate(lines):
        match = LINE.fullmatch(line)
        if match is None:
            raise AssertionError(f"unexpected line on standard error: {line!r}")
        if index > 0 and match.group(1) is None:
            raise AssertionError(f"a later line without a count: {line!r}")
        counted += 1 + int(match.group(1) or 0)
    return counted, len(lines)
