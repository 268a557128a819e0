#!/usr/bin/python3
"""Start-up benchmark: the application against a bare GTK + WebKit program and a browser.

The programs (the application, the bare program and, where installed, `chromium --app`) show
the same page from a loopback server, one after the other under one Xvfb, each with a fresh
home. For every run it measures, from just before exec:
  - request: when the server received the page's request;
  - load: the page's load event (performance.timeOrigin + loadEventStart, on the wall clock the
    benchmark also reads), with the time the server received the page's report as a check;
  - mapped: the X11 MapNotify of the program's top-level window, as received on the root;
and 3 s after the load event, over the program's whole process tree:
  - the summed VmRSS (shared pages counted in every process) and Pss (shared pages divided
    among the processes that map them), the CPU time used so far and the number of processes.
Every round runs every program once, in an order rotated by one each round; the table gives
medians, and each program's per-round ratios to the bare program (median, lowest, highest).

Usage: bench/startup_bench.py BUILD_DIR [--rounds N] [--warmup N] [--no-chromium]
                              [--candidate PROGRAM] [--json FILE]
BUILD_DIR is a build of the test preset (its SERVICE_URL is the loopback server used here).
--candidate adds a changed build of the program (of the same preset) as one more peer, with
its per-round ratios to the unchanged program.
"""

import argparse
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from Xlib import X, Xatom, display as xdisplay, error as xerror, protocol

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from harness.processes import name as process_name, tree as process_tree  # noqa: E402
from harness.service import SERVICE_URL as URL, Response, Service  # noqa: E402
from figures import spread  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RUN_UNDER_XVFB = os.path.join(REPO, "tests", "e2e", "run_under_xvfb.sh")
UNDER_XVFB = "CAPSULE_STARTUP_BENCH_UNDER_XVFB"

SAMPLE_DELAY = 3.0  # seconds after the load event
TIMEOUT = 30.0
CHROMIUM = "/usr/bin/chromium"
# The engine's own switch for its web process sandbox.
UNSANDBOXED = {"WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS": "1"}

PAGE = """<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>云舟纪事</title>
<link rel="stylesheet" href="/app.css">
<script>
addEventListener('load', () => {
  const nav = performance.getEntriesByType('navigation')[0];
  const wall = ms => performance.timeOrigin + ms;
  fetch('/report', {method: 'POST', headers: {'Content-Type': 'application/json'},
    body: JSON.stringify({kind: 'load', data: {
      time_origin: performance.timeOrigin, fetch_start: wall(nav.fetchStart),
      request_start: wall(nav.requestStart), response_start: wall(nav.responseStart),
      response_end: wall(nav.responseEnd),
      dom_content_loaded: wall(nav.domContentLoadedEventStart), load: wall(nav.loadEventStart),
      now: Date.now()}})});
});
</script>
<script src="/app.js" defer></script>
</head><body>
<header><h1>云舟纪事</h1><p>AI 时间胶囊：写给未来的信</p></header>
<main id="capsules"></main>
</body></html>
"""

STYLE = """
body { margin: 0; font-family: sans-serif; background: #f6f4ef; color: #222; }
header { padding: 24px 32px; background: #1d3557; color: #fff; }
main { display: grid; grid-template-columns: repeat(auto-fill, minmax(260px, 1fr));
       gap: 16px; padding: 24px 32px; }
.capsule { background: #fff; border-radius: 12px; padding: 16px;
           box-shadow: 0 1px 4px rgba(0, 0, 0, .12); }
.capsule h2 { font-size: 18px; margin: 0 0 8px; }
.capsule p { line-height: 1.6; margin: 0; }
"""

# A little application script: builds the visible content, as a single-page front end does.
SCRIPT = """
(() => {
  const main = document.getElementById('capsules');
  const words = ['春天', '远方', '约定', '星河', '归途', '晨光', '旧信', '未来'];
  for (let i = 0; i < 48; i++) {
    const card = document.createElement('section');
    card.className = 'capsule';
    const title = document.createElement('h2');
    title.textContent = `${words[i % words.length]} · 第 ${i + 1} 封`;
    const text = document.createElement('p');
    text.textContent = '写给 ' + (2026 + (i % 10)) + ' 年的自己：' +
        words.slice(0, 1 + (i % words.length)).join('，') + '。';
    card.append(title, text);
    main.append(card);
  }
})();
"""

