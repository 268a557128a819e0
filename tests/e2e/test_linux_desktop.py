"""What a Linux desktop user expects of the window, on the real binary: browser keys for reload
and history, responses it cannot show keeping the page, dialogs and context menus that fit the
program, and the window icon in the sizes docks pick from."""

import json
import os
import shutil
import tempfile
import unittest

from Xlib import Xatom

from harness import accessibility
from harness.accessibility import shared_bus
from harness.app import App, TITLE, xdotool
from harness.desktop import TestDesktop
from harness.service import Response, Service, page
from harness.timing import wait_for

# Each document has an id of its own; F2 makes the page report it with the frame's, and
# serves as a barrier: the page sees F2 only after whatever the keys before it did.
# A digit key N navigates to the page's Nth link, in the frame the link targets.
DOCUMENT_SCRIPT = """<script>
const id = Math.random().toString(36).slice(2);
const loads = Number(sessionStorage.getItem('loads') || 0) + 1;
sessionStorage.setItem('loads', loads);
const keys = [];
addEventListener('keydown', e => {
  if (e.key === 'F2') {
    const frame = document.querySelector('iframe');
    const data = {id, path: location.pathname, history: history.length, keys: keys.splice(0),
                  frame: frame ? frame.contentWindow.frameId : null, width: innerWidth};
    // Kept alive: the engine cancels the document's requests when it ignores a response of a
    // navigation still pending.
    return fetch('/report', {method: 'POST', keepalive: true,
                             headers: {'Content-Type': 'application/json'},
                             body: JSON.stringify({kind: 'state', data})});
  }
  const name = (e.ctrlKey ? 'Ctrl+' : '') + (e.altKey ? 'Alt+' : '') + e.key;
  if (KEEP.includes(name)) e.preventDefault();
  if (/^[1-9]$/.test(e.key)) {
    const link = document.querySelectorAll('a')[Number(e.key) - 1];
    if (link.target) document.querySelector('iframe').src = link.href;
    else location.href = link.href;
  }
  if (!['Control', 'Shift', 'Alt', 'NumLock'].includes(e.key)) keys.push(name);
});
addEventListener('wheel', e => {
  const name = (e.ctrlKey ? 'Ctrl+' : '') + 'wheel';
  if (KEEP.includes(name)) e.preventDefault();
  keys.push(name + (e.deltaY < 0 ? ' up' : ' down'));
}, {passive: false});
addEventListener('pageshow', () => report('shown', {id, loads, path: location.pathname,
                                                    width: innerWidth}));
</script>"""


def document(body="", keep=()):
    """A page that cancels the keydown of the keys in `keep` ("Ctrl+r", "Alt+ArrowLeft"), and
    the wheel events named there ("Ctrl+wheel")."""
    flag = f"<script>const KEEP = {json.dumps(list(keep))};</script>"
    return page(body, head=flag + DOCUMENT_SCRIPT)


FRAME = page("", head="<script>window.frameId = Math.random().toString(36).slice(2);</script>")


def gets(service, path):
    return [headers for method, target, headers in service.requests
            if method == "GET" and target == path]


class PageTest(unittest.TestCase):
    """The application on one page, which it must still show, and close cleanly, at the end."""

    def start(self, routes):
        self.service = self.enterContext(Service(routes))
        self.app = self.enterContext(App())
        self.window = self.app.wait_window()
        return self.service.report("shown")

    def probe(self):
        xdotool("key", "F2")
        return self.service.report("state")

    def tearDown(self):
        self.window.close()
        self.assertEqual(self.app.wait(), (0, ""))


