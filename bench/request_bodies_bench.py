"""The host's peak memory while a page sends large bodies to the ipc scheme: eight 64 MiB
bodies at once, sent as PUT (which the host never reads), as POST with a wrong invoke key, and
as calls the permission set refuses, each in a fresh test host.

Runs under a display (see bench/README.md). Prints each run's growth of the host's peak resident
memory, and per round the refusals' ratios to the PUT of the same host in the same round; with
--candidate, a changed test host runs in the same rounds.
"""

import argparse
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from test_request_bodies import REFUSALS, send  # noqa: E402


def peak_growth_mib(host, case):
    answers, status, stderr, grown = send(host, case)
    if status != 0 or answers != [case[-1]] * case[6]:
        raise SystemExit(f"{host} ({case[0]}): status {status}, {answers[:1]}, stderr {stderr!r}")
    return grown


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", required=True, help="the test host, e.g. "
                        "build/test/tests/e2e/capsule_test_host")
    parser.add_argument("--candidate", help="a changed build of the test host, as one more peer")
    parser.add_argument("--rounds", type=int, default=7)
    options = parser.parse_args()
    hosts = [("host", options.host)] + ([("candidate", options.candidate)]
                                         if options.candidate else [])
    grown = {(host, case[0]): [] for host, _ in hosts for case in REFUSALS}
    for round_number in range(options.rounds):
        # The order of the hosts and of the cases rotates by one each round.
        shift = round_number % len(hosts)
        for host, program in hosts[shift:] + hosts[:shift]:
            cases = REFUSALS[round_number % len(REFUSALS):] + REFUSALS[:round_number %
                                                                      len(REFUSALS)]
            for case in cases:
                mib = peak_growth_mib(program, case)
                grown[(host, case[0])].append(mib)
                print(f"round {round_number + 1} {host:9} {case[0]:9} +{mib:.0f} MiB", flush=True)

    print(f"\nGrowth of the host's peak resident memory over {options.rounds} rounds, MiB: "
          "median [lowest-highest]; x: the median of each round's ratio to the PUT of the same "
          "host [lowest-highest]")
    for host, _ in hosts:
        put = grown[(host, "put")]
        for case in REFUSALS:
            values = grown[(host, case[0])]
            ratios = [value / base for value, base in zip(values, put)]
            print(f"{host:9} {case[0]:9} {statistics.median(values):6.0f} "
                  f"[{min(values):.0f}-{max(values):.0f}]  x {statistics.median(ratios):.2f} "
                  f"[{min(ratios):.2f}-{max(ratios):.2f}]")


if __name__ == "__main__":
    main()
