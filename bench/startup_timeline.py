#!/usr/bin/python3
"""Start-up timeline: where the time between exec and the page goes, for the application and
the bare GTK + WebKit program side by side (and a candidate: a changed build, or the program
with settings of its own).

Each run preloads bench/baselines/startup_marks.c (built as
build/test/bench/libstartup_marks.so) into the program and, through the inherited environment,
into the engine's network and web processes, its sandbox's bubblewrap and D-Bus proxy included;
it marks the toolkit, engine and C library calls of the start on the wall clock. Beside them:
when the server received the page's request, the page's own navigation timing and when the
window was mapped. Each round runs the programs in an order rotated by one; the table gives the
median of each mark over the rounds, in ms from just before exec, and the spread
(lowest-highest) of the rounds.

Usage: bench/startup_timeline.py BUILD_DIR [--rounds N] [--env NAME=VALUE]...
           [--candidate PROGRAM] [--candidate-env NAME=VALUE]... [--json FILE]
Run it like the start-up bench, in a private network namespace (see bench/README.md).
"""

import argparse
import fnmatch
import json
import os
import shutil
import statistics
import sys
import tempfile
import time

from Xlib import display as xdisplay

BENCH = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, BENCH)

import startup_bench  # noqa: E402
from startup_bench import URL, ROUTES, MapWatcher, Service, TimedRequests, run_once  # noqa: E402

UNDER_XVFB = "CAPSULE_STARTUP_TIMELINE_UNDER_XVFB"

# (label, process, mark pattern[, n]): the first (or n-th, from 0) mark that matches in that
# process, in start order.
MAIN = "main"
NETWORK = "WebKitNetworkProcess"
WEB = "WebKitWebProcess"
PROXY = "xdg-dbus-proxy"
MARKS = [
    ("libraries loaded, relocated", MAIN, "libraries-loaded"),
    ("main", MAIN, "main"),
    ("context thread started", MAIN, "thread-named gen-app-context"),
    ("context thread joined", MAIN, "thread-joined *", 0),
    ("gtk_init_check", MAIN, "gtk_init_check"),
    ("X connection", MAIN, "connect-display"),
    ("gtk_init_check done", MAIN, "gtk_init_check-done"),
    ("loop runs (gtk_main)", MAIN, "gtk_main"),
    ("window made (gtk_window_new)", MAIN, "gtk_window_new"),
    ("window made, done", MAIN, "gtk_window_new-done"),
    ("a later join that waited (font warm-up)", MAIN, "thread-joined *", 1),
    ("window shown (gtk_widget_show_all)", MAIN, "gtk_widget_show_all"),
    ("window presented", MAIN, "gtk_window_present_with_time"),
    ("web context made", MAIN, "webkit_web_context_new_with_website_data_manager"),
    ("web context made, done", MAIN, "webkit_web_context_new_with_website_data_manager-done"),
    ("network process spawned", MAIN, "spawn *WebKitNetworkProcess"),
    ("web view made", MAIN, "web-view-new"),
    ("web view made, done", MAIN, "web-view-new-done"),
    ("load started (load_uri)", MAIN, "webkit_web_view_load_uri"),
    ("sandbox's D-Bus proxy spawned", MAIN, "spawn */bwrap */xdg-dbus-proxy"),
    ("D-Bus proxy: main", PROXY, "main"),
    ("web process spawned", MAIN, "spawn *WebKitWebProcess"),
    ("GL: software rasterizer's threads", MAIN, "thread-named llvmpipe-0"),
    ("load_uri done", MAIN, "webkit_web_view_load_uri-done"),
    ("network process: libraries loaded", NETWORK, "libraries-loaded"),
    ("network process: connect to service", NETWORK, "connect-service *"),
    ("web process: libraries loaded", WEB, "libraries-loaded"),
    ("web process: X connection", WEB, "connect-display"),
    ("web process: GL's rasterizer threads", WEB, "thread-named llvmpipe-0"),
    ("network process: request sent", NETWORK, "service-request-sent *"),
]
PAGE = [
    ("page: time origin (navigation start)", "time_origin"),
    ("page: fetch start", "fetch_start"),
    ("page: request start", "request_start"),
    ("page: response start", "response_start"),
    ("page: response end", "response_end"),
    ("page: DOMContentLoaded", "dom_content_loaded"),
    ("page: load event", "load"),
]


def read_marks(path, main_pid):
    """{(process, pattern, n): time} from the marks file; the main process is MAIN."""
    seen = {}
    with open(path) as marks:
        for line in marks:
            stamp, pid, _, process, mark = line.rstrip("\n").split(" ", 4)
            process = MAIN if int(pid) == main_pid else process
            for wanted_process, wanted in {(entry[1], entry[2]) for entry in MARKS}:
                if wanted_process == process and fnmatch.fnmatchcase(mark.rstrip(), wanted):
                    seen.setdefault((process, wanted), []).append(float(stamp))
    return {(process, wanted, n): stamp for (process, wanted), stamps in seen.items()
            for n, stamp in enumerate(stamps)}


