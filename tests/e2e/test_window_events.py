"""Window and file-drop events as page listeners receive them, under a real window manager.

The compiled-in permission set lets no page listen, so the emissions are checked with the
test host's "events-granted" scenario, whose permission set lets the test service's page
listen; the real binary must deliver nothing.
"""

import os
import queue
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from Xlib import Xatom

from harness.app import App, WindowManager, test_host, xdotool
from harness.service import Service, page
from harness.timing import patience, wait_for

DRAG_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tools", "drag_source.py")

WINDOW_EVENTS = ["shell://resize", "shell://move", "shell://focus", "shell://blur",
                 "shell://close-requested", "shell://destroyed", "shell://scale-change",
                 "shell://theme-changed", "shell://window-created", "shell://webview-created"]
DRAG_EVENTS = ["shell://drag-enter", "shell://drag-over", "shell://drag-drop",
               "shell://drag-leave"]

# Reports go out one after another, so the test sees them in the order the page saw them.
# The page's own drags still start (dragstart); no drag may reach it as a drop target.
PAGE_HELPERS = """<script>
let reports = Promise.resolve();
window.send = (kind, data) => { reports = reports.then(() => report(kind, data)); };
for (const type of ['dragstart', 'dragenter', 'dragover', 'dragleave', 'drop']) {
  document.addEventListener(type, () => send('dom-drag', type), true);
}
</script>"""

# A link the page's own drag can start from.
LINK = ("<a href='http://127.0.0.1:9/elsewhere' style='position: absolute; left: 40px; "
        "top: 40px; font-size: 40px'>a link</a>")

LISTENING_PAGE = page(LINK, head=PAGE_HELPERS + """<script>
const shell = window.__SHELL_INTERNALS__;
const listen = (event, handler) => shell.invoke('plugin:event|listen',
    {event, target: {kind: 'Any'}, handler: shell.transformCallback(handler)});
addEventListener('load', async () => {
  for (const event of %s) {
    const id = await listen(event, async (e) => {
      send('event', {event: e.event, payload: e.payload});
      if (e.event !== 'shell://close-requested') return;
      // Takes the decision over once, then leaves the next close to the window.
      await shell.invoke('plugin:event|unlisten', {event: e.event, eventId: id});
      window.__SHELL_EVENT_PLUGIN_INTERNALS__.unregisterListener(e.event, id);
      send('unlistened', e.event);
    });
  }
  send('listening', {width: innerWidth, height: innerHeight});
});
</script>""" % (WINDOW_EVENTS + DRAG_EVENTS))

# Listens for the close request, then leaves for a document that does not.
LEAVING_PAGE = page("", head="""<script>
const shell = window.__SHELL_INTERNALS__;
addEventListener('load', async () => {
  if (location.search) return report('elsewhere', location.search);
  await shell.invoke('plugin:event|listen', {event: 'shell://close-requested',
                                             target: {kind: 'Window', label: 'main'},
                                             handler: shell.transformCallback(() => {})});
  await report('listening', {});
  location.search = '?next';
});
</script>""")

# A stand-in for the page-side listener table that reports every look-up, so any delivery
# of an event, to any listener, shows. F2 is answered after whatever came before it.
REFUSED_PAGE = page("", head=PAGE_HELPERS + """<script>
Object.defineProperty(window, '__internal_unstable_listeners_object_id__', {
  value: new Proxy({}, {get: (_, event) => { send('delivered', String(event)); }}),
});
addEventListener('keydown', e => { if (e.key === 'F2') send('probed', {}); });
const shell = window.__SHELL_INTERNALS__;
addEventListener('load', async () => {
  const refusals = [];
  for (const event of %s) {
    try {
      await shell.invoke('plugin:event|listen', {event, target: {kind: 'Any'},
                                                 handler: shell.transformCallback(() =>
                                                   send('delivered', event))});
      refusals.push('listening to ' + event);
    } catch (error) {
      refusals.push(error);
    }
  }
  send('refused', [...new Set(refusals)]);
});
</script>""" % (WINDOW_EVENTS + DRAG_EVENTS))


ANY = object()


class PageLog:
    """What the page reports, read in order; `seen` keeps everything read so far."""

    def __init__(self, service):
        self.service = service
        self.seen = []

    def until(self, satisfied, what, timeout=20):
        """The reports from here up to and including the first one that satisfies `satisfied`."""
        taken = []
        deadline = time.monotonic() + patience(timeout)
        while True:
            try:
                entry = self.service.reports.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise AssertionError(f"the page never reported {what}; it reported {taken}")
            if entry["kind"] == "page-error":
                raise AssertionError(f"the page failed: {entry['data']}")
            taken.append(entry)
            self.seen.append(entry)
            if satisfied(entry):
                return taken

    def until_event(self, name, payload=ANY):
        return self.until(lambda e: is_event(e, name) and (payload is ANY or
                                                           e["data"]["payload"] == payload),
                          name if payload is ANY else f"{name} with {payload}")

    def kind(self, kind):
        return self.until(lambda e: e["kind"] == kind, kind)[-1]["data"]


