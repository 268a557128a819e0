"""Processor time while the error page waits for its next try: the program against a build of
it from before (--baseline), side by side in alternating rounds.

Runs under a display, in a network of its own (see bench/README.md): a loopback listener on the
service's test address resets every connection, so each try fails at once and the error page
comes back with a longer wait (2, 4, 8 s). Between the third try and the fourth nothing loads
for 8 s; the bench sums the processor time of every thread of the program's whole process tree
(the scheduler's nanoseconds) over the middle 6 s of that wait and prints it per second of
waiting, for each program, with the per-round ratio to the baseline.
"""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from harness.app import App  # noqa: E402
from harness.processes import run_time_by_thread, thread_run_times, tree  # noqa: E402
from harness.raw_services import ResettingService, tries  # noqa: E402
from figures import spread  # noqa: E402

# The third try fails at about 2 + 4 s; the fourth comes 8 s after it.
QUIET_AFTER_TRY = 3
MEASURED = 6
SETTLE = 1


def run_once(program):
    """Processor milliseconds a second of the program's tree while its error page waits, in all
    and by process and thread name."""
    with ResettingService() as service, App(program=program, env={"LANG": "C"}) as app:
        window = app.wait_window()
        deadline = time.monotonic() + 60
        while len(tries(service.times)) < QUIET_AFTER_TRY:
            if time.monotonic() > deadline:
                raise SystemExit(f"{program}: only {len(tries(service.times))} tries in 60 s")
            time.sleep(0.05)
        time.sleep(SETTLE)
        start = thread_run_times(tree(app.process.pid))
        time.sleep(MEASURED)
        end = thread_run_times(tree(app.process.pid))
        if len(tries(service.times)) != QUIET_AFTER_TRY:
            raise SystemExit(f"{program}: a try came while measuring")
        window.close()
        status, stderr = app.wait()
    if status != 0:
        raise SystemExit(f"{program}: status {status}, stderr {stderr!r}")
    by_thread = {thread: seconds * 1000
                 for thread, seconds in run_time_by_thread(start, end, MEASURED).items()}
    return sum(by_thread.values()), by_thread


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", required=True, help="the program (built with the test preset)")
    parser.add_argument("--baseline", required=True, help="the same program from before")
    parser.add_argument("--rounds", type=int, default=7)
    args = parser.parse_args()
    programs = {"app": args.app, "baseline": args.baseline}
    runs = {program: [] for program in programs}
    threads = {program: [] for program in programs}
    ratios = []
    for round_number in range(args.rounds + 1):
        # Alternating order; the first round warms the machine's caches up and is not counted.
        order = list(programs) if round_number % 2 == 0 else list(reversed(programs))
        figures = {program: run_once(programs[program]) for program in order}
        if round_number == 0:
            continue
        for program, (total, by_thread) in figures.items():
            runs[program].append(total)
            threads[program].append(by_thread)
        ratios.append(figures["app"][0] / figures["baseline"][0])
        print(f"round {round_number}: " +
              ", ".join(f"{program} {total:.2f} ms/s" for program, (total, _) in figures.items()),
              flush=True)
    for program, values in runs.items():
        median, low, high = spread(values)
        print(f"{program}: {median:.2f} ms/s of waiting [{low:.2f}-{high:.2f}]")
        named = {key for by_thread in threads[program] for key in by_thread}
        medians = {key: statistics.median(by_thread.get(key, 0) for by_thread in threads[program])
                   for key in named}
        for key, value in sorted(medians.items(), key=lambda item: -item[1])[:6]:
            print(f"  {key}: {value:.2f} ms/s")
    median, low, high = spread(ratios)
    print(f"app / baseline: {median:.3f} [{low:.3f}-{high:.3f}] over {len(ratios)} rounds")


if __name__ == "__main__":
    main()
