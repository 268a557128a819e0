"""The real binary on a Wayland compositor (weston, headless), with an X display beside it as
on a desktop with XWayland: it must choose Wayland."""

import os
import shutil
import socket
import subprocess
import tempfile
import unittest

from harness import accessibility
from harness.accessibility import AccessibilityBus
from harness.app import App, TITLE
from harness.service import Service, page
from harness.timing import wait_for

REFUSED = "Command plugin:opener|open_url not allowed by ACL"

# What the toolkit and the engine write that is not the program's: a compositor without a seat
# (weston's headless one has none), GTK's accessible menu item activated with its menu closed
# (so on X11 too), and a sandboxed web process asking for the desktop portal's settings, which
# a Wayland desktop has and this test's session bus lacks.
TOOLKIT_NOISE = (
    "Failed to read portal settings: GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown",
    "gdk_seat_get_keyboard: assertion 'GDK_IS_SEAT (seat)' failed",
    "gdk_window_get_window_type: assertion 'GDK_IS_WINDOW (window)' failed",
    "invalid cast from 'GtkToplevelAccessible' to 'GtkAccessible'",
    "gtk_accessible_get_widget: assertion 'GTK_IS_ACCESSIBLE (accessible)' failed",
)

PROBE = page("", head="""<script>addEventListener('load', () => {
  __SHELL_INTERNALS__.invoke('plugin:opener|open_url', {url: 'https://example.com/'})
    .then(value => report('invoked', {value}), error => report('invoked', {error: String(error)}));
});</script>""")


class Weston:
    """A headless weston with a runtime folder of its own; `env` is what a client needs."""

    SOCKET = "capsule-wayland"

    def __enter__(self):
        # mkdtemp makes the folder 0700, as Wayland asks of XDG_RUNTIME_DIR.
        self.runtime = tempfile.mkdtemp(prefix="capsule-runtime-")
        self.log = tempfile.TemporaryFile()
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        env.pop("DISPLAY", None)
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", f"--socket={self.SOCKET}", "--idle-time=0"],
            env=env, stdout=self.log, stderr=self.log)
        try:
            self._wait_for_socket()
        except BaseException:
            self.__exit__()
            raise
        return self

    def _wait_for_socket(self):
        path = os.path.join(self.runtime, self.SOCKET)

        def listening():
            if self.process.poll() is not None:
                self.log.seek(0)
                raise AssertionError(f"weston ended: {self.log.read().decode()}")
            # The socket file exists a moment before weston listens on it: only a connection
            # says it is ready.
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
                try:
                    probe.connect(path)
                    return True
                except (FileNotFoundError, ConnectionRefusedError):
                    return False
        wait_for("weston listening", listening)

    @property
    def env(self):
        return {"XDG_RUNTIME_DIR": self.runtime, "WAYLAND_DISPLAY": self.SOCKET,
                "GDK_BACKEND": None}

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()
        self.log.close()
        shutil.rmtree(self.runtime)


class Wayland(unittest.TestCase):
    def test_window_page_bridge_and_closing(self):
        with Weston() as weston, AccessibilityBus() as bus, Service({"/": PROBE}) as service, \
                App(env={**weston.env, **bus.env}) as app:
            self.assertEqual(service.report("invoked"), {"error": REFUSED})
            tree = accessibility.application(app.process.pid)
            frame = accessibility.find(tree, "frame", TITLE)
            self.assertIsNotNone(frame)
            self.assertTrue(accessibility.is_showing(frame))
            # Wayland, not the X display beside it: no X window of the program's exists.
            self.assertEqual(app.windows(), [])
            # No keyboard or pointer in a headless compositor: the menu's own accessible
            # action closes the window.
            bar = accessibility.find(tree, "menu bar")
            menu = accessibility.find(bar, "menu", "File")
            item = accessibility.find(menu, "menu item", "Close Window")
            item.queryAction().doAction(0)
            status, stderr = app.wait()
            self.assertEqual(status, 0)
            self.assertEqual([line for line in stderr.splitlines()
                              if line and not any(noise in line for noise in TOOLKIT_NOISE)], [])


if __name__ == "__main__":
    unittest.main()
