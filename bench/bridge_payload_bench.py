"""Bridge payload sweep: MB/s of the program's bridge against a bare GTK + WebKit program, from
1 KiB to 16 MiB, on both transports.

Runs under a display (see bench/README.md), like the round-trip bench. The program is the test
host's "load" scenario (the real start-up with the echo command plugin:load|probe granted to
the bench page); the bare program is bare_bridge --sweep. Each round runs both, in alternating
order, on each transport. Per case and size the page times sequential calls and takes the
median; MB/s is the payload's size over that median. The table gives the medians over the
rounds and, per size, the median of each round's ratio bridge / bare of MB/s with its lowest
and highest round. --candidate adds a changed build of the test host to every round, with its
per-round ratios to the bare program and to the unchanged host.
"""

import argparse
import json
import os
import statistics
import sys

from Xlib import display as xdisplay

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from harness.app import App  # noqa: E402
from harness.service import SERVICE_URL, Response, Service, page  # noqa: E402

TRANSPORTS = ("scheme", "message")
KIB = 1024
MIB = 1024 * KIB
INVOKE_SIZES = [KIB, 16 * KIB, 256 * KIB, MIB, 4 * MIB, 16 * MIB]
# Across the message transport's rule: a reply over 10240 bytes goes through JSON.parse.
REPLY_SIZES = [KIB, 8 * KIB, 10240, 10241, 16 * KIB, 64 * KIB, MIB, 4 * MIB]
CASES = {"invoke-raw": INVOKE_SIZES, "invoke-json": INVOKE_SIZES, "reply-json": REPLY_SIZES}

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "bridge_payload_sweep.js"),
          "rb") as script_file:
    SCRIPT = script_file.read()


def bench_page(config, transport):
    headers = {
        # Cross-origin isolation gives the page's clock 20 us steps instead of 1 ms.
        "Cross-Origin-Opener-Policy": "same-origin",
        "Cross-Origin-Embedder-Policy": "require-corp",
    }
    if transport == "message":
        # Leaves out ipc:, so the program's bridge falls back to the message transport.
        headers["Content-Security-Policy"] = "connect-src 'self'"
    head = (f"<script>window.benchConfig = {json.dumps({**config, 'transport': transport})};"
            "</script><script src='/sweep.js'></script>")
    return Response(page("", head=head), headers=headers)


def run_once(service, program, args, config, transport):
    service.routes["/"] = bench_page(config, transport)
    with App(program=program, args=args) as app:
        window = app.wait_window(title=None)
        figures = service.report("figures", timeout=1800)
        window.close()
        status, stderr = app.wait()
    if status != 0 or figures["wrongAnswers"] or not figures["crossOriginIsolated"]:
        raise SystemExit(f"{program} ({transport}): status {status}, wrong answers "
                         f"{figures['wrongAnswers']}, stderr {stderr!r}")
    return {kind: {int(size): int(size) / (entry["median_ms"] / 1000) / MIB
                   for size, entry in sizes.items()}
            for kind, sizes in figures["cases"].items()}


def size_label(size):
    if size & (size - 1):
        return f"{size} B"
    if size % MIB == 0:
        return f"{size // MIB} MiB"
    if size % KIB == 0:
        return f"{size // KIB} KiB"
    return f"{size} B"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", required=True,
                        help="the test host (capsule_test_host) of a test-preset build")
    parser.add_argument("--bare", required=True, help="the bare_bridge program")
    parser.add_argument("--candidate", help="a changed build of the test host, as one more peer")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--budget", type=int, default=48 * MIB,
                        help="bytes sent per case and size, which sets the number of calls")
    parser.add_argument("--min-calls", type=int, default=5)
    parser.add_argument("--max-calls", type=int, default=200)
    parser.add_argument("--case", action="append", choices=list(CASES),
                        help="only this case (repeatable); all by default")
    parser.add_argument("--transport", action="append", choices=TRANSPORTS,
                        help="only this transport (repeatable); both by default")
    parser.add_argument("--json", help="also write every figure to this file")
    options = parser.parse_args()
    cases = {kind: CASES[kind] for kind in options.case or CASES}
    transports = options.transport or TRANSPORTS
    config = {"cases": cases, "budget": options.budget, "minCalls": options.min_calls,
              "maxCalls": options.max_calls, "warmup": 200}

    # Held for the whole bench: the X server restarts whenever its last client leaves.
    x_connection = xdisplay.Display()
    names = ["bare", "bridge"] + (["candidate"] if options.candidate else [])
    runs = {transport: {name: [] for name in names} for transport in transports}
    with Service({"/sweep.js": Response(SCRIPT, "text/javascript",
                                        headers={"Cross-Origin-Resource-Policy": "same-origin"})}
                 ) as service:
        for round_number in range(options.rounds):
            for transport in transports:
                programs = [("bare", options.bare, [SERVICE_URL, "--sweep"]),
                            ("bridge", options.host, ["load"])]
                if options.candidate:
                    programs.append(("candidate", os.path.abspath(options.candidate), ["load"]))
                shift = round_number % len(programs)
                programs = programs[shift:] + programs[:shift]
                for name, program, args in programs:
                    rates = run_once(service, program, args, config, transport)
                    runs[transport][name].append(rates)
                    print(f"round {round_number + 1} {transport:7} {name:6} " + "  ".join(
                        f"{kind}: " + " ".join(f"{rate:.0f}" for rate in by_size.values())
                        for kind, by_size in rates.items()) + " MB/s", flush=True)
    x_connection.close()

    print(f"\nMiB/s, medians of {options.rounds} rounds; x: the median of each round's ratio of"
          " MB/s, [lowest-highest round]; goal bridge / bare >= 0.90")
    pairs = [("bridge", "bare")] + ([("candidate", "bare"), ("candidate", "bridge")]
                                    if options.candidate else [])
    summary = {}
    for transport in transports:
        for kind, sizes in cases.items():
            print(f"\n{transport} {kind}")
            print(f"  {'size':>9}" + "".join(f" {name:>9}" for name in names) +
                  "".join(f" {a + ' / ' + b:>27}" for a, b in pairs))
            for size in sizes:
                entry = {name: statistics.median(run[kind][size] for run in runs[transport][name])
                         for name in names}
                line = f"  {size_label(size):>9}" + "".join(f" {entry[n]:9.1f}" for n in names)
                for a, b in pairs:
                    ratios = sorted(x[kind][size] / y[kind][size]
                                    for x, y in zip(runs[transport][a], runs[transport][b]))
                    entry[f"{a}/{b}"] = {"x": statistics.median(ratios), "low": ratios[0],
                                         "high": ratios[-1]}
                    line += (f" {statistics.median(ratios):10.2f} [{ratios[0]:.2f}-"
                             f"{ratios[-1]:.2f}]")
                summary.setdefault(transport, {}).setdefault(kind, {})[size] = entry
                print(line)
    if options.json:
        with open(options.json, "w") as out:
            json.dump({"config": config, "rounds": runs, "summary": summary}, out, indent=1)


if __name__ == "__main__":
    main()
