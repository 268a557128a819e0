"""Faults in the real engine: the web content process dies under the main window, and calls
with a wrong invoke key arrive in the middle of a load or as a flood."""

import json
import os
import signal
import sys
import time
import unittest

from harness.app import App, TITLE, test_host
from harness.dropped_calls import dropped_calls
from harness.processes import memory_kib, reset_peak, web_processes
from harness.service import Service, page

BRIDGE_PROBE = page("", head="""<script>
addEventListener('load', async () => {
  const documentId = crypto.randomUUID();
  await report('document', documentId);
  try {
    await window.__SHELL_INTERNALS__.invoke('plugin:opener|open_url',
                                            {url: 'https://example.com/'});
    report('bridge', {documentId, outcome: 'resolved'});
  } catch (error) {
    report('bridge', {documentId, outcome: String(error)});
  }
});
</script>""")

REFUSED = "Command plugin:opener|open_url not allowed by ACL"

WRONG_KEYS = page("", head="""<script>
const shell = window.__SHELL_INTERNALS__;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// Keys a page could try: empty, too short, of the right length, too long.
const KEYS = ['', 'short', 'Wrong.Key-Of-Twenty!', 'x'.repeat(64)];

addEventListener('load', async () => {
  let replied = 0;
  let rejected = 0;
  const onReply = () => { replied++; };
  const schemeCalls = [];
  const forged = async (i) => {
    const key = KEYS[i % KEYS.length];
    if (i % 10 === 9) {
      // Straight to the ipc scheme: the request is dropped, which fails it with a network error.
      schemeCalls.push(fetch('ipc://localhost/plugin%3Aload%7Cprobe', {
        method: 'POST', body: JSON.stringify({value: -1}),
        headers: {'Content-Type': 'application/json', 'Shell-Invoke-Key': key,
                  'Shell-Callback': '1', 'Shell-Error': '2'},
      }).then(onReply, () => { rejected++; }));
      return 'scheme';
    }
    window.ipc.postMessage(JSON.stringify({
      cmd: 'plugin:load|probe', callback: shell.transformCallback(onReply, true),
      error: shell.transformCallback(onReply, true), payload: {value: -1}, options: {},
      __SHELL_INVOKE_KEY__: key,
    }));
    return 'message';
  };

  const counts = {message: 0, scheme: 0, right: 0, rightSettled: 0, wrongValues: 0};
  const right = [];
  for (let i = 0; i < 3000; i++) {
    counts[await forged(i)]++;
    if (i % 3 === 0) {
      counts.right++;
      right.push(shell.invoke('plugin:load|probe', {value: i}).then(
        (value) => { counts.rightSettled++; if (value !== i) counts.wrongValues++; },
        () => { counts.rightSettled++; counts.wrongValues++; }));
    }
    if (i % 256 === 255) await Promise.all(right.splice(0));
  }
  await Promise.all(right);
  await Promise.all(schemeCalls);
  await sleep(2000);
  const hits = await shell.invoke('plugin:load|hits');
  report('wrong-keys', {...counts, replied, rejected, hits});
});
</script>""")


# Wrong-key calls over both transports, in rounds of 500 that each settle before the next.
FLOOD = page("", head="""<script>
const shell = window.__SHELL_INTERNALS__;
const flood = async (count) => {
  const settled = {resolved: 0, rejected: 0, messages: 0};
  for (let start = 0; start < count; start += 500) {
    const round = [];
    for (let i = start; i < Math.min(count, start + 500); i++) {
      round.push(fetch('ipc://localhost/plugin%3Aload%7Cprobe', {
        method: 'POST', body: JSON.stringify({value: i}),
        headers: {'Content-Type': 'application/json', 'Shell-Invoke-Key': 'Wrong.Key-Of-Twenty!',
                  'Shell-Callback': '1', 'Shell-Error': '2'},
      }).then(() => { settled.resolved++; }, () => { settled.rejected++; }));
      if (i % 4 === 0) {
        window.ipc.postMessage(JSON.stringify({
          cmd: 'plugin:load|probe', callback: 1, error: 2, payload: {value: i}, options: {},
          __SHELL_INVOKE_KEY__: 'Wrong.Key-Of-Twenty!',
        }));
        settled.messages++;
      }
    }
    await Promise.all(round);
  }
  return settled;
};
addEventListener('load', async () => {
  await report('warm', await flood(1000));
  await fetch('/gate/flood');
  const settled = await flood(20000);
  settled.hits = await shell.invoke('plugin:load|hits');
  report('flooded', settled);
});
</script>""")

