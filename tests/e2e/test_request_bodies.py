"""Large request bodies to the ipc scheme in the real engine: a body is read only for a POST,
never past its limit, and the host's memory stays bounded whatever the page sends."""

import json
import os
import sys
import unittest

from harness.app import App, test_host
from harness.processes import memory_kib, reset_peak
from harness.service import Service, page

MIB = 1 << 20

# Each request alone, after the test has taken the host's memory; the sizes are in MiB, plus
# the extra bytes.
SEND = page("", head="""<script>
const send = async (method, mib, extra) => {
  const started = performance.now();
  const body = new Uint8Array(mib * 1048576 + extra);
  try {
    const response = await fetch('ipc://localhost/plugin%3Aload%7Cprobe', {
      method, body,
      headers: {'Content-Type': 'application/octet-stream', 'Shell-Invoke-Key': 'x',
                'Shell-Callback': '1', 'Shell-Error': '2'},
    });
    return {status: response.status, text: await response.text(),
            ms: Math.round(performance.now() - started)};
  } catch (error) {
    return {error: String(error)};
  }
};
addEventListener('load', async () => {
  for (const [name, method, mib, extra] of %s) {
    await fetch('/gate/' + name);
    await report(name, await send(method, mib, extra));
  }
});
</script>""")

CASES = [
    # name, method, MiB, extra bytes, status, text
    ("put", "PUT", 256, 0, 405, "only POST and OPTIONS are allowed"),
    ("post", "POST", 64, 1, 413, "the request body is larger than 64 MiB"),
    ("post-large", "POST", 256, 0, 413, "the request body is larger than 64 MiB"),
]
SANITIZED = "ASAN_OPTIONS" in os.environ


class RequestBodies(unittest.TestCase):
    def test_large_bodies_are_refused_in_bounded_memory(self):
        peaks = {}
        for name, method, mib, extra, status, text in CASES:
            with self.subTest(name=name):
                plan = json.dumps([[name, method, mib, extra]])
                with Service({"/": SEND.replace(b"%s", plan.encode())}) as service, \
                        App(program=test_host(), args=["load"]) as app:
                    window = app.wait_window()
                    pid = app.process.pid
                    reset_peak(pid)
                    before, _ = memory_kib(pid)
                    service.open_gate(name)
                    answer = service.report(name, timeout=120)
                    _, peak = memory_kib(pid)
                    peaks[name] = (peak - before) // 1024
                    print(f"body figures, {name} ({mib} MiB): {answer.get('ms')} ms, host peak "
                          f"+{(peak - before) // 1024} MiB", file=sys.stderr)
                    self.assertEqual((answer.get("status"), answer.get("text")), (status, text),
                                     answer)
                    window.close()
                    self.assertEqual(app.wait()[0], 0)
        if SANITIZED:
            return
        # The engine itself holds about two copies of a body while its request lives, and a
        # little more once the host asks for the body's stream. The host reads none of a PUT's,
        # and of a POST's no more than the limit and a byte: well short of the whole 256 MiB.
        self.assertLessEqual(peaks["put"], 2 * 256 + 48, peaks)
        self.assertLessEqual(peaks["post-large"] - peaks["put"], 3 * 64, peaks)


if __name__ == "__main__":
    unittest.main()
