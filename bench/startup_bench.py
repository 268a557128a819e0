#!/usr/bin/python3
"""Start-up benchmark: the application against a bare GTK + WebKit program.

Both programs show the same page from a loopback server, one after the other under one Xvfb,
each with a fresh home. For every run it measures, from just before exec:
  - load: the page's load event (performance.timeOrigin + loadEventStart, on the wall clock the
    benchmark also reads), with the time the server received the page's report as a check;
  - mapped: the X11 MapNotify of the program's top-level window, as received on the root;
and 3 s after the load event, over the program's whole process tree:
  - the summed VmRSS (shared pages counted in every process) and Pss (shared pages divided
    among the processes that map them), the CPU time used so far and the number of processes.
Rounds alternate which program goes first; the table gives medians and ours / bare.

Usage: bench/startup_bench.py BUILD_DIR [--rounds N] [--warmup N] [--json FILE]
BUILD_DIR is a build of the test preset (its SERVICE_URL is the loopback server used here).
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

from harness.processes import tree as process_tree, tree_usage  # noqa: E402
from harness.service import SERVICE_URL as URL, Response, Service  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RUN_UNDER_XVFB = os.path.join(REPO, "tests", "e2e", "run_under_xvfb.sh")
UNDER_XVFB = "CAPSULE_STARTUP_BENCH_UNDER_XVFB"

SAMPLE_DELAY = 3.0  # seconds after the load event
TIMEOUT = 30.0

PAGE = """<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>云舟纪事</title>
<link rel="stylesheet" href="/app.css">
<script>
addEventListener('load', () => {
  const nav = performance.getEntriesByType('navigation')[0];
  const wall = ms => ms ? performance.timeOrigin + ms : null;
  fetch('/report', {method: 'POST', headers: {'Content-Type': 'application/json'},
    body: JSON.stringify({kind: 'load', data: {
      load: wall(nav.loadEventStart), response_end: wall(nav.responseEnd),
      dom_content_loaded: wall(nav.domContentLoadedEventStart), now: Date.now()}})});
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


def close_window(display, window_id):
    window = display.create_resource_object("window", window_id)
    protocols = display.intern_atom("WM_PROTOCOLS")
    delete = display.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    display.flush()


def end_tree(process, tree, display, window_id):
    """Closes the window as a user would; whatever is left after that is killed by pid."""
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
    for pid in tree[1:]:
        while os.path.exists(f"/proc/{pid}") and time.monotonic() < deadline:
            time.sleep(0.02)
        if os.path.exists(f"/proc/{pid}"):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


def run_once(name, command, service, watcher, control):
    with tempfile.TemporaryDirectory(prefix="startup-bench-") as home:
        env = dict(os.environ)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.update({"HOME": home, "XDG_DATA_HOME": os.path.join(home, "data"),
                    "XDG_CACHE_HOME": os.path.join(home, "cache"),
                    "XDG_CONFIG_HOME": os.path.join(home, "config")})
        started = time.time()
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        tree, window_id = [process.pid], None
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
            tree = process_tree(process.pid)
            rss, pss, cpu, names = tree_usage(process.pid)
        finally:
            end_tree(process, tree, control, window_id)
        stderr = process.stderr.read().decode(errors="replace").strip()
        process.stderr.close()
        return {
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
        }


ROWS = [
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
    print(f"\nmedians of {rounds} rounds (ours = keplow-capsule, bare = bare_host); x is the median"
          " of each round's ours/bare, in which the machine's drifting load cancels out\n")
    print(f"{'':42} {'ours':>10} {'bare':>10} {'ours/bare':>10} {'x':>7}")
    summary = {}
    for key, label in ROWS:
        ours = statistics.median(r[key] for r in results["ours"])
        bare = statistics.median(r[key] for r in results["bare"])
        ratio = ours / bare if bare else float("nan")
        per_round = statistics.median(o[key] / b[key] if b[key] else float("nan")
                                      for o, b in zip(results["ours"], results["bare"]))
        summary[key] = {"ours": ours, "bare": bare, "ratio": ratio, "per_round_ratio": per_round}
        print(f"{label:42} {ours:10.1f} {bare:10.1f} {ratio:10.3f} {per_round:7.3f}")
    for name in ("ours", "bare"):
        print(f"\n{name} processes: {', '.join(results[name][-1]['names'])}")
    return summary


def measure(programs, args, service):
    """Every run of every round, by program, printed as it goes."""
    watcher = MapWatcher()
    control = xdisplay.Display()
    results = {"ours": [], "bare": []}
    for index in range(args.warmup + args.rounds):
        order = ["ours", "bare"] if index % 2 == 0 else ["bare", "ours"]
        measured = index >= args.warmup
        for name in order:
            run = run_once(name, programs[name], service, watcher, control)
            if run["stderr"]:
                print(f"{name} wrote to stderr:\n{run['stderr']}", file=sys.stderr)
            if measured:
                results[name].append(run)
            tag = f"round {index - args.warmup + 1}" if measured else "warm-up"
            print(f"{tag:9} {name}: load {run['load_ms']:7.1f} ms  mapped {run['mapped_ms']:7.1f} ms"
                  f"  Pss {run['pss_mib']:6.1f} MiB  RSS {run['rss_mib']:6.1f} MiB"
                  f"  {run['processes']} processes", flush=True)
            time.sleep(0.5)
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build_dir", help="a build of the test preset, e.g. build/test")
    parser.add_argument("--rounds", type=int, default=7, help="measured rounds (at least 5)")
    parser.add_argument("--warmup", type=int, default=1, help="unmeasured rounds first")
    parser.add_argument("--json", help="also write every run and the medians to this file")
    args = parser.parse_args()
    if args.rounds < 5:
        parser.error("--rounds must be at least 5")

    if not os.environ.get(UNDER_XVFB):
        os.environ[UNDER_XVFB] = "1"
        os.execv(RUN_UNDER_XVFB, [RUN_UNDER_XVFB, sys.executable, os.path.abspath(__file__),
                                  *sys.argv[1:]])

    build = os.path.abspath(args.build_dir)
    programs = {
        "ours": [os.path.join(build, "src", "keplow-capsule")],
        "bare": [os.path.join(build, "bench", "bare_host"), URL],
    }
    for command in programs.values():
        if not os.access(command[0], os.X_OK):
            sys.exit(f"{command[0]} is missing: build the test preset first")

    with Service(ROUTES) as service:
        results = measure(programs, args, service)
    summary = print_table(results, args.rounds)
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"runs": results, "medians": summary}, f, indent=2)


if __name__ == "__main__":
    main()
