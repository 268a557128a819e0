"""The application's accessibility tree (AT-SPI), read over a private session bus.

GTK draws its menus itself, so their titles, order and accelerators are read from the tree
the toolkit exports, and their items are found on screen through it.
"""

import atexit
import os
import signal
import subprocess
import warnings

from gi.repository import Gio, GLib

from harness.app import xdotool
from harness.timing import wait_for

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class AccessibilityBus:
    """A session bus of its own with the AT-SPI bus on it; `env` is what the program needs.

    Both daemons write nothing into the program's stderr: their output goes nowhere, and they
    are ended by their process ids.
    """

    def __enter__(self):
        started = subprocess.run(
            ["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=True, timeout=10)
        self.address, bus_pid = started.stdout.split()
        self._bus_pid = int(bus_pid)
        self._previous = {name: os.environ.get(name)
                          for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS")}
        launcher_env = {name: value for name, value in os.environ.items()
                        if name != "AT_SPI_BUS_ADDRESS"}
        launcher_env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        self._launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"], env=launcher_env,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.accessibility_address = self._accessibility_bus()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        # This process reads the tree too. The AT-SPI clients, and the engine that hands the bus
        # on to its sandboxed web processes, take the address before the session bus's word.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.address
        os.environ["AT_SPI_BUS_ADDRESS"] = self.accessibility_address
        return self

    @property
    def env(self):
        # Without NO_AT_BRIDGE the toolkit exports its tree.
        return {"DBUS_SESSION_BUS_ADDRESS": self.address,
                "AT_SPI_BUS_ADDRESS": self.accessibility_address, "NO_AT_BRIDGE": None}

    def _accessibility_bus(self):
        """The AT-SPI bus's address, once the launcher has put it on the session bus."""
        connection = Gio.DBusConnection.new_for_address_sync(
            self.address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        try:
            wait_for("org.a11y.Bus on the session bus", lambda: connection.call_sync(
                "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)),
                GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, -1, None).unpack()[0],
                timeout=10)
            return connection.call_sync(
                "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
        finally:
            connection.close_sync(None)

    def __exit__(self, *exc):
        self._launcher.terminate()
        self._launcher.wait()
        os.kill(self._bus_pid, signal.SIGTERM)
        for name, value in self._previous.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value


_shared = None


def shared_bus():
    """The test process's one bus, started at the first call and ended when the process ends:
    the AT-SPI client of this process stays with the first bus it saw."""
    global _shared
    if _shared is None:
        _shared = AccessibilityBus().__enter__()
        atexit.register(_shared.__exit__, None, None, None)
    return _shared


def _pyatspi():
    # Imported late: the client connects to the bus that is current when it loads. Its
    # bindings use deprecated calls of the library, which says so on every use.
    warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
    warnings.filterwarnings("ignore", category=ImportWarning)
    import pyatspi
    return pyatspi


def application(pid):
    """The accessible application of the process `pid`, once it has a menu bar."""
    pyatspi = _pyatspi()

    def exported():
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == pid and find(app, "menu bar"):
                    return app
            except GLib.GError:
                continue  # an application that went away while we looked
        return None
    return wait_for(f"an accessible menu bar of process {pid}", exported)


def find(node, role, name=None):
    """The first node below `node` (depth first) with this role name and, if given, name."""
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        if child.getRoleName() == role and (name is None or child.name == name):
            return child
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def children(node):
    return [node.getChildAtIndex(index) for index in range(node.childCount)]


def key_binding(item):
    """(mnemonic, accelerator) of a menu item, as the toolkit reports them ("t", "<Primary>x")."""
    action = item.queryAction()
    parts = action.getKeyBinding(0).split(";") if action.nActions else []
    parts += [""] * (3 - len(parts))
    return parts[0], parts[2]


def menu_bar(app):
    """The menu bar as [(title, [(label, mnemonic, accelerator) or None for a separator])]."""
    bar = find(app, "menu bar")
    menus = []
    for menu in children(bar):
        entries = []
        for item in children(menu):
            if item.getRoleName() == "separator":
                entries.append(None)
            else:
                entries.append((item.name, *key_binding(item)))
        menus.append((menu.name, entries))
    return menus


def menu_items(node):
    """Every menu item below `node`."""
    found = []
    for child in children(node):
        if child.getRoleName() == "menu item":
            found.append(child)
        found += menu_items(child)
    return found


def is_showing(node):
    return node.getState().contains(_pyatspi().STATE_SHOWING)


def is_enabled(node):
    return node.getState().contains(_pyatspi().STATE_ENABLED)


def centre(node):
    """The centre of the node on screen."""
    extents = node.queryComponent().getExtents(_pyatspi().DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def settled_centre(node):
    """The centre of the node once it stays put from one look to the next: a window that the
    window manager is still moving or resizing shows its menu bar elsewhere a moment later."""
    looks = []

    def look():
        looks.append(centre(node))
        return looks[-2:]
    return wait_for(f"{node.name!r} staying put", look,
                    until=lambda last: len(last) == 2 and last[0] == last[1])[-1]


def below(node, role):
    """The nodes of `role` below `node`, depth first."""
    found = []
    for child in children(node):
        if child is None:
            continue
        if child.getRoleName() == role:
            found.append(child)
        found += below(child, role)
    return found


def buttons(node):
    return below(node, "push button")


def check_boxes(node):
    return below(node, "check box")


def press(button):
    button.queryAction().doAction(0)


def choose(pid, menu_title, item_title):
    """Chooses an item of the menu bar of process `pid` with the mouse, as a user does."""
    bar = find(application(pid), "menu bar")
    menu = find(bar, "menu", menu_title)
    xdotool("mousemove", *settled_centre(menu), "click", 1)
    item = find(menu, "menu item", item_title)
    wait_for(f"{item_title} showing", lambda: is_showing(item))
    xdotool("mousemove", *centre(item), "click", 1)


def texts(node):
    """The names of the labels shown below `node`."""
    found = []
    for child in children(node):
        if child is None or not is_showing(child):
            continue
        if child.getRoleName() == "label" and child.name:
            found.append(child.name)
        found += texts(child)
    return found
