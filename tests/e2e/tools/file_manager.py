#!/usr/bin/env python3
"""A stand-in for the desktop's file manager on a private session bus.

Usage: file_manager.py ADDRESS LOG [--silent]

Owns org.freedesktop.FileManager1 on the bus at ADDRESS and appends one JSON line per
ShowItems call to LOG: {"uris": [...], "startup_id": "..."}. It answers each call at once, or,
with --silent, never (as a hung file manager would). Prints "ready" once it owns the name.
"""

import json
import sys

from gi.repository import Gio, GLib

NAME = "org.freedesktop.FileManager1"
PATH = "/org/freedesktop/FileManager1"
INTERFACE = Gio.DBusNodeInfo.new_for_xml("""
<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowItems">
      <arg type="as" name="URIs" direction="in"/>
      <arg type="s" name="StartupId" direction="in"/>
    </method>
  </interface>
</node>""").interfaces[0]


def main():
    address, log = sys.argv[1], sys.argv[2]
    silent = "--silent" in sys.argv[3:]
    unanswered = []
    loop = GLib.MainLoop()

    def on_call(connection, sender, path, interface, method, parameters, invocation):
        uris, startup_id = parameters.unpack()
        with open(log, "a") as out:
            out.write(json.dumps({"uris": uris, "startup_id": startup_id}) + "\n")
        if silent:
            unanswered.append(invocation)
        else:
            invocation.return_value(None)

    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    bus.register_object(PATH, INTERFACE, on_call, None, None)
    Gio.bus_own_name_on_connection(bus, NAME, Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: print("ready", flush=True),
                                   lambda *_: loop.quit())
    loop.run()


if __name__ == "__main__":
    main()