ROUTES = {
    "/": Response(PAGE, "text/html; charset=utf-8"),
    "/app.css": Response(STYLE, "text/css; charset=utf-8"),
    "/app.js": Response(SCRIPT, "text/javascript; charset=utf-8"),
}


class MapWatcher:
    """Records when each top-level window is mapped, with the pid that owns it."""

    def __init__(self):
        self.display = xdisplay.Display()
        self.pid_atom = self.display.intern_atom("_NET_WM_PID")
        self.display.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.display.sync()
        self.maps = []  # (time, pid, window id)
        self.lock = threading.Lock()
        threading.Thread(target=self._watch, daemon=True).start()

    def _watch(self):
        while True:
            event = self.display.next_event()
            if event.type != X.MapNotify or event.override:
                continue
            received = time.time()
            try:
                prop = event.window.get_full_property(self.pid_atom, Xatom.CARDINAL)
            except xerror.BadWindow:
                continue
            if prop:
                with self.lock:
                    self.maps.append((received, prop.value[0], event.window.id))

    def first_map(self, pid, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.lock:
                for received, owner, window in self.maps:
                    if owner == pid:
                        return received, window
            time.sleep(0.005)
        return None


class TimedRequests(list):
    """The service's request log, with the wall-clock time each request arrived."""

    def append(self, entry):
        super().append((time.time(), *entry))

    def first(self, path, since):
        for received, method, target, _ in list(self):
            if method == "GET" and target == path and received >= since:
                return received
        return None


def chromium_command(home):
    """`chromium --app` kept quiet and comparable: no first-run pages, no GPU process work,
    none of the background connections that the closed network here would refuse."""
    command = [CHROMIUM, f"--app={URL}", "--no-first-run", "--disable-gpu",
               f"--user-data-dir={os.path.join(home, 'chromium')}", "--window-size=1200,800",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--disable-quic"]
    if os.geteuid() == 0:
        command.append("--no-sandbox")  # chromium refuses to run as root with its sandbox
    return command


def detached_members(home, tree):
    """Processes a program started and detached from its tree (chromium's crash handlers),
    found by the run's fresh home in their command line."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in tree:
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                if home.encode() in cmdline.read():
                    found.append(int(entry))
        except OSError:
            continue
    return found


def _status_kib(path, field):
    with open(path) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def usage(pids):
    """(VmRSS KiB, Pss KiB, processor seconds, process names) summed over `pids`."""
    rss = pss = 0
    ticks = 0
    names = []
    for pid in pids:
        try:
            rss += _status_kib(f"/proc/{pid}/status", "VmRSS")
            pss += _status_kib(f"/proc/{pid}/smaps_rollup", "Pss")
            with open(f"/proc/{pid}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            ticks += int(fields[11]) + int(fields[12])
        except OSError:
            continue  # ended while we looked
        names.append(process_name(pid) or "?")
    return rss, pss, ticks / os.sysconf("SC_CLK_TCK"), names


def close_window(display, window_id):
    window = display.create_resource_object("window", window_id)
    protocols = display.intern_atom("WM_PROTOCOLS")
    delete = display.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    display.flush()


def end_tree(process, tree, display, window_id):
    """Closes the window as a user would; whatever is left of `tree` after that is killed by
    pid."""
    if window_id is not None:
        try:
            close_window(display, window_id)
        except xerror.XError:
            pass
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    deadline = time.monotonic() + 10
    for pid in tree:
        if pid == process.pid:
            continue
        while os.path.exists(f"/proc/{pid}") and time.monotonic() < deadline:
            time.sleep(0.02)
        if os.path.exists(f"/proc/{pid}"):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


def run_once(name, make_command, service, watcher, control, extra_env=None):
    """One run in a fresh home; extra_env is a dict, or a function of the home giving one."""
    with tempfile.TemporaryDirectory(prefix="startup-bench-") as home:
        env = dict(os.environ)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.update({"HOME": home, "XDG_DATA_HOME": os.path.join(home, "data"),
                    "XDG_CACHE_HOME": os.path.join(home, "cache"),
                    "XDG_CONFIG_HOME": os.path.join(home, "config")})
        env.update((extra_env(home) if callable(extra_env) else extra_env) or {})
        command = make_command(home)
        started = time.time()
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        members, window_id = [process.pid], None
        try:
            try:
                received, page = service.timed_report("load", TIMEOUT)
            except AssertionError as missing:
                raise RuntimeError(f"{name}: {missing}")
            mapped = watcher.first_map(process.pid, TIMEOUT)
            if mapped is None:
                raise RuntimeError(f"{name}: no window mapped within {TIMEOUT:.0f} s")
            map_time, window_id = mapped
            load_time = page["load"] / 1000.0
            time.sleep(max(0.0, load_time + SAMPLE_DELAY - time.time()))
            members = process_tree(process.pid)
            members += detached_members(home, members)
            rss, pss, cpu, names = usage(members)
        finally:
            end_tree(process, members, control, window_id)
        stderr = process.stderr.read().decode(errors="replace").strip()
        process.stderr.close()
        requested = service.requests.first("/", started)
        if requested is None:
            raise RuntimeError(f"{name}: the server saw no request for the page")
        return {
            "request_ms": (requested - started) * 1000,
            "load_ms": (load_time - started) * 1000,
            "load_server_ms": (received - started) * 1000,
            "dom_content_loaded_ms": (page["dom_content_loaded"] / 1000.0 - started) * 1000,
            "mapped_ms": (map_time - started) * 1000,
            "rss_mib": rss / 1024,
            "pss_mib": pss / 1024,
            "cpu_s": cpu,
            "processes": len(names),
            "names": sorted(names),
            "stderr": stderr,
            "started": started,
            "page": page,
        }


ROWS = [
    ("request_ms", "exec -> page request at the server, ms"),
    ("load_ms", "exec -> load event (page clock), ms"),
    ("load_server_ms", "exec -> load report at the server, ms"),
    ("dom_content_loaded_ms", "exec -> DOMContentLoaded, ms"),
    ("mapped_ms", "exec -> window mapped, ms"),
    ("rss_mib", "tree VmRSS 3 s after load, MiB"),
    ("pss_mib", "tree Pss 3 s after load, MiB"),
    ("cpu_s", "tree CPU time 3 s after load, s"),
    ("processes", "processes in the tree"),
]


def print_table(results, rounds):
    names = list(results)
    peers = [name for name in names if name != "bare"]
    print(f"\nmedians of {rounds} rounds; 'x name' is the median of each round's name/bare, in"
          " which the machine's drifting load cancels out, with the lowest and highest round\n")
    header = f"{'':42}" + "".join(f" {name:>9}" for name in names)
    header += "".join(f" {'x ' + name:>22}" for name in peers)
    print(header)
    summary = {}
    for key, label in ROWS:
        medians = {name: statistics.median(r[key] for r in results[name]) for name in names}
        line = f"{label:42}" + "".join(f" {medians[name]:9.1f}" for name in names)
        summary[key] = {"median": medians, "per_round_ratio": {}}
        for name in peers:
            ratios = [run[key] / bare[key] if bare[key] else float("nan")
                      for run, bare in zip(results[name], results["bare"])]
            middle, low, high = spread(ratios)
            summary[key]["per_round_ratio"][name] = {"median": middle, "low": low, "high": high}
            line += f" {middle:6.3f} [{low:5.3f}-{high:5.3f}]"
        print(line)
    pairs = [(a, b) for a, b in (("ours", "chromium"), ("candidate", "ours"),
                                 ("candidate", "chromium")) if a in results and b in results]
    for a, b in pairs:
        print(f"\n{a} / {b} per round (median [lowest-highest]):")
        for key, label in ROWS:
            ratios = [x[key] / y[key] if y[key] else float("nan")
                      for x, y in zip(results[a], results[b])]
            middle, low, high = spread(ratios)
            summary[key]["per_round_ratio"][f"{a}/{b}"] = {"median": middle, "low": low,
                                                            "high": high}
            print(f"{label:42} {middle:6.3f} [{low:5.3f}-{high:5.3f}]")
    for name in names:
        print(f"\n{name} processes: {', '.join(results[name][-1]['names'])}")
    return summary


# Chromium reports on stderr that there is no session or system bus; nothing else is expected.
QUIET_LINES = ("dbus/", "/usr/bin/chromium: 9: [")


def worth_showing(stderr):
    return "\n".join(line for line in stderr.splitlines()
                     if not any(quiet in line for quiet in QUIET_LINES))


def settings(assignments):
    """{NAME: VALUE} of NAME=VALUE arguments."""
    return dict(assignment.split("=", 1) for assignment in assignments)


def measure(programs, args, service, environments):
    """Every run of every round, by program, printed as it goes; `environments` gives some
    programs variables of their own."""
    watcher = MapWatcher()
    control = xdisplay.Display()
    names = list(programs)
    results = {name: [] for name in names}
    for index in range(args.warmup + args.rounds):
        shift = index % len(names)
        order = names[shift:] + names[:shift]
        measured = index >= args.warmup
        for name in order:
            run = run_once(name, programs[name], service, watcher, control,
                           environments.get(name))
            shown = worth_showing(run["stderr"])
            if shown:
                print(f"{name} wrote to stderr:\n{shown}", file=sys.stderr)
            if measured:
                results[name].append(run)
            tag = f"round {index - args.warmup + 1}" if measured else "warm-up"
            print(f"{tag:9} {name:8}: request {run['request_ms']:7.1f} ms"
                  f"  load {run['load_ms']:7.1f} ms  mapped {run['mapped_ms']:7.1f} ms"
                  f"  Pss {run['pss_mib']:6.1f} MiB  RSS {run['rss_mib']:6.1f} MiB"
                  f"  {run['processes']} processes", flush=True)
            time.sleep(0.5)
    return results


def run_under_xvfb(flag):
    """Starts the running script again under the end-to-end tests' Xvfb, unless `flag` in the
    environment says it runs there already."""
    if not os.environ.get(flag):
        os.environ[flag] = "1"
        os.execv(RUN_UNDER_XVFB, [RUN_UNDER_XVFB, sys.executable, os.path.abspath(sys.argv[0]),
                                  *sys.argv[1:]])


def add_peer_arguments(parser):
    """The arguments that peer_programs() reads, and --json."""
    parser.add_argument("build_dir", help="a build of the test preset, e.g. build/test")
    parser.add_argument("--no-chromium", action="store_true",
                        help="leave chromium out even where it is installed")
    parser.add_argument("--candidate", help="another build of the program, as one more peer")
    parser.add_argument("--unsandboxed-bare", action="store_true",
                        help="the bare program with the engine's sandbox switched off, as one "
                             "more peer")
    parser.add_argument("--json", help="also write every run and the medians to this file")


def peer_programs(args):
    """The programs a bench runs side by side, each as a function from the run's home to its
    command: ours and the bare program from args.build_dir, args.candidate when given and
    chromium unless args.no_chromium."""
    build = os.path.abspath(args.build_dir)
    ours = os.path.join(build, "src", "keplow-capsule")
    bare = os.path.join(build, "bench", "bare_host")
    for program in (ours, bare):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is missing: build the test preset first")
    programs = {"ours": lambda home: [ours], "bare": lambda home: [bare, URL]}
    if args.candidate:
        candidate = os.path.abspath(args.candidate)
        if not os.access(candidate, os.X_OK):
            sys.exit(f"{candidate} is missing")
        programs["candidate"] = lambda home: [candidate]
    if args.unsandboxed_bare:
        programs["bare-unsandboxed"] = programs["bare"]
    if not args.no_chromium:
        if not os.access(CHROMIUM, os.X_OK):
            sys.exit(f"{CHROMIUM} is missing: install chromium, or run with --no-chromium")
        programs["chromium"] = chromium_command
    return programs


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    add_peer_arguments(parser)
    parser.add_argument("--rounds", type=int, default=7, help="measured rounds (at least 5)")
    parser.add_argument("--warmup", type=int, default=1, help="unmeasured rounds first")
    parser.add_argument("--candidate-env", action="append", default=[], metavar="NAME=VALUE",
                        help="an environment variable for the candidate alone; without "
                             "--candidate the candidate is the program itself")
    args = parser.parse_args()
    if args.rounds < 5:
        parser.error("--rounds must be at least 5")

    run_under_xvfb(UNDER_XVFB)
    programs = peer_programs(args)
    if args.candidate_env and "candidate" not in programs:
        programs["candidate"] = programs["ours"]

    with Service(ROUTES) as service:
        service.requests = TimedRequests()
        results = measure(programs, args, service,
                          {"candidate": settings(args.candidate_env),
                           "bare-unsandboxed": UNSANDBOXED})
    summary = print_table(results, args.rounds)
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"runs": results, "medians": summary}, f, indent=2)


if __name__ == "__main__":
    main()
