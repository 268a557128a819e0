"""Bridge round trips from the page: the program's bridge against a bare GTK + WebKit program.

Runs under a display (see bench/README.md): both programs load the same bench page from a
loopback server on the service's test address, one after the other, round after round, and
the page measures sequential latency and throughput with many calls in flight over one
transport. Prints the medians over the rounds and their ratios to the bare program.
"""

import argparse
import json
import os
import statistics
import sys

from Xlib import display as xdisplay

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from harness.app import App  # noqa: E402
from harness.processes import processor_seconds  # noqa: E402
from harness.service import SERVICE_URL, Response, Service, page  # noqa: E402

TRANSPORTS = ("scheme", "message")
BRIDGE_COMMANDS = ("channel", "refused")
FIGURES = ("p50", "p99", "throughput", "cpu")

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "bridge_round_trip.js"),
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
            "</script><script src='/bench.js'></script>")
    return Response(page("", head=head), headers=headers)


def cost_ratio(figure, run, bare):
    # Throughput is a rate: its cost is the inverse.
    return bare[figure] / run[figure] if figure == "throughput" else run[figure] / bare[figure]


def run_once(service, program, args, config, transport):
    service.routes["/"] = bench_page(config, transport)
    with App(program=program, args=args) as app:
        window = app.wait_window(title=None)
        service.report("measuring", timeout=600)
        start = processor_seconds(app.process.pid)
        figures = service.report("figures", timeout=600)
        # A helper process that ended meanwhile takes its time along; the engine starts
        # and ends some on its own.
        spent = sum(seconds - start.get(pid, 0)
                    for pid, seconds in processor_seconds(app.process.pid).items())
        window.close()
        status, stderr = app.wait()
    if status != 0 or figures["wrongAnswers"] or not figures["crossOriginIsolated"]:
        raise SystemExit(f"{program} ({transport}): status {status}, {figures}, stderr {stderr!r}")
    calls = len(figures["commands"]) * (config["sequential"] + config["throughput"])
    for command in figures["commands"].values():
        command["cpu"] = spent / calls * 1e6
    return figures["commands"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--app", required=True, help="the program (built with the test preset)")
    parser.add_argument("--bare", required=True, help="the bare_bridge program, e.g. build/test/bench/bare_bridge")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--warmup", type=int, default=1000)
    parser.add_argument("--sequential", type=int, default=3000)
    parser.add_argument("--throughput", type=int, default=10000)
    parser.add_argument("--in-flight", type=int, default=64)
    parser.add_argument("--json", help="also write every figure to this file")
    options = parser.parse_args()
    config = {"warmup": options.warmup, "sequential": options.sequential,
              "throughput": options.throughput, "inFlight": options.in_flight}

    # Held for the whole bench: the X server restarts whenever its last client leaves, and
    # drops a program that connects meanwhile.
    x_connection = xdisplay.Display()
    runs = {transport: {"bare": [], **{name: [] for name in BRIDGE_COMMANDS}}
            for transport in TRANSPORTS}
    with Service({"/bench.js": Response(SCRIPT, "text/javascript",
                                        headers={"Cross-Origin-Resource-Policy": "same-origin"})}
                 ) as service:
        for round_number in range(options.rounds):
            for transport in TRANSPORTS:
                programs = [("bare", options.bare, [SERVICE_URL]), ("bridge", options.app, [])]
                if round_number % 2:
                    programs.reverse()
                # Odd rounds also measure the bridge's commands in the other order.
                round_config = {**config, "reverse": bool(round_number % 2)}
                for host, program, args in programs:
                    commands = run_once(service, program, args, round_config, transport)
                    for name, figures in commands.items():
                        runs[transport][name].append(figures)
                    print(f"round {round_number + 1} {transport:7} {host:6} " + "  ".join(
                        f"{name}: p50 {f['p50']:.3f} ms p99 {f['p99']:.3f} ms "
                        f"{f['throughput']:.0f}/s {f['cpu']:.0f} us cpu"
                        for name, f in commands.items()), flush=True)

    x_connection.close()

    # Ratios pair the runs of one round, so that the machine's drifting load cancels out.
    medians = {transport: {name: {figure: statistics.median(run[figure] for run in entries)
                                  for figure in FIGURES}
                           for name, entries in by_command.items()}
               for transport, by_command in runs.items()}
    ratios = {transport: {name: {figure: statistics.median(cost_ratio(figure, run, bare)
                                                           for run, bare in zip(entries,
                                                                                by_command["bare"]))
                                 for figure in FIGURES}
                          for name, entries in by_command.items()}
              for transport, by_command in runs.items()}
    print(f"\nMedians of {options.rounds} rounds. cpu: processor time of all the program's "
          "processes per measured call.\nx: the bridge's cost over the bare program's, the median "
          "of each round's ratio (time for latency and cpu, inverse rate for throughput)")
    print(f"{'transport':9} {'calls':8} {'p50 ms':>8} {'p99 ms':>8} {'calls/s':>8} {'cpu us':>7} "
          f"{'p50 x':>6} {'p99 x':>6} {'tput x':>6} {'cpu x':>6}")
    for transport in TRANSPORTS:
        for name in ("bare",) + BRIDGE_COMMANDS:
            m = medians[transport][name]
            r = ratios[transport][name]
            print(f"{transport:9} {name:8} {m['p50']:8.3f} {m['p99']:8.3f} {m['throughput']:8.0f} "
                  f"{m['cpu']:7.0f} " + " ".join(f"{r[figure]:6.2f}" for figure in FIGURES))
    if options.json:
        with open(options.json, "w") as out:
            json.dump({"config": config, "rounds": runs, "medians": medians, "ratios": ratios}, out,
                      indent=1)


if __name__ == "__main__":
    main()
