"""The default menu bar on the real binary: its items as the accessibility tree shows them,
its shortcuts acting on the page, and its items chosen with the mouse."""

import subprocess
import time
import unittest

from harness import accessibility
from harness.accessibility import shared_bus
from harness.app import App, TITLE, WindowManager, test_host, xdotool
from harness.menu_bars import ENGLISH as MENU_BAR
from harness.service import Service, page
from harness.timing import patience, wait_for

ABOUT = "About " + TITLE

# Two text fields, the first focused with the caret after "al". F2 makes the page report its
# state; it also serves as a barrier, since the page sees F2 only after whatever the keys
# before it made the host do.
FIELDS_SCRIPT = """<script>
const seen = [];
const strays = [];
const state = () => {
  const a = document.getElementById('a'), b = document.getElementById('b');
  const focused = document.activeElement;
  return {focus: focused.id, a: a.value, b: b.value,
          selection: [focused.selectionStart, focused.selectionEnd],
          keys: seen.splice(0), strays: strays.splice(0)};
};
addEventListener('keydown', e => {
  if (e.key === 'F2') return report('state', state());
  if (CANCEL_SELECT_ALL && e.ctrlKey && e.key === 'a') e.preventDefault();
  if (!['Control', 'Shift'].includes(e.key)) {
    seen.push((e.ctrlKey ? 'Ctrl+' : '') + (e.shiftKey ? 'Shift+' : '') + e.key);
  }
}, true);
// What no menu choice may cause: input events of its own, messages, navigation, deliveries
// of the host's event machinery, or events dispatched by script.
const strayTypes = ['keydown', 'keyup', 'keypress', 'mousedown', 'mouseup', 'click', 'auxclick',
                    'dblclick', 'contextmenu', 'pointerdown', 'pointerup', 'wheel', 'message',
                    'beforeunload', 'pagehide', 'hashchange', 'popstate', 'storage'];
for (const type of strayTypes) {
  addEventListener(type, e => { if (e.key !== 'F2') strays.push(e.type); }, true);
}
const dispatch = EventTarget.prototype.dispatchEvent;
EventTarget.prototype.dispatchEvent = function (event) {
  strays.push('dispatched ' + event.type);
  return dispatch.call(this, event);
};
window.__internal_unstable_listeners_function_id__ = data => {
  strays.push('delivered ' + JSON.stringify(data));
};
addEventListener('load', () => {
  const a = document.getElementById('a');
  a.focus();
  a.setSelectionRange(2, 2);
  report('ready', {focused: document.hasFocus(), size: [innerWidth, innerHeight]});
});
addEventListener('resize', () => report('size', [innerWidth, innerHeight]));
addEventListener('click', () => document.documentElement.requestFullscreen());
</script>"""


# Under the test host's "events-granted" permissions: reports the window's close request, then
# stops listening, so that the request is left to the window from then on.
CLOSE_LISTENER = """<script>
addEventListener('load', async () => {
  const shell = window.__SHELL_INTERNALS__;
  const event = 'shell://close-requested';
  const id = await shell.invoke('plugin:event|listen', {
    event, target: {kind: 'Any'}, handler: shell.transformCallback(async () => {
      await shell.invoke('plugin:event|unlisten', {event, eventId: id});
      window.__SHELL_EVENT_PLUGIN_INTERNALS__.unregisterListener(event, id);
      report('close-requested', {});
    })});
  report('listening', {});
});
</script>"""


def fields(cancel_select_all=False, listen_for_close=False):
    flag = f"<script>const CANCEL_SELECT_ALL = {str(cancel_select_all).lower()};</script>"
    scripts = flag + FIELDS_SCRIPT + (CLOSE_LISTENER if listen_for_close else "")
    return page("<input id='a' value='alpha beta'><input id='b'>", head=scripts)


def clipboard():
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                            timeout=10)
    return result.stdout.decode() if result.returncode == 0 else None


class MenuTest(unittest.TestCase):
    def start(self, wm=False, listen_for_close=False, **options):
        """The application on the fields page; returns the page's first report. A page that
        listens for the close request needs the test host's permissions."""
        self.service = self.enterContext(
            Service({"/": fields(listen_for_close=listen_for_close, **options)}))
        if wm:
            self.enterContext(WindowManager())
        program, args = (test_host(), ["events-granted"]) if listen_for_close else (None, ())
        self.app = self.enterContext(App(program=program, args=args, env=shared_bus().env))
        self.window = self.app.wait_window()
        ready = self.service.report("ready")
        if listen_for_close:
            self.service.report("listening")
        return ready

    def assertClosesAsTheCloseButtonDoes(self, close):
        """`close` asks for a close, as the close button does and Quit does not: the page hears
        of it first; the next one closes the window."""
        self.start(listen_for_close=True)
        close()
        self.service.report("close-requested")
        close()
        self.assertEndsCleanly()

    def probe(self):
        xdotool("key", "F2")
        return self.service.report("state")

    def size_until(self, accept, timeout=10):
        """The first size the page reports that `accept` takes."""
        deadline = time.monotonic() + patience(timeout)
        while True:
            size = self.service.report("size", timeout)
            if accept(size):
                return size
            self.assertLess(time.monotonic(), deadline, f"the page is {size}")

    def choose(self, menu_title, item_title):
        accessibility.choose(self.app.process.pid, menu_title, item_title)

    def assertEndsCleanly(self, timeout=30):
        self.assertEqual(self.app.wait(timeout), (0, ""))