class BrowserKeys(PageTest):
    def test_f5_and_ctrl_r_reload_and_with_ctrl_or_shift_bypass_the_cache(self):
        first = self.start({"/": document("<a href='/second'>next</a>"), "/second": document()})
        seen = {first["id"]}

        def press(key):
            xdotool("key", key)
            shown = self.service.report("shown")
            self.assertNotIn(shown["id"], seen, "the same document")
            seen.add(shown["id"])

        # The engine reloads a document it once loaded past the cache that way again: each
        # bypassing key has a document of its own, reached by a link.
        for key in ("F5", "ctrl+r", "ctrl+F5", "1", "ctrl+shift+r"):
            with self.subTest(key=key):
                press(key)
        bypassed = {path: [h.get("Cache-Control") == "no-cache" for h in gets(self.service, path)]
                    for path in ("/", "/second")}
        self.assertEqual(bypassed, {"/": [False, False, False, True], "/second": [False, True]})

    def test_a_page_that_cancels_the_keys_keeps_its_document(self):
        keep = ["Ctrl+r", "Alt+ArrowLeft"]
        self.start({"/": document("<a href='/second'>next</a>", keep), "/second": document(keep=keep)})
        xdotool("key", "1")
        second = self.service.report("shown")
        for key, name in [("ctrl+r", "Ctrl+r"), ("alt+Left", "Alt+ArrowLeft")]:
            with self.subTest(key=key):
                xdotool("key", key)
                state = self.probe()
                self.assertEqual((state["id"], state["path"], state["keys"]),
                                 (second["id"], "/second", [name]))
        # F5 still reloads: the next document is the third one loaded, not a later one.
        xdotool("key", "F5")
        self.assertEqual(self.service.report("shown")["loads"], 3)
        self.assertEqual((len(gets(self.service, "/")), len(gets(self.service, "/second"))), (1, 2))

    def test_alt_left_and_alt_right_walk_the_history(self):
        self.start({"/": document("<a href='/second'>next</a>"), "/second": document()})
        xdotool("key", "1")
        self.assertEqual(self.service.report("shown")["path"], "/second")
        xdotool("key", "alt+Left")
        self.assertEqual(self.service.report("shown")["path"], "/")
        xdotool("key", "alt+Right")
        self.assertEqual(self.service.report("shown")["path"], "/second")
        # At the end of the history the key does nothing.
        xdotool("key", "alt+Right")
        state = self.probe()
        self.assertEqual((state["path"], state["history"]), ("/second", 2))


def zoomed_width(percent):
    """The page's width in CSS pixels in the 1200 px view at this zoom."""
    return 1200 * 100 / percent


class Zoom(PageTest):
    def assertZoom(self, width, percent):
        self.assertAlmostEqual(width, zoomed_width(percent), delta=1)

    def keys_until_zoomed(self, percent):
        """The keys the page saw until its width is that of `percent`: the zoom may follow the
        page's verdict on the key or the wheel after the probe's key has reached the page."""
        keys = []

        def width():
            state = self.probe()
            keys.extend(state["keys"])
            return state["width"]
        wait_for(f"the page zoomed to {percent} %", width,
                 until=lambda seen: abs(seen - zoomed_width(percent)) <= 1)
        return keys

    def ctrl_wheel(self, button):
        xdotool("mousemove", "--window", self.window.id, 600, 400,
                "keydown", "ctrl", "click", button, "keyup", "ctrl")

    def test_keys_and_ctrl_wheel_step_as_browsers_do_after_the_page_has_seen_them(self):
        self.assertZoom(self.start({"/": document()})["width"], 100)
        steps = [("ctrl+plus", "Ctrl++", 110), ("ctrl+equal", "Ctrl+=", 120),
                 ("ctrl+KP_Add", "Ctrl++", 133), ("ctrl+minus", "Ctrl+-", 120),
                 ("ctrl+KP_Subtract", "Ctrl+-", 110), ("ctrl+0", "Ctrl+0", 100),
                 ("ctrl+minus", "Ctrl+-", 90), ("ctrl+minus", "Ctrl+-", 80),
                 ("ctrl+KP_0", "Ctrl+0", 100)]
        for key, name, percent in steps:
            with self.subTest(key=key):
                xdotool("key", key)
                self.assertEqual(self.keys_until_zoomed(percent), [name])
        for button, name, percent in [(4, "Ctrl+wheel up", 110), (5, "Ctrl+wheel down", 100),
                                      (5, "Ctrl+wheel down", 90)]:
            with self.subTest(wheel=name):
                self.ctrl_wheel(button)
                self.assertEqual(self.keys_until_zoomed(percent), [name])

    def test_a_page_that_cancels_the_key_or_the_wheel_keeps_its_zoom(self):
        self.start({"/": document(keep=["Ctrl+=", "Ctrl+wheel"])})
        xdotool("key", "ctrl+equal")
        self.ctrl_wheel(4)
        # Ctrl+minus, which the page leaves, comes after them: from 100 % it zooms to 90 %.
        xdotool("key", "ctrl+minus")
        self.assertEqual(self.keys_until_zoomed(90), ["Ctrl+=", "Ctrl+wheel up", "Ctrl+-"])
        # A plain wheel scrolls as ever; the page sees it as the engine's own.
        xdotool("click", 5)
        self.assertEqual(self.probe()["keys"], ["wheel down"])

    def test_the_level_survives_a_restart_and_a_damaged_state_means_actual_size(self):
        home = tempfile.mkdtemp(prefix="capsule-home-")
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        state = os.path.join(home, "data", "com.keplow.capsule", "page-zoom")
        with Service({"/": document()}) as service:
            self.service = service
            with App(home=home) as app:
                window = app.wait_window()
                service.report("shown")
                xdotool("key", "ctrl+plus", "ctrl+plus")
                self.keys_until_zoomed(120)
                window.close()
                self.assertEqual(app.wait(), (0, ""))
            with open(state) as kept:
                self.assertEqual(kept.read(), "120\n")
            self.assertEqual(os.stat(state).st_mode & 0o777, 0o600)
            for damaged, percent in [(None, 120), ("120 percent\n", 100), ("", 100),
                                     ("301\n", 100)]:
                with self.subTest(state=damaged):
                    if damaged is not None:
                        with open(state, "w") as file:
                            file.write(damaged)
                    with App(home=home) as app:
                        window = app.wait_window()
                        self.assertZoom(service.report("shown")["width"], percent)
                        window.close()
                        self.assertEqual(app.wait(), (0, ""))
        # Nothing of the application is left for tearDown.
        self.window = None

    def tearDown(self):
        if self.window is not None:
            super().tearDown()


