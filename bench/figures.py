"""What the benches report of a set of per-round figures."""

import statistics


def spread(values):
    """The median of `values`, with the lowest and the highest."""
    values = sorted(values)
    return statistics.median(values), values[0], values[-1]
