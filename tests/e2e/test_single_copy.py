"""One copy of the application per user: later launches give way to the running one."""

import fcntl
import os
import shutil
import signal
import subprocess
import tempfile
import unittest

from Xlib import Xatom

from harness.app import NO_SESSION_BUS, App, TITLE, WindowManager, xdotool
from harness.service import Service, page
from harness.timing import wait_for

PAGE = page("", head="<script>addEventListener('load', () => report('loaded', 1));</script>")

LAUNCH_ID = "launcher-4242-second-launch"
LOCK = os.path.join("data", "com.keplow.capsule", "instance.lock")


class SessionBus:
    """A session bus of its own, so that parallel tests never find each other's copies."""

    def __enter__(self):
        self.folder = tempfile.mkdtemp(prefix="capsule-bus-")
        self.address = f"unix:path={self.folder}/bus"
        self.process = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1",
             f"--address={self.address}"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        # The address is printed once the bus accepts connections.
        self.process.stdout.readline()
        return self

    def __exit__(self, *exc):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait()
        self.process.stdout.close()
        shutil.rmtree(self.folder)


def page_loads(service):
    return [(method, path) for method, path, _ in service.requests].count(("GET", "/"))


def lock_is_held(home):
    with open(os.path.join(home, LOCK), "rb") as file:
        try:
            fcntl.flock(file, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            return True
        fcntl.flock(file, fcntl.LOCK_UN)
        return False


def windows_titled(app, title=TITLE):
    """Mapped top-level windows of any process with the title, as the window manager lists them."""
    d = app.display()
    clients = d.screen().root.get_full_property(d.intern_atom("_NET_CLIENT_LIST"), Xatom.WINDOW)
    found = []
    for window in clients.value if clients else []:
        window = d.create_resource_object("window", window)
        name = window.get_full_property(d.intern_atom("_NET_WM_NAME"), d.intern_atom("UTF8_STRING"))
        if name and name.value.decode() == title:
            found.append(window.id)
    return found


def active_window(app):
    d = app.display()
    active = d.screen().root.get_full_property(d.intern_atom("_NET_ACTIVE_WINDOW"), Xatom.WINDOW)
    return active.value[0] if active and len(active.value) else None


def startup_id(app, window):
    d = app.display()
    prop = window.window.get_full_property(d.intern_atom("_NET_STARTUP_ID"),
                                           d.intern_atom("UTF8_STRING"))
    return prop.value.decode() if prop else None


def iconic(app, window):
    d = app.display()
    state = window.window.get_full_property(d.intern_atom("WM_STATE"), d.intern_atom("WM_STATE"))
    return bool(state) and state.value[0] == 3  # IconicState


class SecondLaunch(unittest.TestCase):
    def test_brings_the_first_window_forward_and_ends_with_0(self):
        with SessionBus() as bus, WindowManager(), Service({"/": PAGE}) as service, \
                App(env={"DBUS_SESSION_BUS_ADDRESS": bus.address}) as first:
            window = first.wait_window()
            service.report("loaded")
            xdotool("windowminimize", window.id)
            wait_for("minimising", lambda: iconic(first, window))
            # The launcher's startup id goes with the request to the window that answers it.
            with App(home=first.home, env={"DBUS_SESSION_BUS_ADDRESS": bus.address,
                                           "DESKTOP_STARTUP_ID": LAUNCH_ID}) as second:
                self.assertEqual(second.wait(), (0, ""))
            wait_for("the first window coming forward", lambda: (
                not iconic(first, window) and active_window(first) == window.id))
            self.assertEqual(startup_id(first, window), LAUNCH_ID)
            self.assertEqual(windows_titled(first), [window.id])
            self.assertTrue(lock_is_held(first.home))
            self.assertEqual(page_loads(service), 1)
            window.close()
            self.assertEqual(first.wait(), (0, ""))
            self.assertFalse(lock_is_held(first.home))

    def test_a_frozen_first_copy_turns_the_second_away_within_seconds(self):
        with SessionBus() as bus, Service({"/": PAGE}) as service, \
                App(env={"DBUS_SESSION_BUS_ADDRESS": bus.address}) as first:
            window = first.wait_window()
            service.report("loaded")
            # Stopped, the first copy holds its name on the bus and answers nothing there.
            first.process.send_signal(signal.SIGSTOP)
            try:
                with App(home=first.home, env={"DBUS_SESSION_BUS_ADDRESS": bus.address}) as second:
                    status, stderr = second.wait(timeout=10)
                    self.assertEqual(status, 0, stderr)
                    self.assertRegex(stderr, rf"^{TITLE} is already running: another copy uses "
                                             r"its data folder \S+/data/com\.keplow\.capsule\n$")
            finally:
                first.process.send_signal(signal.SIGCONT)
            self.assertEqual(page_loads(service), 1)
            window.close()
            self.assertEqual(first.wait(), (0, ""))

    def test_without_a_session_bus_the_data_folder_turns_it_away(self):
        nowhere = {"DBUS_SESSION_BUS_ADDRESS": NO_SESSION_BUS}
        with Service({"/": PAGE}) as service, App(env=nowhere) as first:
            window = first.wait_window()
            service.report("loaded")
            with App(home=first.home, env=nowhere) as second:
                status, stderr = second.wait()
                self.assertEqual(status, 0)
                self.assertRegex(stderr, rf"^{TITLE} is already running: another copy uses its "
                                         r"data folder \S+/data/com\.keplow\.capsule\n$")
                self.assertEqual(second.windows(), [])
            self.assertEqual(len(first.windows()), 1)
            self.assertEqual(page_loads(service), 1)
            window.close()
            self.assertEqual(first.wait(), (0, ""))
            # The lock goes with the copy that held it.
            with App(home=first.home, env=nowhere) as third:
                third.wait_window().close()
                self.assertEqual(third.wait(), (0, ""))

    def test_two_launches_at_once_make_one_window(self):
        for with_bus in (True, False):
            with self.subTest(with_bus=with_bus), SessionBus() as bus, \
                    Service({"/": PAGE}) as service:
                env = {"DBUS_SESSION_BUS_ADDRESS":
                       bus.address if with_bus else NO_SESSION_BUS}
                with App(env=env) as one, App(home=one.home, env=env) as other:
                    # Which of the two goes on is the race's; the other ends at once.
                    wait_for("one launch ending", lambda: one.process.poll() is not None
                             or other.process.poll() is not None)
                    ended, running = (one, other) if one.process.poll() is not None else (other, one)
                    status, stderr = ended.wait()
                    self.assertEqual(status, 0, stderr)
                    self.assertEqual(stderr == "", with_bus, stderr)
                    window = running.wait_window()
                    service.report("loaded")
                    self.assertEqual(page_loads(service), 1)
                    self.assertEqual(ended.windows(), [])
                    window.close()
                    self.assertEqual(running.wait(), (0, ""))


if __name__ == "__main__":
    unittest.main()