def is_event(entry, name):
    return entry["kind"] == "event" and entry["data"]["event"] == name


def names(entries):
    return [e["data"]["event"] if e["kind"] == "event" else e["kind"] for e in entries]


def drag_events(entries):
    """The drag events among the reports (the click on the source also blurs the window)."""
    return [e for e in entries if e["kind"] != "event" or e["data"]["event"] in DRAG_EVENTS]


def payloads(entries, name):
    return [e["data"]["payload"] for e in entries if is_event(e, name)]


def frame_extents(window):
    """(left, top) of the window manager's frame, from _NET_FRAME_EXTENTS."""
    prop = window.window.get_full_property(
        window.display.intern_atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL)
    left, _, top, _ = prop.value
    return left, top


def frame_origin(window):
    """Root position of the window manager's frame around the window."""
    child = window.window
    root = window.display.screen().root
    while (parent := child.query_tree().parent).id != root.id:
        child = parent
    geometry = child.get_geometry()
    return geometry.x, geometry.y


class DragSource(App):
    """The drag-source tool, reporting the end of each drag on its standard output."""

    def __init__(self, x, y, paths):
        super().__init__(program=sys.executable, args=[DRAG_SOURCE, x, y, *paths])
        self.lines = queue.Queue()

    def start(self):
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen([self.program, *map(str, self.args)],
                                        env=self.environment(), stdout=subprocess.PIPE,
                                        stderr=self.stderr, text=True, start_new_session=True)
        threading.Thread(target=self._read, daemon=True).start()
        return self

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.strip())

    def stop(self):
        super().stop()
        if self.process:
            self.process.stdout.close()

    def until(self, *wanted, timeout=10):
        """The next of the source's lines that is one of `wanted`, passing over the others."""
        deadline = time.monotonic() + patience(timeout)
        passed = []
        while True:
            try:
                line = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise AssertionError(f"the drag source never said {' or '.join(wanted)}; it said "
                                     f"{passed}: {self.read_stderr()}")
            if line in wanted:
                return line
            passed.append(line)

    def centre(self):
        x, y, width, height = self.wait_window(title="drag source").geometry()
        return x + width // 2, y + height // 2