class FindInPage(PageTest):
    """The find bar, read through the accessibility tree; the page reports its selection, which
    the engine moves to each match it shows, and its focus."""

    TEXT = "<p>apple banana apple cherry Apple pie</p>"
    SELECTION = """<script>
document.addEventListener('selectionchange', () => {
  const selection = getSelection();
  if (!selection.isCollapsed) report('selection', selection.anchorOffset);
});
</script>"""

    def start(self, keep=()):
        self.service = self.enterContext(Service({"/": page(self.TEXT, head=(
            f"<script>const KEEP = {json.dumps(list(keep))};</script>" + DOCUMENT_SCRIPT +
            self.SELECTION))}))
        self.app = self.enterContext(App(env=shared_bus().env))
        self.window = self.app.wait_window()
        return self.service.report("shown")

    def bar(self):
        """(field, count label) of the find bar, or None while it is closed."""
        root = accessibility.application(self.app.process.pid)
        field = accessibility.find(root, "text", "Find in page")
        if field is None or not accessibility.is_showing(field):
            return None
        return field, accessibility.find(field.parent, "label")

    def count_becomes(self, expected):
        def count():
            bar = self.bar()
            return bar and bar[1].name
        wait_for(f"the count {expected!r}", count, until=lambda shown: shown == expected)

    def assertSelectedAt(self, at):
        """The page's next selection starts at `at`."""
        self.assertEqual(self.service.report("selection"), at)

    def test_ctrl_f_counts_the_matches_enter_steps_and_escape_gives_the_page_its_focus(self):
        self.start()
        xdotool("key", "ctrl+f")
        self.count_becomes("")
        xdotool("type", "apple")
        self.count_becomes("3 matches")
        self.assertSelectedAt(0)
        # The steps go round the page's three matches (at 0, 13 and 26): Enter forward,
        # Shift+Enter and Shift+F3 back, F3 and Ctrl+G forward, Ctrl+Shift+G back.
        steps = [("Return", 13), ("Return", 26), ("Return", 0), ("shift+Return", 26),
                 ("shift+F3", 13), ("F3", 26), ("ctrl+g", 0), ("ctrl+shift+g", 26)]
        for key, at in steps:
            with self.subTest(key=key):
                xdotool("key", key)
                self.assertSelectedAt(at)
                self.count_becomes("3 matches")
        xdotool("key", "BackSpace", "z")
        self.count_becomes("No matches")
        xdotool("key", "Escape")
        self.assertIsNone(self.bar())
        # The page has the focus again: it sees the keys, Ctrl+F among them, as it did before
        # the bar opened; those typed into the bar it never saw.
        self.assertEqual(self.probe()["keys"], ["Ctrl+f"])
        xdotool("key", "ctrl+f")
        self.count_becomes("No matches")
        xdotool("key", "Escape")
        self.assertEqual(self.probe()["keys"], ["Ctrl+f"])

    def test_a_page_that_cancels_ctrl_f_keeps_the_key(self):
        self.start(keep=["Ctrl+f"])
        xdotool("key", "ctrl+f")
        self.assertEqual(self.probe()["keys"], ["Ctrl+f"])
        self.assertIsNone(self.bar())


