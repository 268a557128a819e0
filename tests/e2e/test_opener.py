"""The opener's click interception and commands in the real engine: refused under the
compiled-in permission set, carried out under a granting one with a recording system opener."""

import json
import os
import shutil
import tempfile
import time
import unittest

from harness.app import App, test_host
from harness.service import SERVICE_URL, Service

REFUSAL = "Command plugin:opener|open_url not allowed by ACL"

# The opener's refusals reject promises nobody handles; the page collects them instead of
# treating them as failures, as the harness's page() would.
HEAD = """<!DOCTYPE html><html><head><meta charset='utf-8'><script>
window.report = (kind, data) => fetch('/report', {
  method: 'POST', headers: {'Content-Type': 'application/json'},
  body: JSON.stringify({kind, data}),
});
window.addEventListener('error', e => report('page-error', String(e.message)));
window.rejections = [];
window.addEventListener('unhandledrejection', e => {
  rejections.push(String(e.reason));
  e.preventDefault();
});
const settle = ms => new Promise(resolve => setTimeout(resolve, ms));
</script>"""

# Each case: the element clicked and the MouseEvent options. The links that the opener should
# take over point at /elsewhere, so that any navigation they caused would reach the service.
CLICK_CASES = {
    "blank": {},
    "shift-http": {"shiftKey": True},
    "shift-https": {"shiftKey": True},
    "shift-mailto": {"shiftKey": True},
    "shift-tel": {"shiftKey": True},
    "ctrl": {"ctrlKey": True},
    "image": {},
    "plain": {},
    "meta": {"metaKey": True},
    "alt": {"altKey": True},
    "ftp": {},
    "prevented": {},
    "middle-button": {"button": 1},
}

TAKEN_OVER = {"blank", "shift-http", "shift-https", "shift-mailto", "shift-tel", "ctrl", "image"}

CLICK_PAGE = (HEAD + """
<script>
// Runs after the opener's listener (both bubble on the window; the opener's came first). It
// notes what the opener did, then cancels what is left so that one document sees every case;
// only the plain same-document link keeps its default action.
let seen = null;
window.addEventListener('click', e => {
  seen = e.defaultPrevented;
  if (!e.defaultPrevented && e.target.id !== 'plain') e.preventDefault();
});
const token = Math.random();
addEventListener('load', async () => {
  report('loaded', token);
  const results = {};
  for (const [id, options] of Object.entries(__CASES__)) {
    const before = rejections.length;
    seen = null;
    const target = document.getElementById(id === 'image' ? 'image-inner' : id);
    target.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true,
                                                  composed: true, view: window, ...options}));
    await settle(300);
    results[id] = {prevented: seen, rejections: rejections.slice(before)};
  }
  await settle(500);
  report('clicks', {results, token, location: location.href});
});
</script></head><body>
<a id="blank" href="/elsewhere/blank" target="_blank">blank</a>
<a id="shift-http" href="/elsewhere/shift-http">http</a>
<a id="shift-https" href="https://127.0.0.1:1/elsewhere/shift-https" target="_self">https</a>
<a id="shift-mailto" href="mailto:someone@example.com">mailto</a>
<a id="shift-tel" href="tel:+4912345">tel</a>
<a id="ctrl" href="/elsewhere/ctrl">ctrl</a>
<a id="image" href="/elsewhere/image" target="_blank"><img id="image-inner" width="20"
   height="20" src="data:image/gif;base64,R0lGODlhAQABAAAAACw="></a>
<a id="plain" href="#plain">plain</a>
<a id="meta" href="/elsewhere/meta" target="_blank">meta</a>
<a id="alt" href="/elsewhere/alt" target="_blank">alt</a>
<a id="ftp" href="ftp://127.0.0.1/file" target="_blank">ftp</a>
<a id="prevented" href="/elsewhere/prevented" target="_blank"
   onclick="event.preventDefault()">prevented</a>
<a id="middle-button" href="/elsewhere/middle" target="_blank">middle</a>
</body></html>""").replace("__CASES__", json.dumps(CLICK_CASES)).encode()


class ClickInterception(unittest.TestCase):
    def test_new_window_clicks_are_cancelled_and_refused_and_nothing_opens(self):
        with Service({"/": CLICK_PAGE}) as service, App() as app:
            window = app.wait_window()
            token = service.report("loaded")
            seen = service.report("clicks")
            expected = {}
            for case in CLICK_CASES:
                if case in TAKEN_OVER:
                    expected[case] = {"prevented": True, "rejections": [REFUSAL]}
                else:
                    # The page's own handler cancelled "prevented"; the opener left it alone.
                    expected[case] = {"prevented": case == "prevented", "rejections": []}
            self.assertEqual(seen["results"], expected)
            # The page stayed where it was: the same document, only the plain link's fragment.
            self.assertEqual(seen["token"], token)
            self.assertEqual(seen["location"], SERVICE_URL + "#plain")
            time.sleep(1)
            self.assertTrue(service.reports.empty(), "the page was loaded again")
            self.assertEqual([path for _, path, _ in service.requests
                              if path.startswith("/elsewhere")], [])
            window.close()
            self.assertEqual(app.wait(), (0, ""))


