#!/usr/bin/python3
"""Covered-window benchmark: the processor time a window's process tree uses on a page with a
spinner while the window is in sight, and while another window covers it whole.

The programs (the application, the bare GTK + WebKit program and, where installed, `chromium
--app`) show the same page from a loopback server, one after the other under one Xvfb with a
window manager, each with a fresh home. Each run waits for the page's load event and lets the
first frames settle, then measures two phases, in an order that alternates between rounds:
  - visible: the window in sight;
  - covered: a window of another program over the whole screen.
After each change of state it waits a second, then reads the run time of every thread of the
tree (/proc/<pid>/task/<tid>/schedstat, in nanoseconds) at the start and at the end of the
phase. The table gives each program's medians in ms of processor time per second and the
median of each round's covered / visible ratio, with the lowest and highest round, and the
threads that used the most.

Usage: bench/covered_window_bench.py BUILD_DIR [--rounds N] [--seconds S] [--no-chromium]
                                     [--candidate PROGRAM] [--json FILE]
BUILD_DIR is a build of the test preset (its SERVICE_URL is the loopback server used here).
--candidate adds another build of the program (of the same preset) as one more peer.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import Xatom, display as xdisplay, error as xerror

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from harness.app import WindowManager  # noqa: E402
from harness.processes import (run_time_by_thread, thread_run_times,  # noqa: E402
                               tree as process_tree)
from harness.service import Response, Service  # noqa: E402
from startup_bench import (add_peer_arguments, detached_members, end_tree,  # noqa: E402
                           peer_programs, run_under_xvfb, worth_showing)
from figures import spread  # noqa: E402

UNDER_XVFB = "CAPSULE_COVERED_BENCH_UNDER_XVFB"
SETTLE = 1.0  # seconds after the load event and after each change of state
TIMEOUT = 30.0

# A spinner of the kind a page shows while it waits: a CSS animation that runs for ever.
PAGE = """<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>云舟纪事</title>
<style>
body { margin: 0; display: grid; place-items: center; height: 100vh; background: #f6f4ef; }
.spinner { width: 48px; height: 48px; border: 6px solid #d9d4c7; border-top-color: #1d3557;
           border-radius: 50%; animation: spin 1s linear infinite; }
@keyframes spin { to { transform: rotate(360deg); } }
</style>
<script>
addEventListener('load', () => fetch('/report', {method: 'POST',
    headers: {'Content-Type': 'application/json'}, body: JSON.stringify({kind: 'load', data: 1})}));
</script>
</head><body><div class="spinner"></div><p>正在打开时间胶囊…</p></body></html>
"""

ROUTES = {"/": Response(PAGE, "text/html; charset=utf-8")}

STATES = ("visible", "covered")


class Cover:
    """A window of another program over the whole screen, as the X server stacks it."""

    def __init__(self, display):
        screen = display.screen()
        self.display = display
        self.window = screen.root.create_window(
            0, 0, screen.width_in_pixels, screen.height_in_pixels, 0, screen.root_depth,
            override_redirect=True, background_pixel=screen.black_pixel)

    def show(self, shown):
        if shown:
            self.window.map()
        else:
            self.window.unmap()
        self.display.sync()


def managed_window(display, pid, timeout):
    """The id of the window manager's client window whose _NET_WM_PID is `pid`, once there."""
    root = display.screen().root
    clients_atom = display.intern_atom("_NET_CLIENT_LIST")
    pid_atom = display.intern_atom("_NET_WM_PID")
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        clients = root.get_full_property(clients_atom, Xatom.WINDOW)
        for window_id in clients.value if clients else []:
            try:
                owner = display.create_resource_object("window", window_id).get_full_property(
                    pid_atom, Xatom.CARDINAL)
            except xerror.BadWindow:
                continue  # gone while we looked
            if owner and owner.value[0] == pid:
                return window_id
        time.sleep(0.05)
    return None


def phase(pids_of, seconds):
    """Processor seconds a second of the tree over `seconds`, in all and by thread name."""
    before = thread_run_times(pids_of())
    start = time.monotonic()
    time.sleep(seconds)
    after = thread_run_times(pids_of())
    by_thread = run_time_by_thread(before, after, time.monotonic() - start)
    return sum(by_thread.values()), by_thread


def run_once(name, make_command, service, control, cover, order, seconds):
    with tempfile.TemporaryDirectory(prefix="covered-bench-") as home:
        env = dict(os.environ)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.update({"HOME": home, "XDG_DATA_HOME": os.path.join(home, "data"),
                    "XDG_CACHE_HOME": os.path.join(home, "cache"),
                    "XDG_CONFIG_HOME": os.path.join(home, "config")})
        process = subprocess.Popen(make_command(home), env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        members, window_id = [process.pid], None
        result = {}
        try:
            try:
                service.timed_report("load", TIMEOUT)
            except AssertionError as missing:
                raise RuntimeError(f"{name}: {missing}")
            window_id = managed_window(control, process.pid, TIMEOUT)
            if window_id is None:
                raise RuntimeError(f"{name}: no window within {TIMEOUT:.0f} s")
            time.sleep(SETTLE)

            def pids():
                tree = process_tree(process.pid)
                return tree + detached_members(home, tree)

            for state in order:
                cover.show(state == "covered")
                time.sleep(SETTLE)
                result[state], result[state + "_threads"] = phase(pids, seconds)
            cover.show(False)
            members = pids()
        finally:
            end_tree(process, members, control, window_id)
        stderr = process.stderr.read().decode(errors="replace").strip()
        process.stderr.close()
        result["stderr"] = stderr
        return result


def print_table(results, rounds, seconds, top=6):
    print(f"\nmedians of {rounds} rounds of {seconds:g} s a phase, processor time of the whole"
          " tree in ms per s; 'covered / visible' is the median of each round's own ratio, with"
          " the lowest and highest round\n")
    print(f"{'':10} {'visible':>9} {'covered':>9}   covered / visible")
    summary = {}
    for name, runs in results.items():
        visible = statistics.median(run["visible"] for run in runs) * 1000
        covered = statistics.median(run["covered"] for run in runs) * 1000
        middle, low, high = spread([run["covered"] / run["visible"] for run in runs])
        summary[name] = {"visible_ms_per_s": visible, "covered_ms_per_s": covered,
                         "ratio": {"median": middle, "low": low, "high": high}}
        print(f"{name:10} {visible:9.1f} {covered:9.1f}   {middle:.4f} [{low:.4f}-{high:.4f}]")
    for name, runs in results.items():
        threads = {thread for run in runs for state in STATES for thread in run[state + "_threads"]}
        rows = sorted(((statistics.median(run["visible_threads"].get(t, 0) for run in runs),
                        statistics.median(run["covered_threads"].get(t, 0) for run in runs), t)
                       for t in threads), reverse=True)[:top]
        print(f"\n{name}: the threads that used the most, ms per s (visible, covered)")
        for visible, covered, thread in rows:
            print(f"  {thread:44} {visible * 1000:8.1f} {covered * 1000:8.2f}")
    return summary


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    add_peer_arguments(parser)
    parser.add_argument("--rounds", type=int, default=5, help="measured rounds (at least 3)")
    parser.add_argument("--seconds", type=float, default=10.0, help="length of each phase")
    args = parser.parse_args()
    if args.rounds < 3:
        parser.error("--rounds must be at least 3")

    run_under_xvfb(UNDER_XVFB)
    programs = peer_programs(args)

    names = list(programs)
    results = {name: [] for name in names}
    with WindowManager(), Service(ROUTES) as service:
        control = xdisplay.Display()
        cover = Cover(control)
        for index in range(args.rounds):
            shift = index % len(names)
            order = STATES if index % 2 == 0 else STATES[::-1]
            for name in names[shift:] + names[:shift]:
                run = run_once(name, programs[name], service, control, cover, order,
                               args.seconds)
                shown = worth_showing(run["stderr"])
                if shown:
                    print(f"{name} wrote to stderr:\n{shown}", file=sys.stderr)
                results[name].append(run)
                print(f"round {index + 1} {name:8}: visible {run['visible'] * 1000:7.1f} ms/s"
                      f"  covered {run['covered'] * 1000:7.2f} ms/s", flush=True)
    summary = print_table(results, args.rounds, args.seconds)
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"runs": results, "medians": summary}, f, indent=2)


if __name__ == "__main__":
    main()