class UnshowableResponses(PageTest):
    def test_attachments_and_unshowable_types_leave_the_page_and_its_frame_in_place(self):
        payload = b"\x00PK-payload"
        links = [("/attachment", Response(payload, "text/plain",
                                          headers={"Content-Disposition": "attachment; filename=a.txt"})),
                 ("/zip", Response(payload, "application/zip")),
                 ("/octet", Response(payload, "application/octet-stream")),
                 ("/framed-attachment", Response(payload, "text/html",
                                                 headers={"Content-Disposition": "attachment"})),
                 ("/framed-octet", Response(payload, "application/octet-stream"))]
        body = "".join(f"<a href='{path}'{' target=inner' if 'framed' in path else ''}>{path}</a>"
                       for path, _ in links) + "<a href='/next'>next</a>"
        body += "<iframe name='inner' src='/frame'></iframe>"
        routes = {"/": document(body), "/frame": FRAME, "/next": document(), **dict(links)}
        first = self.start(routes)
        before = self.probe()
        self.assertIsNotNone(before["frame"])
        for number, (path, _) in enumerate(links, 1):
            with self.subTest(path=path):
                xdotool("key", number)
                wait_for(f"the page asking for {path}", lambda: gets(self.service, path))
                state = self.probe()
                self.assertEqual((state["id"], state["frame"], state["path"]),
                                 (first["id"], before["frame"], "/"))
        # No history entry was made: Alt+Left from the next page comes back to this one.
        xdotool("key", len(links) + 1)
        self.assertEqual(self.service.report("shown")["path"], "/next")
        self.assertEqual(self.probe()["history"], 2)
        xdotool("key", "alt+Left")
        self.assertEqual(self.service.report("shown")["path"], "/")
        saved = [name for _, _, names in os.walk(self.app.home) for name in names
                 if name.startswith("a.txt") or name.startswith("zip") or name.startswith("octet")]
        self.assertEqual(saved, [])


class UnshowableSchemes(PageTest):
    LINKS = [("mailto:someone@example.com", ""), ("tel:+861012345678", ""),
             ("sms:+861012345678", ""), ("web+capsule:letter", ""), ("tel:+861087654321", "inner")]

    def start(self, routes):
        folder = tempfile.mkdtemp(prefix="capsule-links-")
        self.addCleanup(shutil.rmtree, folder)
        self.app = App(env=shared_bus().env)
        # Only mail links have an application on this desktop.
        self.desktop = TestDesktop(self.app.home, folder, [("mail", "%u", ["x-scheme-handler/mailto"])])
        self.service = self.enterContext(Service(routes))
        self.enterContext(self.app)
        self.window = self.app.wait_window()
        return self.service.report("shown")

    def question(self):
        """The texts of the question over the window, which then has the focus."""
        def shown():
            others = [w for w in self.app.windows() if w.id != self.window.id]
            return others[0] if others else None
        wait_for("a question", shown).focus()
        root = accessibility.application(self.app.process.pid)

        def alert():
            return next((node for node in accessibility.children(root)
                         if node is not None and node.getRoleName() == "alert"), None)
        return accessibility.texts(wait_for("the question's accessible node", alert))

    def test_links_the_engine_cannot_show_keep_the_page_and_go_to_the_desktop_only_on_open(self):
        body = "".join(f"<a href='{href}'{f' target={target}' if target else ''}>{href}</a>"
                       for href, target in self.LINKS)
        body += "<iframe name='inner' src='/frame'></iframe>"
        # A navigation without the user's gesture is ignored without a question.
        body += "<script>addEventListener('load', () => { location.href = 'mailto:unasked@example.com'; });</script>"
        first = self.start({"/": document(body), "/frame": FRAME})
        before = self.probe()
        self.assertIsNotNone(before["frame"])
        asked = ["Open this link with Mail?", "mailto:someone@example.com"]
        for number, (href, _) in enumerate(self.LINKS, 1):
            with self.subTest(href=href):
                xdotool("key", number)
                if href.startswith("mailto:"):
                    self.assertEqual(self.question(), asked)
                    xdotool("key", "Escape")
                    self.window.focus()
                state = self.probe()
                self.assertEqual((state["id"], state["frame"], state["path"], state["history"]),
                                 (first["id"], before["frame"], "/", before["history"]))
                self.assertEqual([w.id for w in self.app.windows()], [self.window.id])
        xdotool("key", "1")
        self.assertEqual(self.question(), asked)
        xdotool("key", "Return")
        self.window.focus()
        self.assertEqual(self.probe()["id"], first["id"])
        self.desktop.launched(1)
        self.assertEqual(self.desktop.settled(),
                         [{"app": "mail", "argv": ["mailto:someone@example.com"]}])
        saved = [name for _, _, names in os.walk(self.app.home) for name in names
                 if "example.com" in name or name.startswith(("+86", "letter"))]
        self.assertEqual(saved, [])