class MenuBarItems(MenuTest):
    def test_menus_items_and_accelerators_in_order(self):
        self.start()
        app = accessibility.application(self.app.process.pid)
        self.assertEqual(accessibility.menu_bar(app), MENU_BAR)
        disabled = [item.name for item in accessibility.menu_items(app)
                    if not accessibility.is_enabled(item)]
        self.assertEqual(disabled, [])
        self.window.close()
        self.assertEndsCleanly()

    def test_alt_and_a_titles_underlined_letter_opens_its_menu(self):
        self.start()
        app = accessibility.application(self.app.process.pid)
        bar = accessibility.find(app, "menu bar")
        self.assertEqual([(menu.name, accessibility.key_binding(menu)[0])
                          for menu in accessibility.children(bar)],
                         [(TITLE, ""), ("File", "<Alt>f"), ("Edit", "<Alt>e"), ("View", "<Alt>v"),
                          ("Window", "<Alt>w")])
        for key, title, item in [("alt+f", "File", "Close Window"), ("alt+v", "View", "Zoom In")]:
            with self.subTest(key=key):
                xdotool("key", key)
                shown = accessibility.find(accessibility.find(bar, "menu", title), "menu item",
                                           item)
                wait_for(f"{item} showing", lambda: accessibility.is_showing(shown))
                xdotool("key", "Escape")
                wait_for(f"{item} gone", lambda: not accessibility.is_showing(shown))
        self.window.close()
        self.assertEndsCleanly()


class Shortcuts(MenuTest):
    def test_editing_shortcuts_act_on_the_focused_field_once(self):
        self.assertTrue(self.start()["focused"])
        xdotool("key", "ctrl+a")
        state = self.probe()
        self.assertEqual((state["focus"], state["selection"], state["keys"]),
                         ("a", [0, 10], ["Ctrl+a"]))
        xdotool("key", "ctrl+c")
        wait_for("the clipboard", clipboard, until=lambda text: text == "alpha beta")
        xdotool("key", "End", "shift+Left", "shift+Left", "shift+Left", "shift+Left", "ctrl+x")
        self.assertEqual(self.probe()["a"], "alpha ")
        wait_for("the clipboard", clipboard, until=lambda text: text == "beta")
        xdotool("key", "Tab", "ctrl+v")
        state = self.probe()
        self.assertEqual((state["focus"], state["b"]), ("b", "beta"))
        # Undo runs once: a second one would bring back the cut in the other field.
        xdotool("key", "ctrl+z")
        state = self.probe()
        self.assertEqual((state["a"], state["b"]), ("alpha ", ""))
        xdotool("key", "shift+ctrl+z")
        state = self.probe()
        self.assertEqual((state["a"], state["b"], state["keys"]),
                         ("alpha ", "beta", ["Ctrl+Shift+Z"]))
        self.window.close()
        self.assertEndsCleanly()

    def test_a_page_that_cancels_the_keydown_keeps_its_selection(self):
        self.start(cancel_select_all=True)
        xdotool("key", "ctrl+a")
        state = self.probe()
        self.assertEqual((state["selection"], state["keys"]), ([2, 2], ["Ctrl+a"]))
        self.window.close()
        self.assertEndsCleanly()

    def test_ctrl_w_closes_the_window(self):
        self.assertClosesAsTheCloseButtonDoes(lambda: xdotool("key", "ctrl+w"))

    def test_ctrl_q_ends_at_once(self):
        self.start()
        xdotool("key", "ctrl+q")
        self.assertEndsCleanly(timeout=5)

    def test_f11_full_screen_hides_the_menu_bar_and_f11_or_escape_leaves_it(self):
        self.assertEqual(self.start(wm=True)["size"], [1200, 800])
        for leave in ("F11", "Escape"):
            with self.subTest(leave=leave):
                xdotool("key", "F11")
                # The page fills the whole 1440 x 900 screen: no menu bar above it.
                self.size_until(lambda size: size == [1440, 900])
                self.assertIn("_NET_WM_STATE_FULLSCREEN", self.window.states())
                xdotool("key", leave)
                self.size_until(lambda size: size == [1200, 800])
                self.assertNotIn("_NET_WM_STATE_FULLSCREEN", self.window.states())
                # The page saw both keys first.
                self.assertEqual(self.probe()["keys"], ["F11", leave])
        self.window.close()
        self.assertEndsCleanly()

    def test_the_pages_own_full_screen_hides_the_menu_bar_until_it_ends(self):
        self.start(wm=True)
        # A click is the gesture the Fullscreen API needs.
        xdotool("mousemove", "--window", self.window.id, 600, 400, "click", 1)
        self.size_until(lambda size: size == [1440, 900])
        xdotool("key", "Escape")
        self.size_until(lambda size: size == [1200, 800])
        self.window.close()
        self.assertEndsCleanly()

    def test_ctrl_h_belongs_to_the_field(self):
        self.start(wm=True)
        xdotool("key", "ctrl+h", "h")
        state = self.probe()
        self.assertEqual((state["a"], state["keys"]), ("alhpha beta", ["Ctrl+h", "h"]))
        self.assertEqual([w.id for w in self.app.windows()], [self.window.id])
        self.assertNotIn("_NET_WM_STATE_HIDDEN", self.window.states())
        self.window.close()
        self.assertEndsCleanly()


