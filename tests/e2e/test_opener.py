"""The opener's click interception and commands in the real engine: refused under the
compiled-in permission set, carried out under a granting one with a recording system opener."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from harness.app import App, test_host
from harness.desktop import TestDesktop
from harness.service import SERVICE_URL, Service
from harness.timing import SLOWDOWN, quiet, wait_for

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
// Waits for `ms` of the test build's time, or until `done()` holds if that comes first.
const settle = async (ms, done = () => false) => {
  for (const end = Date.now() + ms * %d; !done() && Date.now() < end;) {
    await new Promise(resolve => setTimeout(resolve, 20));
  }
};
</script>""" % SLOWDOWN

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
// only the plain same-document link keeps its default action. A case the opener takes over
// waits for its refusal; the others watch a while for one that must not come.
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
    const refused = () => rejections.length > before;
    await (__TAKEN_OVER__.includes(id) ? settle(2000, refused) : settle(300));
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
</body></html>""").replace("__CASES__", json.dumps(CLICK_CASES)).replace(
    "__TAKEN_OVER__", json.dumps(sorted(TAKEN_OVER))).encode()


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
            quiet(1)
            self.assertTrue(service.reports.empty(), "the page was loaded again")
            self.assertEqual([path for _, path, _ in service.requests
                              if path.startswith("/elsewhere")], [])
            window.close()
            self.assertEqual(app.wait(), (0, ""))


def calls_page(calls, then=""):
    """A page that makes the bridge calls in turn, runs `then`, and reports the answers."""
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
  const done = {answers, rejections};
  __THEN__
  report('answers', done);
});
</script></head><body>
<a id="link" href="https://allowed.example/clicked" target="_blank">clicked</a>
</body></html>""").replace("__CALLS__", json.dumps(calls)).replace("__THEN__", then).encode()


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
    return calls_page(calls, then="""
  const click = new MouseEvent('click', {bubbles: true, cancelable: true, composed: true});
  document.getElementById('link').dispatchEvent(click);
  await settle(300);
  done.clickPrevented = click.defaultPrevented;""")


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
                # Missing or out of scope alike, without the system's reasons.
                {"error": "the items cannot be revealed"},
                # Granted commands only; another name of the plugin is refused before it.
                {"error": "Command plugin:opener|open_file not allowed by ACL"},
            ])
            self.assertTrue(seen["clickPrevented"])
            self.assertEqual(seen["rejections"], [])
            launches = wait_for("six launches", self.launches,
                                until=lambda launches: len(launches) >= 6)
            self.assertEqual(launches, [
                {"call": "open", "target": "https://allowed.example/page?x=1", "with": None},
                {"call": "open", "target": "https://apps.example/film", "with": "firefox"},
                {"call": "open", "target": "mailto:someone@example.com", "with": None},
                {"call": "open", "target": file, "with": None},
                {"call": "reveal", "paths": [file]},
                {"call": "open", "target": "https://allowed.example/clicked", "with": None},
            ])
            window.close()
            self.assertEqual(app.wait(), (0, ""))


TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools")

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class PrivateBus:
    """A session bus of the test's own, optionally with a file manager on it."""

    def __init__(self, folder, file_manager=None):
        self.folder = folder
        self.file_manager = file_manager
        self.log = os.path.join(folder, "file-manager.log")

    def __enter__(self):
        config = os.path.join(self.folder, "bus.conf")
        with open(config, "w") as out:
            out.write(BUS_CONFIG.format(folder=self.folder))
        self.daemon = subprocess.Popen(
            ["dbus-daemon", f"--config-file={config}", "--nofork", "--print-address"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.daemon.stdout.readline().strip()
        self.service = None
        if self.file_manager is not None:
            flags = ["--silent"] if self.file_manager == "silent" else []
            self.service = subprocess.Popen(
                [sys.executable, os.path.join(TOOLS, "file_manager.py"), self.address, self.log,
                 *flags], stdout=subprocess.PIPE, text=True)
            if self.service.stdout.readline().strip() != "ready":
                raise AssertionError("the file manager did not start")
        return self

    def shown(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            return [json.loads(line) for line in f]

    def __exit__(self, *exc):
        for process in (self.service, self.daemon):
            if process is not None:
                process.terminate()
                process.wait()
                process.stdout.close()


BROWSER = ("browser", "%u", ["x-scheme-handler/http", "x-scheme-handler/https"])
MAIL = ("mail", "%u", ["x-scheme-handler/mailto"])
EDITOR = ("editor", "%f", ["text/plain"])
FILES = ("files", "%U", ["inode/directory"])
FIREFOX = ("firefox", "%u", [])


class DesktopCommands(unittest.TestCase):
    """The granted commands carried out by the desktop: its applications, chosen by the test's
    MIME defaults, and its file manager on a private session bus."""

    def setUp(self):
        # The granting scope allows the paths /tmp/capsule-opener-*.
        self.folder = os.path.realpath(tempfile.mkdtemp(prefix="capsule-opener-", dir="/tmp"))
        self.addCleanup(shutil.rmtree, self.folder)
        self.file = os.path.join(self.folder, "notes.txt")
        with open(self.file, "w") as f:
            f.write("notes")

    def run_page(self, calls, applications, launches, file_manager=None):
        """The answers to `calls`, the launches they caused (once `launches` are there) and what
        the file manager showed."""
        with PrivateBus(self.folder, file_manager) as bus:
            app = App(program=test_host(), args=["opener-desktop"], env={
                "DBUS_SESSION_BUS_ADDRESS": bus.address,
                "XDG_RUNTIME_DIR": self.folder,
            })
            desktop = TestDesktop(app.home, self.folder, applications)
            with Service({"/": calls_page(calls)}) as service, app:
                window = app.wait_window()
                seen = service.report("answers", timeout=60)
                self.assertEqual(seen["rejections"], [])
                desktop.launched(launches)
                window.close()
                self.assertEqual(app.wait(), (0, ""))
            return seen["answers"], desktop.settled(), bus.shown()

    def test_links_and_files_open_with_their_applications_and_the_file_manager_shows_items(self):
        answers, launches, shown = self.run_page([
            ["plugin:opener|open_url", {"url": "https://allowed.example/page?x=1&y='2' 3"}],
            ["plugin:opener|open_url", {"url": "https://apps.example/film", "with": "firefox"}],
            ["plugin:opener|open_url", {"url": "mailto:someone@example.com"}],
            ["plugin:opener|open_path", {"path": self.file}],
            ["plugin:opener|reveal_item_in_dir", {"paths": [self.file]}],
        ], [BROWSER, MAIL, EDITOR, FILES, FIREFOX], launches=4, file_manager="answering")
        self.assertEqual(answers, [{"ok": None}] * 5)
        self.assertEqual(launches, [
            # The URL as it serialises, as the scope judged it.
            {"app": "browser", "argv": ["https://allowed.example/page?x=1&y=%272%27%203"]},
            {"app": "editor", "argv": [self.file]},
            {"app": "firefox", "argv": ["https://apps.example/film"]},
            {"app": "mail", "argv": ["mailto:someone@example.com"]},
        ])
        self.assertEqual(shown, [{"uris": ["file://" + self.file], "startup_id": ""}])

    def test_without_a_file_manager_reveal_opens_the_folder_and_unknown_applications_fail(self):
        answers, launches, shown = self.run_page([
            ["plugin:opener|reveal_item_in_dir", {"paths": [self.file]}],
            ["plugin:opener|open_url", {"url": "https://apps.example/film", "with": "firefox"}],
        ], [BROWSER, FILES], launches=1)
        self.assertEqual(answers, [
            {"ok": None},
            {"error": "no installed application is named `firefox`"},
        ])
        self.assertEqual(launches, [{"app": "files", "argv": [self.folder]}])
        self.assertEqual(shown, [])

    def test_a_file_manager_that_does_not_answer_is_given_up_for_the_folder(self):
        answers, launches, shown = self.run_page([
            ["plugin:opener|reveal_item_in_dir", {"paths": [self.file]}],
        ], [FILES], launches=1, file_manager="silent")
        self.assertEqual(answers, [{"ok": None}])
        self.assertEqual(launches, [{"app": "files", "argv": [self.folder]}])
        self.assertEqual(shown, [{"uris": ["file://" + self.file], "startup_id": ""}])


if __name__ == "__main__":
    unittest.main()
