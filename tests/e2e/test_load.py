"""The bridge under load in the real engine: invoke calls over both transports, channel
sends around the inline limits and an event storm, with the memory of the process tree
before and after. The test host's "load" scenario grants the page the event commands and a
plugin whose commands answer, stream and emit."""

import json
import os
import sys
import time
import unittest

from harness.app import App, test_host
from harness.processes import resident_kib, tree_resident_kib
from harness.service import Response, Service, page

with open(os.path.join(os.path.dirname(__file__), "load_page.js")) as script:
    LOAD_PAGE = page("", head="<script>" + script.read() + "</script>")


# Under AddressSanitizer every allocation is unwound in full, which makes the engine's own
# work some fifty times slower: there the load runs at a tenth of its size.
SANITIZED = "ASAN_OPTIONS" in os.environ
SCALE = 0.1 if SANITIZED else 1


def figures(name, data):
    print(f"load figures, {name}: {json.dumps(data, sort_keys=True)}", file=sys.stderr)


class Load(unittest.TestCase):
    def test_everything_settles_once_and_memory_comes_back(self):
        with Service({"/": LOAD_PAGE}) as service, App(program=test_host(), args=["load"]) as app:
            window = app.wait_window()
            phases = iter(range(100))

            def run(phase, timeout=300):
                body = json.dumps({"phase": phase, "scale": SCALE})
                service.routes[f"/phase/{next(phases)}"] = Response(body, "application/json")
                return service.report(phase, timeout=timeout)

            # Caches, compiled code and pools fill on first use; the baseline is taken after.
            run("warm")
            time.sleep(2)
            host = app.process.pid
            before = {"host_kib": resident_kib(host), "tree_kib": tree_resident_kib(host)}

            results = {phase: run(phase) for phase in ("message", "scheme", "channel", "storm")}
            time.sleep(3)
            after = {"host_kib": resident_kib(host), "tree_kib": tree_resident_kib(host)}
            memory = {"before": before, "after": after}
            for name, data in results.items():
                figures(name, data)
            figures("memory", memory)

            for transport in ("message", "scheme"):
                calls = results[transport]
                with self.subTest(transport=transport):
                    self.assertEqual((calls["settled"], calls["lost"], calls["duplicated"]),
                                     (10000 * SCALE, 0, 0))
                    self.assertEqual(calls["wrong"], [])
                    self.assertEqual(calls["fallbacks"], 0)

            channel = results["channel"]
            self.assertEqual((channel["sent"], channel["received"], channel["lost"],
                              channel["duplicated"], channel["bad"]),
                             (1000 * SCALE, 1000 * SCALE, 0, 0, 0))
            self.assertEqual((channel["deliveredInOrder"], channel["end"]),
                             (1000 * SCALE, 1000 * SCALE))
            self.assertEqual(channel["leftovers"], 0, "the channel data queue is not empty")

            storm = results["storm"]
            self.assertEqual((storm["delivered"], storm["short"], storm["over"], storm["disorder"]),
                             (storm["expected"], 0, 0, 0))

            # AddressSanitizer keeps freed memory in quarantine, so there resident memory says
            # nothing; its leak check at exit does that job. The host's own memory is what the
            # bridge holds; the web process's also follows when its script heap is collected
            # (5 to 13 % over the same run), so the tree only has to stay near where it was.
            if not SANITIZED:
                self.assertLessEqual(after["host_kib"], before["host_kib"] * 1.10,
                                     f"the host's resident memory grew: {memory}")
                self.assertLessEqual(after["tree_kib"], before["tree_kib"] * 1.25,
                                     f"resident memory grew: {memory}")
            window.close()
            self.assertEqual(app.wait(), (0, ""))


if __name__ == "__main__":
    unittest.main()