def figures(name, data):
    print(f"fault figures, {name}: {json.dumps(data, sort_keys=True)}", file=sys.stderr)


class WebProcessDies(unittest.TestCase):
    def test_the_main_window_reloads_the_service_and_the_bridge_works_again(self):
        with Service({"/": BRIDGE_PROBE}) as service, App() as app:
            window = app.wait_window()
            first = service.report("document")
            self.assertEqual(service.report("bridge"), {"documentId": first, "outcome": REFUSED})

            killed = web_processes(app.process.pid)
            self.assertTrue(killed, "no web content process under the application")
            for pid in killed:
                os.kill(pid, signal.SIGKILL)
            started = time.monotonic()

            second = service.report("document")
            reloaded_after = round(time.monotonic() - started, 2)
            self.assertNotEqual(second, first)
            self.assertEqual(service.report("bridge"), {"documentId": second, "outcome": REFUSED})
            replacements = web_processes(app.process.pid)
            figures("web process killed", {"killed": killed, "replaced_by": replacements,
                                           "reloaded_after_s": reloaded_after})
            self.assertTrue(replacements and not set(replacements) & set(killed))
            self.assertEqual(app.process.poll(), None, "the application ended")
            self.assertEqual(window.title(), TITLE)

            window.close()
            self.assertEqual(app.wait(), (0, ""))


class WrongInvokeKey(unittest.TestCase):
    def test_calls_with_a_wrong_key_never_reach_a_command_under_load(self):
        with Service({"/": WRONG_KEYS}) as service, App(program=test_host(), args=["load"]) as app:
            window = app.wait_window()
            result = service.report("wrong-keys", timeout=120)
            window.close()
            status, stderr = app.wait()
            accounted, result["dropped_lines"] = dropped_calls(stderr)
            figures("wrong invoke keys", result)

            self.assertEqual(result["replied"], 0, "a call with a wrong key was answered")
            self.assertEqual(result["rejected"], result["scheme"],
                             "a wrong-key request to the scheme did not settle")
            self.assertEqual(result["hits"], result["right"],
                             "a wrong-key call reached the command")
            self.assertEqual((result["rightSettled"], result["wrongValues"]), (result["right"], 0))
            self.assertEqual(status, 0)
            self.assertGreaterEqual(result["dropped_lines"], 1)
            self.assertLessEqual(accounted, result["message"] + result["scheme"])

    def test_a_flood_settles_every_request_in_bounded_memory_and_few_lines(self):
        # The sanitizer's allocator holds freed memory back, up to 256 MB by default: what the
        # flood frees would fill that during the measured part as well as before it.
        env = {}
        if "ASAN_OPTIONS" in os.environ:
            env["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"] + ":quarantine_size_mb=16"
        with Service({"/": FLOOD}) as service, \
                App(program=test_host(), args=["load"], env=env) as app:
            window = app.wait_window()
            started = time.monotonic()
            warm = service.report("warm", timeout=120)
            reset_peak(app.process.pid)
            before, _ = memory_kib(app.process.pid)
            service.open_gate("flood")
            flooded = service.report("flooded", timeout=300)
            after, peak = memory_kib(app.process.pid)
            window.close()
            status, stderr = app.wait()
            seconds = time.monotonic() - started
            accounted, lines = dropped_calls(stderr)
            figures("wrong-key flood", {"warm": warm, "flooded": flooded, "rss_before_kib": before,
                                        "rss_after_kib": after, "peak_kib": peak, "lines": lines,
                                        "accounted": accounted, "seconds": round(seconds, 1)})

            self.assertEqual(status, 0)
            self.assertEqual((flooded["resolved"], flooded["rejected"]), (0, 20000),
                             "every dropped request fails with a network error")
            self.assertEqual(flooded["hits"], 0, "a wrong-key call reached the command")
            calls = 1000 + 20000 + warm["messages"] + flooded["messages"]
            self.assertLessEqual(accounted, calls)
            # The first line, then at most one a second.
            self.assertLessEqual(lines, 2 + seconds)
            # Without the responder's finish, each request held about 12 KB: 240 MB here.
            self.assertLessEqual(after - before, 40 * 1024, "resident memory grew")
            if "ASAN_OPTIONS" not in os.environ:
                self.assertLessEqual(peak - before, 60 * 1024, "peak memory grew")


if __name__ == "__main__":
    unittest.main()
