"""Large request bodies to the ipc scheme in the real engine: a call is judged from its head, so
only an admitted call's body is read, never past its limit, and the host's memory stays bounded
whatever the page sends."""

import json
import os
import statistics
import sys
import unittest

from harness.app import App, test_host
from harness.processes import memory_kib, reset_peak
from harness.service import Service, page

MIB = 1 << 20

# Each case's requests go out together, after the test has taken the host's memory. `fetch`
# sends the page's own request with a key that is not the page's; `invoke` goes through the
# bridge, with the page's key. Each answer is the status and text, or the error.
SEND = page("", head="""<script>
const bytes = (mib, extra) => new Uint8Array(mib * 1048576 + extra);
const ways = {
  fetch: async (method, command, mib, extra) => {
    const response = await fetch('ipc://localhost/' + encodeURIComponent(command), {
      method, body: bytes(mib, extra),
      headers: {'Content-Type': 'application/octet-stream', 'Shell-Invoke-Key': 'x',
                'Shell-Callback': '1', 'Shell-Error': '2'},
    });
    return {status: response.status, text: await response.text()};
  },
  invoke: async (method, command, mib, extra) => {
    try {
      await window.__SHELL_INTERNALS__.invoke(command, bytes(mib, extra));
      return {status: 'answered'};
    } catch (error) {
      return {status: 'refused', text: String(error)};
    }
  },
};
const answer = (promise) => promise.catch((error) => ({error: String(error)}));
addEventListener('load', async () => {
  const [name, way, method, command, mib, extra, count, together] = %s;
  await fetch('/gate/' + name);
  const answers = [];
  const send = () => answer(ways[way](method, command, mib, extra));
  if (together) {
    for (let i = 0; i < count; i += 1) answers.push(send());
  } else {
    for (let i = 0; i < count; i += 1) answers.push(await send());
  }
  await report(name, await Promise.all(answers));
});
</script>""")

WRONG_KEY = {"error": "TypeError: Load failed"}
TOO_LARGE = {"status": "refused", "text": "the request body is larger than 64 MiB"}
NOT_ALLOWED = {"status": 405, "text": "only POST and OPTIONS are allowed"}
# name, way, method, command, MiB, extra bytes, how many, all at once; each one's answer
REFUSALS = [
    ("put", "fetch", "PUT", "plugin:load|probe", 64, 0, 8, True, NOT_ALLOWED),
    ("wrong-key", "fetch", "POST", "plugin:load|probe", 64, 0, 8, True, WRONG_KEY),
    ("refused", "invoke", "POST", "plugin:opener|open_url", 64, 0, 8, True,
     {"status": "refused", "text": "Command plugin:opener|open_url not allowed by ACL"}),
]
LIMITS = [
    ("over-the-limit", "invoke", "POST", "plugin:load|probe", 64, 1, 1, True, TOO_LARGE),
    ("put-large", "fetch", "PUT", "plugin:load|probe", 256, 0, 1, True, NOT_ALLOWED),
    ("far-over", "invoke", "POST", "plugin:load|probe", 256, 0, 1, True, TOO_LARGE),
]
# How many bodies the engine holds at once, and so the peak, varies from run to run: eight
# 64 MiB calls of any kind peak anywhere from some 210 to 330 MiB. The refusals are compared by
# their medians, with room for that spread; reading their bodies would add some 300 MiB more.
REPEATS = 3
SPREAD_MIB = 160
SANITIZED = "ASAN_OPTIONS" in os.environ


def send(program, case):
    """Runs one case in a fresh `program`: each request's answer, the exit status and standard
    error, and how far the host's peak resident memory grew, in MiB."""
    name, way, method, command, mib, extra, count, together, _ = case
    plan = json.dumps([name, way, method, command, mib, extra, count, together])
    with Service({"/": SEND.replace(b"%s", plan.encode())}) as service, \
            App(program=program, args=["load"]) as app:
        window = app.wait_window()
        pid = app.process.pid
        reset_peak(pid)
        before, _ = memory_kib(pid)
        service.open_gate(name)
        answers = service.report(name, timeout=120)
        _, peak = memory_kib(pid)
        window.close()
        status, stderr = app.wait()
    return answers, status, stderr, (peak - before) / 1024


class RequestBodies(unittest.TestCase):
    def send(self, case):
        name, _, _, _, mib, _, count, _, expected = case
        answers, status, _, grown = send(test_host(), case)
        print(f"body figures, {name} ({count} x {mib} MiB): host peak +{grown:.0f} MiB",
              file=sys.stderr)
        self.assertEqual(answers, [expected] * count, name)
        self.assertEqual(status, 0)
        return grown

    def test_only_admitted_bodies_are_read_and_never_past_the_limit(self):
        peaks = {case[0]: [] for case in REFUSALS}
        for _ in range(REPEATS if not SANITIZED else 1):
            for case in REFUSALS:
                peaks[case[0]].append(self.send(case))
        limits = {case[0]: self.send(case) for case in LIMITS}
        if SANITIZED:
            return
        # The engine itself holds copies of a body while its request lives. The host asks for
        # none of a refused call's body, so eight refused 64 MiB calls cost what eight PUTs do;
        # of an admitted one it reads no more than the limit and a byte, well short of the whole
        # 256 MiB.
        put = statistics.median(peaks["put"])
        for refused in ("wrong-key", "refused"):
            self.assertLessEqual(statistics.median(peaks[refused]), put + SPREAD_MIB, peaks)
        self.assertLessEqual(limits["far-over"] - limits["put-large"], 3 * 64, limits)


if __name__ == "__main__":
    unittest.main()