def granted_page(folder):
    file = os.path.join(folder, "notes.txt")
    calls = [
        ["plugin:opener|open_url", {"url": "https://allowed.example/page?x=1"}],
        ["plugin:opener|open_url", {"url": "https://elsewhere.example/"}],
        ["plugin:opener|open_url", {"url": "https://allowed.example/private/x"}],
        ["plugin:opener|open_url", {"url": "https://apps.example/film", "with": "firefox"}],
        ["plugin:opener|open_url", {"url": "https://allowed.example/a", "with": "firefox"}],
        ["plugin:opener|open_url", {"url": "mailto:someone@example.com"}],
        ["plugin:opener|open_path", {"path": file}],
        ["plugin:opener|open_path", {"path": "/etc/passwd"}],
        ["plugin:opener|reveal_item_in_dir", {"paths": [file]}],
        ["plugin:opener|reveal_item_in_dir", {"paths": [os.path.join(folder, "gone.txt")]}],
        ["plugin:opener|open_file", {"path": file}],
    ]
    return (HEAD + """
<script>
addEventListener('load', async () => {
  const answers = [];
  for (const [command, payload] of __CALLS__) {
    try {
      answers.push({ok: await window.__SHELL_INTERNALS__.invoke(command, payload)});
    } catch (error) {
      answers.push({error: String(error)});
    }
  }
  const link = document.getElementById('link');
  const click = new MouseEvent('click', {bubbles: true, cancelable: true, composed: true});
  link.dispatchEvent(click);
  await settle(300);
  report('answers', {answers, clickPrevented: click.defaultPrevented, rejections});
});
</script></head><body>
<a id="link" href="https://allowed.example/clicked" target="_blank">clicked</a>
</body></html>""").replace("__CALLS__", json.dumps(calls)).encode()


class GrantedCommands(unittest.TestCase):
    def setUp(self):
        # The granting scope allows the paths /tmp/capsule-opener-*.
        self.folder = os.path.realpath(tempfile.mkdtemp(prefix="capsule-opener-", dir="/tmp"))
        self.addCleanup(shutil.rmtree, self.folder)
        with open(os.path.join(self.folder, "notes.txt"), "w") as f:
            f.write("notes")
        self.log = os.path.join(self.folder, "opener.log")

    def launches(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            return [json.loads(line) for line in f]

    def test_allowed_calls_open_once_and_the_rest_are_refused(self):
        file = os.path.join(self.folder, "notes.txt")
        env = {"CAPSULE_TEST_OPENER_LOG": self.log}
        with Service({"/": granted_page(self.folder)}) as service, \
                App(program=test_host(), args=["opener-granted"], env=env) as app:
            window = app.wait_window()
            seen = service.report("answers")
            not_allowed = "is not allowed by the opener scope"
            self.assertEqual(seen["answers"], [
                {"ok": None},
                {"error": f"opening URL https://elsewhere.example/ {not_allowed}"},
                {"error": f"opening URL https://allowed.example/private/x {not_allowed}"},
                {"ok": None},
                {"error": f"opening URL https://allowed.example/a with firefox {not_allowed}"},
                {"ok": None},
                {"ok": None},
                {"error": f"opening path /etc/passwd {not_allowed}"},
                {"ok": None},
                {"error": f"failed to resolve path {self.folder}/gone.txt: "
                          "No such file or directory"},
                # Granted commands only; another name of the plugin is refused before it.
                {"error": "Command plugin:opener|open_file not allowed by ACL"},
            ])
            self.assertTrue(seen["clickPrevented"])
            self.assertEqual(seen["rejections"], [])
            deadline = time.monotonic() + 10
            while len(self.launches()) < 6 and time.monotonic() < deadline:
                time.sleep(0.1)
            self.assertEqual(self.launches(), [
                {"call": "open", "target": "https://allowed.example/page?x=1", "with": None},
                {"call": "open", "target": "https://apps.example/film", "with": "firefox"},
                {"call": "open", "target": "mailto:someone@example.com", "with": None},
                {"call": "open", "target": file, "with": None},
                {"call": "reveal", "paths": [file]},
                {"call": "open", "target": "https://allowed.example/clicked", "with": None},
            ])
            window.close()
            self.assertEqual(app.wait(), (0, ""))


if __name__ == "__main__":
    unittest.main()
