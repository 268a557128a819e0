"""Bridge round trips from the page: the program's bridge against a bare GTK + WebKit program.

Runs under a display (see bench/README.md): both programs load the same bench page from a
loopback server on the service's test address, one after the other, round after round, and
the page measures sequential latency and throughput with many calls in flight over one
transport. Prints the medians over the rounds and their ratios to the bare program; with
--candidate, a changed build of the program runs in the same rounds as a third peer.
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
from figures import spread  # noqa: E402

TRANSPORTS = ("scheme", "message")
BRIDGE_COMMANDS = ("channel", "refused")
FIGURES = ("p50", "p99", "mean", "throughput", "cpu")
LABELS = {"throughput": "tput"}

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
    parser.add_argument("--candidate", help="a changed build of the program, as one more peer")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--warmup", type=int, default=1000)
    parser.add_argument("--sequential", type=int, default=3000)
    parser.add_argument("--throughput", type=int, default=10000)
    parser.add_argument("--in-flight", type=int, default=64)
    parser.add_argument("--transports", default=",".join(TRANSPORTS),
                        help="which transports, comma-separated")
    parser.add_argument("--commands", default=",".join(BRIDGE_COMMANDS),
                        help="which of the program's commands, comma-separated")
    parser.add_argument("--runs", type=int, default=1,
                        help="runs of each program per round, each a fresh start; a round's "
                             "figure is the median of its runs")
    parser.add_argument("--json", help="also write every figure to this file")
    options = parser.parse_args()
    transports = options.transports.split(",")
    commands = options.commands.split(",")
    config = {"warmup": options.warmup, "sequential": options.sequential,
              "throughput": options.throughput, "inFlight": options.in_flight,
              "commands": commands}
    figures = [f for f in FIGURES if f != "throughput" or options.throughput]
    hosts = [("bare", options.bare, [SERVICE_URL]), ("bridge", options.app, [])]
    if options.candidate:
        hosts.append(("candidate", options.candidate, []))
    # Each run's commands by transport and host: {"bare": ...} or {"channel": ..., "refused": ...}.
    rows = [(host, name) for host, _, _ in hosts
            for name in (("bare",) if host == "bare" else commands)]

    # Held for the whole bench: the X server restarts whenever its last client leaves, and
    # drops a program that connects meanwhile.
    x_connection = xdisplay.Display()
    runs = {transport: {row: [] for row in rows} for transport in transports}
    with Service({"/bench.js": Response(SCRIPT, "text/javascript",
                                        headers={"Cross-Origin-Resource-Policy": "same-origin"})}
                 ) as service:
        for round_number in range(options.rounds):
            for transport in transports:
                # The order rotates by one each round.
                shift = round_number % len(hosts)
                programs = hosts[shift:] + hosts[:shift]
                # Odd rounds also measure the bridge's commands in the other order.
                round_config = {**config, "reverse": bool(round_number % 2)}
                this_round = {row: [] for row in rows}
                for run in range(options.runs):
                    for host, program, args in programs:
                        measured = run_once(service, program, args, round_config, transport)
                        for name, f in measured.items():
                            this_round[(host, name)].append(f)
                        print(f"round {round_number + 1}.{run + 1} {transport:7} {host:9} " +
                              "  ".join(f"{name}: p50 {f['p50']:.3f} ms p99 {f['p99']:.3f} ms "
                                        f"mean {f['mean']:.3f} ms "
                                        f"{f['throughput'] or 0:.0f}/s {f['cpu']:.0f} us cpu"
                                        for name, f in measured.items()), flush=True)
                for row, measured in this_round.items():
                    runs[transport][row].append({figure: statistics.median(
                        f[figure] for f in measured) for figure in figures})

    x_connection.close()

    # Ratios pair the runs of one round, so that the machine's drifting load cancels out.
    def ratios(transport, row, base):
        return {figure: spread([cost_ratio(figure, run, against) for run, against
                                in zip(runs[transport][row], runs[transport][base])])
                for figure in figures}

    medians = {transport: {f"{host} {name}": {figure: statistics.median(
        run[figure] for run in runs[transport][(host, name)]) for figure in figures}
        for host, name in rows} for transport in transports}
    to_bare = {transport: {f"{host} {name}": ratios(transport, (host, name), ("bare", "bare"))
                           for host, name in rows} for transport in transports}
    print(f"\nMedians of {options.rounds} rounds. cpu: processor time of all the program's "
          "processes per measured call.\nx: the cost over the bare program's, the median "
          "of each round's ratio [lowest-highest] (time for latency and cpu, inverse rate for "
          "throughput)")
    print(f"{'transport':9} {'calls':17} {'p50 ms':>7} {'calls/s':>7} {'cpu us':>6} " +
          " ".join(f"{LABELS.get(figure, figure) + ' x':>16}" for figure in figures))

    def cells(r):
        return " ".join(f"{m:.2f} [{lo:.2f}-{hi:.2f}]" for m, lo, hi in
                        (r[figure] for figure in figures))

    for transport in transports:
        for host, name in rows:
            label = f"{host} {name}"
            m = medians[transport][label]
            print(f"{transport:9} {label:17} {m['p50']:7.3f} {m.get('throughput', 0):7.0f} "
                  f"{m['cpu']:6.0f} " + cells(to_bare[transport][label]))
    to_app = {}
    if options.candidate:
        print("\ncandidate / bridge, the same per-round ratios:")
        for transport in transports:
            to_app[transport] = {}
            for name in commands:
                r = ratios(transport, ("candidate", name), ("bridge", name))
                to_app[transport][name] = r
                print(f"{transport:9} {name:17} " + cells(r))
    if options.json:
        with open(options.json, "w") as out:
            json.dump({"config": config,
                       "rounds": {t: {f"{h} {n}": v for (h, n), v in by_row.items()}
                                  for t, by_row in runs.items()},
                       "medians": medians, "ratios_to_bare": to_bare,
                       "candidate_to_bridge": to_app}, out, indent=1)


if __name__ == "__main__":
    main()
