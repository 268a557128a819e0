"""Starts the real binary and looks at its windows through X11."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

from Xlib import X, Xatom, display as xdisplay, error as xerror, protocol

from harness.timing import patience, wait_for

TITLE = "云舟纪事"

# No session bus, as a program finds none: no address, and a runtime folder of its own
# (XDG_RUNTIME_DIR) without one, where parallel tests would meet each other's copies (and the
# user's). A dead address instead would stop the engine's sandbox, which hands the session bus
# on to the web processes.
NO_SESSION_BUS = None


def in_locale(lang):
    """The environment of a user whose only language setting is LANG=lang, with the test build's
    locales."""
    return {"LOCPATH": os.environ["CAPSULE_LOCALES"], "LANG": lang, "LANGUAGE": None,
            "LC_ALL": None, "LC_MESSAGES": None}


def binary():
    return os.environ["CAPSULE_APP"]


def test_host():
    return os.environ["CAPSULE_TEST_HOST"]


class Window:
    def __init__(self, display, window):
        self.display = display
        self.window = window

    @property
    def id(self):
        return self.window.id

    def title(self):
        net_wm_name = self.display.intern_atom("_NET_WM_NAME")
        utf8 = self.display.intern_atom("UTF8_STRING")
        prop = self.window.get_full_property(net_wm_name, utf8)
        return prop.value.decode() if prop else None

    def geometry(self):
        """(x, y, width, height) of the client area in root coordinates."""
        geometry = self.window.get_geometry()
        root = self.display.screen().root
        origin = self.window.translate_coords(root, 0, 0)
        return (-origin.x, -origin.y, geometry.width, geometry.height)

    def states(self):
        """The window manager's state atoms of the window, by name ("_NET_WM_STATE_FULLSCREEN")."""
        prop = self.window.get_full_property(self.display.intern_atom("_NET_WM_STATE"), Xatom.ATOM)
        return {self.display.get_atom_name(atom) for atom in prop.value} if prop else set()

    def has_focus(self):
        focus = self.display.get_input_focus().focus
        return getattr(focus, "id", focus) == self.id

    def focus(self):
        """Gives the window the keyboard focus, once X has put it there."""
        xdotool("windowfocus", self.id)
        wait_for(f"the keyboard focus on window {self.id:#x}", self.has_focus)

    def is_active(self):
        root = self.display.screen().root
        active = root.get_full_property(self.display.intern_atom("_NET_ACTIVE_WINDOW"),
                                        Xatom.WINDOW)
        return bool(active) and self.id in active.value

    def activate(self):
        """Asks the window manager to make the window the active one, once it has."""
        xdotool("windowactivate", self.id)
        wait_for(f"window {self.id:#x} active", self.is_active)

    def close(self):
        """Asks the window to close, as the window manager's close button does."""
        protocols = self.display.intern_atom("WM_PROTOCOLS")
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(
            window=self.window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        self.window.send_event(event, event_mask=X.NoEventMask)
        self.display.flush()


class WindowManager:
    """A real window manager (openbox) for the tests that need one."""

    def __enter__(self):
        self.process = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        d = xdisplay.Display()
        try:
            root = d.screen().root
            check = d.intern_atom("_NET_SUPPORTING_WM_CHECK")
            wait_for("openbox named on the root window",
                     lambda: root.get_full_property(check, Xatom.WINDOW), timeout=10)
            probe = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
            wait_for("openbox framing a window", lambda: self._frames(d, probe), timeout=10)
            probe.destroy()
            d.sync()
        finally:
            d.close()
        return self

    @staticmethod
    def _frames(d, probe):
        """Whether openbox frames `probe` once it is mapped. Openbox names itself on the root
        window before it handles map requests, and one that reaches it in between is lost: the
        window it came from never shows. A request not answered in half a second is made
        again."""
        root = d.screen().root
        probe.map()
        d.sync()
        framed = time.monotonic() + 0.5
        while time.monotonic() < framed:
            if probe.query_tree().parent.id != root.id:
                return True
            time.sleep(0.02)
        probe.unmap()
        d.sync()
        return False

    def __exit__(self, *exc):
        # Not SIGTERM: openbox's handler only sets a flag, which its main loop misses when the
        # signal comes between its last look and its sleep in poll(), and then nothing wakes it.
        # Its own exit request is an X event, which does.
        subprocess.run(["openbox", "--exit"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=True, timeout=patience(10))
        try:
            self.process.wait(timeout=patience(10))
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError("openbox did not end when asked to")
        # Openbox leaves its client list on the root window; a later run without a window
        # manager would look for its windows there, and a later openbox would seem started.
        d = xdisplay.Display()
        root = d.screen().root
        for name in ("_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING", "_NET_SUPPORTING_WM_CHECK"):
            root.delete_property(d.intern_atom(name))
        d.close()


def xdotool(*args):
    """Runs xdotool. Its --sync options are not for these tests: some wait without a limit for a
    change the window manager may never make, the others give up silently. A test waits for
    what it needs with wait_for instead."""
    subprocess.run(["xdotool", *map(str, args)], check=True, timeout=patience(30))


class App:
    """One run of the application (or of the test host) with a private home."""

    def __init__(self, home=None, program=None, args=(), env=None, stdout=subprocess.DEVNULL):
        self.program = program or binary()
        self.stdout = stdout
        self.args = list(args)
        self._own_home = home is None
        self.home = home or tempfile.mkdtemp(prefix="capsule-home-")
        self.extra_env = env or {}
        self.process = None
        self.stderr = None
        self._display = None

    def environment(self):
        env = dict(os.environ)
        runtime = os.path.join(self.home, "run")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        settings = {
            "DBUS_SESSION_BUS_ADDRESS": NO_SESSION_BUS,
            "HOME": self.home,
            "XDG_DATA_HOME": os.path.join(self.home, "data"),
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_RUNTIME_DIR": runtime,
            **self.extra_env,
        }
        for name, value in settings.items():
            # None takes a variable out of the environment.
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def start(self):
        self.stderr = tempfile.TemporaryFile()
        # A session of its own gathers the engine's helper processes in the program's group.
        self.process = subprocess.Popen([self.program, *self.args], env=self.environment(),
                                        stdout=self.stdout, stderr=self.stderr,
                                        start_new_session=True)
        return self

    def display(self):
        if self._display is None:
            self._display = xdisplay.Display()
        return self._display

    def windows(self):
        """Top-level windows of this process."""
        d = self.display()
        pid_atom = d.intern_atom("_NET_WM_PID")
        root = d.screen().root
        # A reparenting window manager lists the clients; without one they are the root's children.
        clients = root.get_full_property(d.intern_atom("_NET_CLIENT_LIST"), Xatom.WINDOW)
        candidates = ([d.create_resource_object("window", w) for w in clients.value] if clients
                      else root.query_tree().children)
        found = []
        for child in candidates:
            try:
                prop = child.get_full_property(pid_atom, Xatom.CARDINAL)
                if prop and prop.value[0] == self.process.pid:
                    if child.get_attributes().map_state == X.IsViewable:
                        found.append(Window(d, child))
            except xerror.BadWindow:
                continue  # gone while we looked
        return found

    def wait_window(self, title=TITLE, timeout=30, every=0.1):
        def shown():
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended with {self.process.returncode} "
                                     f"before showing a window: {self.read_stderr()}")
            return next((window for window in self.windows()
                         if title is None or window.title() == title), None)
        return wait_for(f"a window titled {title!r}", shown, timeout, every=every)

    def wait(self, timeout=30):
        """Waits for the process to end; returns (status, stderr text)."""
        timeout = patience(timeout)
        try:
            status = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError(f"the program did not end within {timeout} s")
        return status, self.read_stderr()

    def read_stderr(self):
        self.stderr.seek(0)
        return self.stderr.read().decode(errors="replace")

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.process:
            self._end_helpers()
        if self._display is not None:
            self._display.close()
            self._display = None
        if self.stderr:
            self.stderr.close()

    def _end_helpers(self, timeout=10):
        """The engine's helper processes outlive the program briefly and still write into its
        home (shader caches); the home can go only once they are gone."""
        deadline = time.monotonic() + timeout
        try:
            while time.monotonic() < deadline:
                os.killpg(self.process.pid, 0)
                time.sleep(0.05)
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        if self._own_home:
            _remove_home(self.home)


def _remove_home(path, timeout=10):
    # The engine's helper processes outlive the program by a moment and may still be writing
    # their caches there.
    deadline = time.monotonic() + timeout
    while True:
        try:
            return shutil.rmtree(path)
        except OSError:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.1)
