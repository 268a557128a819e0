#!/usr/bin/env python3
"""A small window that offers files for dragging, as a file manager does.

Usage: drag_source.py X Y PATH...

The window, titled "drag source", asks to be placed with its top-left corner at
(X, Y) and offers the paths as text/uri-list to a drag started on it with the
left button (the test presses and moves the pointer with xdotool). It prints
"ready" once shown and, for every drag, "accepted" or "refused" whenever the
window under the pointer starts or stops taking the drag, and "dropped" or
"cancelled" when it ends.
"""

import sys

# GDK parses sys.argv when it is imported and fails on a name that is not UTF-8; file names
# are bytes, so the arguments are taken first.
ARGS = sys.argv[1:]
del sys.argv[1:]

import gi  # noqa: E402

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

TITLE = "drag source"
SIZE = 100


def say(line):
    print(line, flush=True)


def main():
    x, y, paths = int(ARGS[0]), int(ARGS[1]), ARGS[2:]
    uris = [GLib.filename_to_uri(path, None) for path in paths]
    failed = False

    def on_begin(_widget, context):
        nonlocal failed
        failed = False
        context.connect("action-changed",
                        lambda _context, action: say("accepted" if action else "refused"))

    def on_failed(*_):
        nonlocal failed
        failed = True
        return False  # GTK's usual snap-back animation

    def on_map(*_):
        say("ready")
        return False

    window = Gtk.Window(title=TITLE)
    window.set_default_size(SIZE, SIZE)
    window.move(x, y)
    window.connect("destroy", Gtk.main_quit)
    window.connect("map-event", on_map)

    area = Gtk.EventBox()
    area.add(Gtk.Label(label="drag me"))
    area.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
    area.drag_source_add_uri_targets()
    area.connect("drag-data-get", lambda _w, _c, data, _i, _t: data.set_uris(uris))
    area.connect("drag-begin", on_begin)
    area.connect("drag-failed", on_failed)
    area.connect("drag-end", lambda *_: say("cancelled" if failed else "dropped"))

    window.add(area)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