class Dialogs(PageTest):
    def test_alert_confirm_and_prompt_are_titled_with_the_product(self):
        script = page("", head="""<script>
            addEventListener('keydown', e => {
              if (e.key === 'a') report('answer', alert('Saved.') === undefined);
              if (e.key === 'c') report('answer', confirm('Delete it?'));
              if (e.key === 'p') report('answer', prompt('Name?', 'draft'));
            });
            addEventListener('pageshow', () => report('shown', {}));</script>""")
        self.start({"/": script})
        for key, typed, answer in [("a", [], True), ("c", [], True), ("c", ["Escape"], False),
                                   ("p", ["ctrl+a", "type:final"], "final"),
                                   ("p", ["Escape"], None)]:
            with self.subTest(key=key, typed=typed):
                xdotool("key", key)
                dialog = self.dialog()
                self.assertEqual(dialog.title(), TITLE)
                dialog.focus()
                for step in typed:
                    if step.startswith("type:"):
                        xdotool("type", step[5:])
                    else:
                        xdotool("key", step)
                if "Escape" not in typed:
                    xdotool("key", "Return")
                self.assertEqual(self.service.report("answer"), answer)
                self.window.focus()

    def dialog(self):
        def shown():
            others = [w for w in self.app.windows() if w.id != self.window.id]
            return others[0] if others else None
        return wait_for("a dialog", shown)


class ContextMenu(unittest.TestCase):
    def test_only_items_that_work_here_are_offered_and_no_developer_tools(self):
        image = ("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNk+A8AAQUBAScY42YAAAAASUVO"
                 "RK5CYII=")
        body = ("<a href='/x' style='display:block;font-size:60px'>link</a>"
                f"<img src='data:image/png;base64,{image}' style='width:100px;height:100px'>")
        # With the engine's developer extras on, every menu would end with Inspect Element.
        cases = [((40, 40), ["Open Link", "Copy Link Location"]),
                 ((50, 130), ["Copy Image", "Copy Image Address"])]
        with Service({"/": document(body)}) as service, App(env=shared_bus().env) as app:
            window = app.wait_window()
            service.report("shown")
            for point, items in cases:
                with self.subTest(items=items):
                    xdotool("mousemove", "--window", window.id, *point, "click", 3)
                    menu = self.popup(app)
                    self.assertEqual([item.name for item in accessibility.menu_items(menu)], items)
                    xdotool("key", "Escape")
                    # Until the menu has gone, the next click would only close it.
                    wait_for("the menu closed", lambda: not accessibility.is_showing(menu))
            window.close()
            self.assertEqual(app.wait(), (0, ""))

    def popup(self, app):
        def showing_menu():
            for node in accessibility.children(accessibility.application(app.process.pid)):
                if node is not None and node.getRoleName() == "window":
                    menu = accessibility.find(node, "menu")
                    if menu is not None and accessibility.is_showing(menu):
                        return menu
            return None
        return wait_for("a context menu", showing_menu)


class WindowIcon(unittest.TestCase):
    def test_the_window_offers_its_icon_from_16_to_256_pixels(self):
        with Service({"/": document()}), App() as app:
            window = app.wait_window()
            d = app.display()
            prop = window.window.get_full_property(d.intern_atom("_NET_WM_ICON"), Xatom.CARDINAL)
            values, sizes, at = list(prop.value), [], 0
            while at < len(values):
                width, height = values[at], values[at + 1]
                pixels = values[at + 2:at + 2 + width * height]
                # Drawn, not blank: some pixels are opaque.
                self.assertTrue(any(p >> 24 == 0xFF for p in pixels), (width, height))
                sizes.append((width, height))
                at += 2 + width * height
            self.assertEqual(sorted(sizes), [(s, s) for s in (16, 24, 32, 48, 64, 128, 256)])
            window.close()
            self.assertEqual(app.wait(), (0, ""))


if __name__ == "__main__":
    unittest.main()