class ChosenItems(MenuTest):
    def test_about_shows_name_and_version(self):
        self.start()
        self.choose(TITLE, ABOUT)
        about = self.app.wait_window(title=ABOUT)
        dialog = accessibility.find(accessibility.application(self.app.process.pid), "dialog")
        self.assertEqual(accessibility.texts(dialog), [TITLE, "1.0.0"])
        credits = accessibility.find(dialog, "toggle button", "Credits")
        self.assertFalse(credits and accessibility.is_showing(credits), "a Credits button")
        about.close()
        wait_for("the About window gone", lambda: [w.title() for w in self.app.windows()],
                 until=lambda titles: titles == [TITLE])
        self.window.focus()
        self.assertEqual(self.probe()["strays"], [])
        self.window.close()
        self.assertEndsCleanly()

    def test_close_window_in_file_ends_the_program(self):
        self.assertClosesAsTheCloseButtonDoes(lambda: self.choose("File", "Close Window"))

    def test_close_window_in_window_ends_the_program(self):
        self.assertClosesAsTheCloseButtonDoes(lambda: self.choose("Window", "Close Window"))

    def test_reload_in_view_loads_the_page_again(self):
        self.start()
        self.choose("View", "Reload")
        self.service.report("ready")
        self.assertEqual([path for method, path, _ in self.service.requests if method == "GET"],
                         ["/", "/"])
        self.window.close()
        self.assertEndsCleanly()

    def test_quit_ends_at_once(self):
        self.start()
        self.choose(TITLE, "Quit " + TITLE)
        self.assertEndsCleanly(timeout=5)

    def test_no_choice_produces_an_event_for_the_page(self):
        self.start(wm=True)
        steps = [("Edit", "Select All", {"selection": [0, 10]}),
                 ("Edit", "Copy", {"a": "alpha beta", "clipboard": "alpha beta"}),
                 ("Edit", "Cut", {"a": ""}),
                 ("Edit", "Paste", {"a": "alpha beta"}),
                 ("Edit", "Undo", {"a": ""}),
                 ("Edit", "Redo", {"a": "alpha beta"}),
                 ("Window", "Zoom", lambda size: size[0] > 1200),
                 ("Window", "Zoom", lambda size: size == [1200, 800]),
                 # The page's zoom: its CSS size shrinks and grows.
                 ("View", "Zoom In", lambda size: size[0] < 1100),
                 ("View", "Zoom Out", lambda size: size == [1200, 800]),
                 ("View", "Zoom Out", lambda size: size[0] > 1300),
                 ("View", "Actual Size", lambda size: size == [1200, 800]),
                 # Last: full screen hides the menu bar.
                 ("View", "Toggle Full Screen", lambda size: size == [1440, 900])]
        for menu, item, expected in steps:
            with self.subTest(item=item):
                self.choose(menu, item)
                if callable(expected):
                    self.size_until(expected)
                    expected = {}
                expected = dict(expected)
                if "clipboard" in expected:
                    copied = expected.pop("clipboard")
                    wait_for("the clipboard", clipboard, until=lambda text: text == copied)
                state = self.probe()
                self.assertEqual({key: state[key] for key in expected}, expected)
                self.assertEqual(state["strays"], [])
        self.window.close()
        self.assertEndsCleanly()


if __name__ == "__main__":
    unittest.main()