def glide(start, end, steps=12):
    """Moves the pointer from start to end in small steps, as a hand does."""
    (x0, y0), (x1, y1) = start, end
    for i in range(1, steps + 1):
        xdotool("mousemove", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
        time.sleep(0.03)


class Fixture:
    """A window manager, the drag source at the left edge and the app on the test service."""

    def __init__(self, test, routes, program=None, args=(), env=None, page_listens=False):
        self.test = test
        self.routes = routes
        self.program = program
        self.args = args
        self.env = env
        self.page_listens = page_listens
        self.menu_bar = None

    def start(self):
        test = self.test
        folder = tempfile.TemporaryDirectory(prefix="capsule-drop-")
        test.addCleanup(folder.cleanup)
        # Names as a file manager hands them over: with a space and outside ASCII, and one
        # that is not UTF-8 at all (file names are bytes), which the page sees made readable.
        readable = os.path.join(folder.name, "time capsule 记事.txt")
        raw_name = os.path.join(folder.name.encode(), b"latin-1 caf\xe9.txt")
        for name in (readable, raw_name):
            with open(name, "w") as f:
                f.write("a letter to the future\n")
        self.paths = [readable, os.fsdecode(raw_name)]
        self.page_paths = [readable, raw_name.decode(errors="replace")]
        test.enterContext(WindowManager())
        # The source comes first, so that the app, started after it, is the active window.
        self.source = test.enterContext(DragSource(4, 300, self.paths))
        self.source.until("ready")
        self.service = test.enterContext(Service(self.routes))
        self.log = PageLog(self.service)
        self.app = test.enterContext(App(program=self.program, args=self.args, env=self.env))
        self.window = self.app.wait_window()
        return self

    def measure_menu_bar(self, web_view_height):
        self.menu_bar = self.window.geometry()[3] - web_view_height
        return self.menu_bar

    def web_view_origin(self):
        """Root position of the web view's top-left corner: below the menu bar."""
        x, y, _, _ = self.window.geometry()
        return x, y + self.menu_bar

    def drag(self, to, back_to_source=False):
        """Drags the file from the source to `to` (web view points), then drops it there or
        takes it back to the source first. Returns how the source saw the drag end and what the
        page reported until the button was let go: each step waits until the drag has arrived,
        as the source and, where it listens, the page see it."""
        ox, oy = self.web_view_origin()
        start = self.source.centre()
        target = (ox + to[0], oy + to[1])
        reported = []
        xdotool("mousemove", *start)
        xdotool("mousedown", 1)
        glide(start, (start[0] + 20, start[1]), steps=4)
        glide((start[0] + 20, start[1]), target)
        self.source.until("accepted")
        if self.page_listens:
            reported += self.log.until_event("shell://drag-over",
                                             {"position": {"x": to[0], "y": to[1]}})
        if back_to_source:
            glide(target, start)
            self.source.until("refused")
            if self.page_listens:
                reported += self.log.until_event("shell://drag-leave")
        xdotool("mouseup", 1)
        return self.source.until("dropped", "cancelled"), reported


class GrantedListeners(unittest.TestCase):
    """The test host's permission set lets the service's page listen."""

    def start(self, scale=1):
        fixture = Fixture(self, {"/": LISTENING_PAGE}, program=test_host(),
                          args=["events-granted"], env={"GDK_SCALE": str(scale)},
                          page_listens=True).start()
        listening = fixture.log.kind("listening")
        if scale == 1:
            self.assertEqual((listening["width"], listening["height"]), (1200, 800))
        fixture.measure_menu_bar(listening["height"] * scale)
        return fixture

    def close(self, f):
        """Ends the run as a user would: the first close only reaches the page, which then
        stops listening, so the second one closes the window."""
        f.window.close()
        self.assertEqual(f.log.kind("unlistened"), "shell://close-requested")
        f.window.close()
        self.assertEqual(f.app.wait(), (0, ""))

    def test_resize_move_focus_and_blur(self):
        f = self.start()
        x, y, _, _ = f.window.geometry()
        menu_bar = f.menu_bar

        xdotool("windowsize", f.window.id, 1000, 700)
        resized = f.log.until_event("shell://resize", {"width": 1000, "height": 700 - menu_bar})
        self.assertNotIn("shell://move", names(resized), "a resize in place is no move")

        # A move to where the window already is changes no corner: the next move event is
        # the real move's, and it carries the frame's corner, which the client's (static
        # gravity) is the extents away from.
        left, top = frame_extents(f.window)
        corner = (200 - left, 150 - top)
        xdotool("windowmove", f.window.id, x, y)
        xdotool("windowmove", f.window.id, 200, 150)
        moved = f.log.until_event("shell://move")
        self.assertEqual(payloads(moved, "shell://move"), [{"x": corner[0], "y": corner[1]}])
        self.assertEqual(frame_origin(f.window), corner)

        f.source.wait_window(title="drag source").activate()
        f.log.until_event("shell://blur", None)
        f.window.activate()
        f.log.until_event("shell://focus", None)

        self.close(f)
        self.assertFalse({"shell://window-created", "shell://webview-created"} &
                         set(names(f.log.seen)),
                         "creation events go out before any page can listen")

    def test_sizes_and_positions_are_in_physical_pixels(self):
        # At scale 2 the 1200 x 800 window outgrows the 1440 x 900 screen; the window manager
        # fits it in, and the test makes it a size of its own.
        f = self.start(scale=2)
        xdotool("windowsize", f.window.id, 1600, 1400)
        f.log.until_event("shell://resize", {"width": 1600, "height": 1400 - f.menu_bar})

        # Each corner as the X server has it, also one device pixel apart. The client area goes
        # where it is moved (static gravity) and the frame's corner is its extents away; the
        # frame is looked at once the page has the move.
        left, top = frame_extents(f.window)
        for x in (101, 102):
            xdotool("windowmove", f.window.id, x, 61)
            corner = (x - left, 61 - top)
            f.log.until_event("shell://move", {"x": corner[0], "y": corner[1]})
            self.assertEqual(frame_origin(f.window), corner)
        self.close(f)

    def test_file_drop_and_a_drag_that_leaves(self):
        f = self.start()
        ended, reported = f.drag(to=(300, 200))
        self.assertEqual(ended, "dropped")
        dropped = drag_events(reported + f.log.until_event("shell://drag-drop"))
        self.assertEqual(names(dropped)[0], "shell://drag-enter")
        self.assertEqual(set(names(dropped)[1:-1]), {"shell://drag-over"})
        enter, drop = dropped[0]["data"]["payload"], dropped[-1]["data"]["payload"]
        self.assertEqual(list(enter), ["paths", "position"])
        self.assertEqual(enter["paths"], f.page_paths)
        self.assertEqual(drop, {"paths": f.page_paths, "position": {"x": 300, "y": 200}})
        overs = payloads(dropped, "shell://drag-over")
        self.assertTrue(all(list(over) == ["position"] for over in overs), overs)
        self.assertEqual(overs[-1], {"position": {"x": 300, "y": 200}})

        ended, reported = f.drag(to=(500, 400), back_to_source=True)
        self.assertEqual(ended, "cancelled")
        left = drag_events(reported)
        self.assertEqual(names(left)[0], "shell://drag-enter")
        self.assertEqual(left[-1]["data"]["payload"], None)
        self.assertNotIn("shell://drag-drop", names(left))

        self.assertNotIn("dom-drag", names(dropped + left), "no DOM drag event at all")
        # The close request reaches the page after whatever the drag made the host do.
        closing = len(f.log.seen)
        self.close(f)
        self.assertEqual(names(drag_events(f.log.seen[closing:])), ["unlistened"],
                         "nothing after the leave")

    def test_a_drag_from_the_page_itself_is_taken_too(self):
        f = self.start()
        ox, oy = f.web_view_origin()
        start, end = (ox + 70, oy + 60), (ox + 600, oy + 400)
        xdotool("mousemove", *start)
        xdotool("mousedown", 1)
        glide(start, end)
        reported = f.log.until_event("shell://drag-over", {"position": {"x": 600, "y": 400}})
        xdotool("mouseup", 1)
        dropped = drag_events(reported + f.log.until_event("shell://drag-drop"))
        self.assertEqual(names(dropped)[:2], ["dom-drag", "shell://drag-enter"])
        # A link is no file: the phases come without paths to report.
        self.assertEqual(dropped[1]["data"]["payload"]["paths"], [])
        self.assertEqual(dropped[-1]["data"]["payload"],
                         {"paths": [], "position": {"x": 600, "y": 400}})
        # The close request reaches the page after whatever the drag made the host do.
        closing = len(f.log.seen)
        self.close(f)
        dom = [e["data"] for e in dropped + f.log.seen[closing:] if e["kind"] == "dom-drag"]
        self.assertEqual(dom, ["dragstart"], "the page starts its drag but is no drop target")

    def test_a_close_request_with_a_listener_leaves_the_window_open(self):
        f = self.start()
        f.window.close()
        f.log.until_event("shell://close-requested", None)
        self.assertEqual(f.log.kind("unlistened"), "shell://close-requested")
        # The page has had its say, which the host answered after it kept the window.
        self.assertIsNone(f.app.process.poll())
        self.assertEqual([w.id for w in f.app.windows()], [f.window.id])

        # The page no longer listens: the next close goes through.
        f.window.close()
        self.assertEqual(f.app.wait(), (0, ""))

    def test_a_listener_of_a_previous_document_does_not_keep_the_window_open(self):
        f = Fixture(self, {"/": LEAVING_PAGE}, program=test_host(), args=["events-granted"]).start()
        f.log.kind("listening")
        self.assertEqual(f.log.kind("elsewhere"), "?next")
        f.window.close()
        self.assertEqual(f.app.wait(timeout=10), (0, ""))


class CompiledInPermissions(unittest.TestCase):
    """The real binary: no page can listen, and nothing is delivered."""

    def test_no_event_reaches_the_page_and_closing_works(self):
        f = Fixture(self, {"/": REFUSED_PAGE}).start()
        refused = f.log.kind("refused")
        self.assertEqual(refused, ["Command plugin:event|listen not allowed by ACL"])
        f.measure_menu_bar(800)

        xdotool("windowsize", f.window.id, 1000, 700)
        wait_for("the window 1000 x 700", lambda: f.window.geometry()[2:],
                 until=lambda size: size == (1000, 700))
        xdotool("windowmove", f.window.id, 200, 150)
        wait_for("the window at 200, 150", lambda: f.window.geometry()[:2],
                 until=lambda corner: corner == (200, 150))
        f.source.wait_window(title="drag source").activate()
        f.window.activate()
        self.assertEqual(f.drag(to=(300, 200))[0], "dropped")
        # The page hears the key after whatever the host did for the window and the drop.
        f.window.activate()
        xdotool("key", "F2")
        reported = f.log.until(lambda e: e["kind"] == "probed", "the key")
        self.assertEqual([e for e in reported if e["kind"] in ("delivered", "dom-drag")], [])

        f.window.close()
        self.assertEqual(f.app.wait(), (0, ""))


if __name__ == "__main__":
    unittest.main()
