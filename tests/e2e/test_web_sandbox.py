"""The engine's web content sandbox: the web process gets namespaces of its own and sees nothing
of the user's files, for root and for an unprivileged user; where the system refuses user
namespaces, the program says so in one line and shows the page without it."""

import contextlib
import os
import signal
import subprocess
import tempfile
import unittest

from harness.app import App, TITLE, binary
from harness.processes import web_processes
from harness.service import Service, page

PROBE = page("", head="""<script>addEventListener('load', () => {
  __SHELL_INTERNALS__.invoke('plugin:opener|open_url', {url: 'https://example.com/'})
    .then(value => report('invoked', {value}), error => report('invoked', {error: String(error)}));
});</script>""")

REFUSED = "Command plugin:opener|open_url not allowed by ACL"

# A letter of the user's, outside the program's own folders.
LETTER = os.path.join("Documents", "letter.txt")

NAMESPACES = ("mnt", "pid", "net", "ipc", "uts", "user")

# The engine keeps the IPC namespace for the X server's shared memory.
SANDBOXED_AS_ROOT = {"mnt", "pid", "net", "uts"}

NOBODY = 65534
AS_NOBODY = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", "--"]

# Below the user's own user namespace, one more is allowed, and taken by the program's: none is
# left for the sandbox, as on a kernel or in a container that refuses them to unprivileged users.
WITHOUT_USER_NAMESPACES = [
    "unshare", "--user", "--map-root-user", "--", "sh", "-c",
    "echo 1 > /proc/sys/user/max_user_namespaces && exec unshare --user "
    f"--map-user={NOBODY} --map-group={NOBODY} -- \"$0\""]


ACCESSIBILITY_BUS = "/usr/share/defaults/at-spi2/accessibility.conf"


class AccessibilityBusOf:
    """An accessibility bus with its registry, run by `uid`, who alone may use it."""

    def __init__(self, uid):
        self.user = ["setpriv", f"--reuid={uid}", f"--regid={uid}", "--clear-groups", "--"]

    def __enter__(self):
        self.bus = subprocess.Popen(
            self.user + ["dbus-daemon", f"--config-file={ACCESSIBILITY_BUS}", "--nofork",
                         "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        # The address is printed once the bus accepts connections.
        self.address = self.bus.stdout.readline().strip()
        self.registry = subprocess.Popen(
            self.user + ["/usr/libexec/at-spi2-registryd"],
            env=dict(os.environ, AT_SPI_BUS_ADDRESS=self.address),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self

    def __exit__(self, *exc):
        for process in (self.registry, self.bus):
            process.send_signal(signal.SIGTERM)
            process.wait()
        self.bus.stdout.close()


def namespaces(pid):
    return {name: os.readlink(f"/proc/{pid}/ns/{name}") for name in NAMESPACES}


def own_namespaces(web_process, program):
    mine, its = namespaces(web_process), namespaces(program)
    return {name for name in NAMESPACES if mine[name] != its[name]}


class WebSandbox(unittest.TestCase):
    def run_program(self, uid=0, wrapper=()):
        """[(own namespaces, whether it sees the user's letter)] of each web process, and the
        program's stderr, of a run as `uid` under `wrapper`."""
        with contextlib.ExitStack() as stack:
            home = stack.enter_context(tempfile.TemporaryDirectory(prefix="capsule-home-"))
            letter = os.path.join(home, LETTER)
            os.makedirs(os.path.dirname(letter))
            with open(letter, "w") as f:
                f.write("Dear future me")
            launch = {}
            if uid:
                os.makedirs(os.path.join(home, "run"), mode=0o700)
                for root, folders, files in os.walk(home):
                    for name in [root] + [os.path.join(root, f) for f in folders + files]:
                        os.chown(name, uid, uid)
                bus = stack.enter_context(AccessibilityBusOf(uid))
                launch = {"program": AS_NOBODY[0],
                          "args": AS_NOBODY[1:] + list(wrapper) + [binary()],
                          "env": {"AT_SPI_BUS_ADDRESS": bus.address}}
            service = stack.enter_context(Service({"/": PROBE}))
            app = stack.enter_context(App(home=home, **launch))
            window = app.wait_window()
            # The page and the bridge work: the call reaches the host, which refuses it.
            self.assertEqual(service.report("invoked"), {"error": REFUSED})
            found = web_processes(app.process.pid)
            self.assertTrue(found, "no web process")
            seen = []
            for pid in found:
                root = f"/proc/{pid}/root"
                self.assertTrue(os.path.isdir(root + "/usr/lib"), "the web process's root")
                seen.append((own_namespaces(pid, app.process.pid),
                             os.path.exists(root + letter)))
            window.close()
            status, stderr = app.wait()
            self.assertEqual(status, 0, stderr)
            return seen, stderr

    def test_web_processes_run_in_namespaces_of_their_own_without_the_users_files(self):
        for name, uid, sandboxed in [("root", 0, SANDBOXED_AS_ROOT),
                                     ("unprivileged", NOBODY, SANDBOXED_AS_ROOT | {"user"})]:
            with self.subTest(name):
                seen, stderr = self.run_program(uid)
                self.assertEqual(stderr, "")
                self.assertEqual(seen, [(sandboxed, False)] * len(seen))

    def test_without_user_namespaces_one_line_says_so_and_the_page_works_unsandboxed(self):
        seen, stderr = self.run_program(NOBODY, WITHOUT_USER_NAMESPACES)
        self.assertRegex(stderr, rf"^{TITLE} shows web pages without the engine's sandbox, which "
                                 r"this system does not allow: bwrap: [^\n]*namespace[^\n]*\n$")
        self.assertEqual(seen, [(set(), True)] * len(seen))


if __name__ == "__main__":
    unittest.main()