def timeline(run, marks):
    started = run["started"]
    row = {}
    for label, process, wanted, *nth in MARKS:
        stamp = marks.get((process, wanted, nth[0] if nth else 0))
        # What comes after the page's load belongs to the run's end, not to its start.
        late = stamp is not None and stamp * 1000 > run["page"]["load"]
        row[label] = (stamp - started) * 1000 if stamp is not None and not late else None
    if row["context thread started"] is None:
        row["context thread joined"] = None  # the join that waited was another thread's
    row["server: page request received"] = run["request_ms"]
    for label, key in PAGE:
        value = run["page"].get(key)
        row[label] = value - started * 1000 if value else None
    row["window mapped (MapNotify)"] = run["mapped_ms"]
    return row


def sandbox_visible_marks(shim, path, home):
    """The preload and its marks file where the engine's sandboxes see them too: in the run's
    cache folder, which the web processes' sandbox binds, and which the D-Bus proxy's sees
    through /tmp, where the accessibility bus has its socket. The marks file there is a hard
    link to `path`, which outlives the home."""
    folder = os.path.join(home, "cache", "startup-marks")
    os.makedirs(folder)
    preload = os.path.join(folder, os.path.basename(shim))
    shutil.copyfile(shim, preload)
    open(path, "a").close()
    os.link(path, os.path.join(folder, "marks"))
    return {"LD_PRELOAD": preload, "STARTUP_MARKS": os.path.join(folder, "marks")}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build_dir", help="a build of the test preset, e.g. build/test")
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--env", action="append", default=[], metavar="NAME=VALUE",
                        help="an engine setting for every program, to try its effect")
    parser.add_argument("--candidate", help="a changed build of the program, as a third column")
    parser.add_argument("--candidate-env", action="append", default=[], metavar="NAME=VALUE",
                        help="an environment variable for the candidate alone; without "
                             "--candidate the candidate is the program itself")
    parser.add_argument("--json", help="also write every run's marks to this file")
    args = parser.parse_args()

    startup_bench.run_under_xvfb(UNDER_XVFB)

    build = os.path.abspath(args.build_dir)
    shim = os.path.join(build, "bench", "libstartup_marks.so")
    ours = os.path.join(build, "src", "keplow-capsule")
    bare = os.path.join(build, "bench", "bare_host")
    for needed in (shim, ours, bare):
        if not os.path.exists(needed):
            sys.exit(f"{needed} is missing: build the test preset first")
    programs = {"ours": lambda home: [ours], "bare": lambda home: [bare, URL]}
    if args.candidate or args.candidate_env:
        candidate = os.path.abspath(args.candidate) if args.candidate else ours
        programs["candidate"] = lambda home: [candidate]
    shared = startup_bench.settings(args.env)
    own = {"candidate": startup_bench.settings(args.candidate_env)}

    names = list(programs)
    rows = {name: [] for name in names}
    watcher = MapWatcher()
    control = xdisplay.Display()
    with Service(ROUTES) as service, tempfile.TemporaryDirectory() as scratch:
        service.requests = TimedRequests()
        for index in range(args.rounds + 1):  # the first round warms the caches
            shift = index % len(names)
            order = names[shift:] + names[:shift]
            for name in order:
                path = os.path.join(scratch, f"{name}-{index}.marks")
                run = run_once(name, programs[name], service, watcher, control,
                               lambda home: {**shared, **own.get(name, {}),
                                             **sandbox_visible_marks(shim, path, home)})
                # The main process is the one that exec'd first.
                with open(path) as marks:
                    main_pid = int(marks.readline().split(" ")[1])
                row = timeline(run, read_marks(path, main_pid))
                if index:
                    rows[name].append(row)
                print(f"{'warm-up' if not index else f'round {index}':9} {name}: request "
                      f"{run['request_ms']:6.1f} ms, load {run['load_ms']:6.1f} ms", flush=True)
                time.sleep(0.5)

    labels = list(rows["ours"][0])
    print(f"\nmedians of {args.rounds} rounds, ms from just before exec [lowest-highest]\n")
    print(f"{'':40}" + "".join(f" {name:>22}" for name in programs))
    medians = {}
    for label in labels:
        line = f"{label:40}"
        for name in programs:
            values = sorted(row[label] for row in rows[name] if row[label] is not None)
            if not values:
                line += f" {'-':>22}"
                continue
            medians.setdefault(label, {})[name] = statistics.median(values)
            line += f" {statistics.median(values):7.1f} [{values[0]:5.0f}-{values[-1]:5.0f}]"
        print(line)
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"rounds": rows, "medians": medians}, out, indent=1)


if __name__ == "__main__":
    main()
