"""Leaving the program on the real binary: the page's leave question before every way of
closing, and the ways out that no page can keep from the user, whether it cancels the keys,
hangs, or shows dialog after dialog."""

import contextlib
import unittest

from harness import accessibility
from harness.accessibility import shared_bus
from harness.app import App, WindowManager, test_host, xdotool
from harness.service import Service, page
from harness.timing import wait_for

# A letter being written: with text in it the page asks before it is left. F2 makes the page
# report its state, and serves as a barrier: the page sees F2 only after the keys before it.
LETTER_SCRIPT = """<script>
const id = crypto.randomUUID();
window.closeRequests = 0;
window.listening = false;
addEventListener('beforeunload', e => {
  if (document.getElementById('letter').value) e.preventDefault();
});
addEventListener('keydown', e => {
  if (e.key !== 'F2') return;
  report('state', {id, text: document.getElementById('letter').value, closeRequests, listening});
});
addEventListener('load', () => {
  document.getElementById('letter').focus();
  report('ready', id);
});
</script>"""
LETTER = page("<textarea id='letter'></textarea>", head=LETTER_SCRIPT)

# The letter, and a listener that takes the next close request over, then listens no more.
TAKING_OVER = page("<textarea id='letter'></textarea>", head=LETTER_SCRIPT + """<script>
const shell = window.__SHELL_INTERNALS__;
const event = 'shell://close-requested';
addEventListener('load', async () => {
  const eventId = await shell.invoke('plugin:event|listen', {
    event, target: {kind: 'Window', label: 'main'},
    handler: shell.transformCallback(async () => {
      closeRequests++;
      await shell.invoke('plugin:event|unlisten', {event, eventId});
      window.__SHELL_EVENT_PLUGIN_INTERNALS__.unregisterListener(event, eventId);
      listening = false;
    })});
  listening = true;
  report('listening', {});
});
</script>""")

# Cancels every key it sees (but F11 while the window is not full screen, so that the test can
# get there), and notes them. H hangs its script for good; A shows alert after alert, and once
# they come back at once, asks a confirm and a prompt.
HOSTILE = page("", head="""<script>
const seen = [];
addEventListener('keydown', e => {
  const fullScreen = innerWidth === screen.width && innerHeight === screen.height;
  if (e.key === 'F2') return report('state', {keys: seen.splice(0), fullScreen});
  if (!['Control', 'Shift'].includes(e.key)) seen.push((e.ctrlKey ? 'Ctrl+' : '') + e.key);
  if (e.key !== 'F11' || fullScreen) e.preventDefault();
  if (e.key === 'h') for (;;) {}
  if (e.key === 'a') {
    for (let i = 0; i < 1000; i++) alert('Once more');
    report('asked', {confirm: confirm('Sure?'), prompt: prompt('Name?', 'draft')});
  }
}, true);
addEventListener('resize', () => report('size', [innerWidth, innerHeight]));
addEventListener('load', () => report('ready', {}));
</script>""")

STAY = "Stay on Page"
LEAVE = "Leave Page"
STOP = "Don't let this page show more dialogs"

class LeavingTest(unittest.TestCase):
    def start(self, body, wm=False, scenario=None):
        self.service = self.enterContext(Service({"/": body}))
        if wm:
            self.enterContext(WindowManager())
        program = dict(program=test_host(), args=[scenario]) if scenario else {}
        self.app = self.enterContext(App(env=shared_bus().env, **program))
        self.window = self.app.wait_window()
        self.main_windows = {self.window.id}
        return self.service.report("ready")

    def probe(self):
        xdotool("key", "F2")
        return self.service.report("state")

    def dialog(self, after=None):
        """The dialog the program shows over its window (another than `after`), focused, and its
        accessible node."""
        gone = self.main_windows | ({after[0].id} if after else set())

        def shown():
            others = [w for w in self.app.windows() if w.id not in gone]
            return others[0] if others else None
        window = wait_for("a dialog", shown)
        window.focus()
        root = accessibility.application(self.app.process.pid)

        # Only the application's windows are looked at: the page's own tree does not answer
        # while its script waits for the dialog.
        def node():
            for alert in accessibility.children(root):
                if alert is not None and alert.getRoleName() == "alert" and (
                        not after or alert != after[1]):
                    return alert
            return None
        return window, wait_for("the dialog's accessible node", node)

    def no_dialog_left(self):
        wait_for("the dialog gone", lambda: {w.id for w in self.app.windows()} == self.main_windows)

    def assertEndsCleanly(self):
        self.assertEqual(self.app.wait(), (0, ""))

    @contextlib.contextmanager
    def each(self, **case):
        """A subtest with a run of the program of its own."""
        with self.subTest(**case):
            try:
                yield
            finally:
                self.doCleanups()


class LeaveQuestion(LeavingTest):
    WAYS = {
        "ctrl+w": lambda test: xdotool("key", "ctrl+w"),
        "ctrl+q": lambda test: xdotool("key", "ctrl+q"),
        "close button": lambda test: test.window.close(),
    }

    def test_each_way_of_closing_asks_and_stay_keeps_the_window_and_the_text(self):
        for way, close in self.WAYS.items():
            with self.each(way=way):
                document = self.start(LETTER)
                xdotool("type", "Dear future me")
                self.assertEqual(self.probe()["text"], "Dear future me")
                close(self)
                _, node = self.dialog()
                self.assertEqual(accessibility.texts(node)[:2],
                                 ["Leave this page?", "Changes you made may not be saved."])
                self.assertEqual([b.name for b in accessibility.buttons(node)], [STAY, LEAVE])
                xdotool("key", "Escape")
                self.no_dialog_left()
                self.window.focus()
                self.assertEqual(self.probe(), {"id": document, "text": "Dear future me",
                                                "closeRequests": 0, "listening": False})
                close(self)
                self.dialog()
                xdotool("key", "Return")
                self.assertEndsCleanly()

    def test_a_page_that_takes_the_close_request_over_hears_of_it_once_the_user_leaves(self):
        document = self.start(TAKING_OVER, scenario="events-granted")
        self.service.report("listening")
        xdotool("type", "Dear future me")
        self.probe()
        for answer, requests in (("Escape", 0), ("Return", 1)):
            with self.subTest(answer=answer):
                self.window.close()
                self.dialog()
                xdotool("key", answer)
                self.no_dialog_left()
                self.window.focus()
                state = self.probe()
                self.assertEqual((state["id"], state["text"], state["closeRequests"]),
                                 (document, "Dear future me", requests))
        # Taken over once: once the page listens no more, the next close, left too, closes the
        # window.
        wait_for("the listener gone", lambda: not self.probe()["listening"])
        self.window.close()
        self.dialog()
        xdotool("key", "Return")
        self.assertEndsCleanly()

    def test_quit_asks_each_windows_page_in_turn_and_one_that_stays_keeps_the_program(self):
        self.start(LETTER, scenario="two-windows")
        self.service.report("ready")
        windows = wait_for("both windows",
                           lambda: shown if len(shown := self.app.windows()) == 2 else None)
        self.main_windows = {window.id for window in windows}
        for window in windows:
            window.focus()
            xdotool("type", "Dear future me")
        over = []
        for answers in (("Return", "Escape"), ("Return", "Return")):
            with self.subTest(answers=answers):
                windows[0].focus()
                xdotool("key", "ctrl+q")
                previous = None
                for answer in answers:
                    previous = self.dialog(after=previous)
                    over.append(previous[0].window.get_wm_transient_for().id)
                    xdotool("key", answer)
        self.assertEndsCleanly()
        # The first window's page, then the second's, each time.
        self.assertEqual(sorted(over[:2]), sorted(self.main_windows))
        self.assertEqual(over[2:], over[:2])

    def test_a_page_with_nothing_to_lose_closes_without_a_question(self):
        self.start(LETTER)
        xdotool("key", "ctrl+w")
        self.assertEndsCleanly()


class KeysThePageCannotKeep(LeavingTest):
    def test_ctrl_q_and_ctrl_w_end_the_program_though_the_page_cancels_them(self):
        for key in ("ctrl+q", "ctrl+w"):
            with self.each(key=key):
                self.start(HOSTILE)
                xdotool("key", "x")
                self.assertEqual(self.probe()["keys"], ["x"])
                xdotool("key", key)
                self.assertEndsCleanly()

    def test_f11_and_escape_leave_full_screen_though_the_page_cancels_them(self):
        self.start(HOSTILE, wm=True)
        for leave in ("F11", "Escape"):
            with self.subTest(leave=leave):
                xdotool("key", "F11")
                wait_for("full screen", lambda: self.probe()["fullScreen"])
                xdotool("key", leave)
                wait_for("the window again", lambda: not self.probe()["fullScreen"])
                self.assertNotIn("_NET_WM_STATE_FULLSCREEN", self.window.states())
        xdotool("key", "ctrl+w")
        self.assertEndsCleanly()

    def test_a_page_whose_script_hangs_keeps_no_way_out(self):
        for key in ("ctrl+q", "ctrl+w"):
            with self.each(key=key):
                self.start(HOSTILE, wm=True)
                xdotool("key", "F11")
                wait_for("full screen", lambda: self.probe()["fullScreen"])
                xdotool("key", "h")
                # The page sees no more keys; the window leaves full screen all the same.
                for leave in ("Escape", "F11"):
                    xdotool("key", leave)
                    wait_for("the window again",
                             lambda: "_NET_WM_STATE_FULLSCREEN" not in self.window.states())
                    if leave == "Escape":
                        accessibility.choose(self.app.process.pid, "View", "Toggle Full Screen")
                        wait_for("full screen",
                                 lambda: "_NET_WM_STATE_FULLSCREEN" in self.window.states())
                xdotool("key", key)
                self.assertEndsCleanly()

    def test_f5_ends_a_page_that_does_not_answer_and_loads_it_again(self):
        self.start(HOSTILE)
        xdotool("key", "h")
        # The engine takes the page for unresponsive once it has left a key unanswered a while:
        # until then F5 is one more key the page does not answer.
        def reloaded():
            xdotool("key", "F5")
            try:
                self.service.report("ready", timeout=1)
            except AssertionError:
                return False
            return True
        wait_for("the page loaded again", reloaded)
        self.assertEqual(self.probe()["keys"], [])
        self.window.close()
        self.assertEndsCleanly()



class DialogAfterDialog(LeavingTest):
    def test_the_close_button_and_ctrl_q_end_the_program_while_a_dialog_is_up(self):
        for way in ("close button", "ctrl+q"):
            with self.each(way=way):
                self.start(HOSTILE)
                xdotool("key", "a")
                self.dialog()
                if way == "ctrl+q":
                    xdotool("key", "ctrl+q")
                else:
                    self.window.close()
                self.assertEndsCleanly()

    def test_from_the_second_dialog_on_the_page_can_be_stopped(self):
        self.start(HOSTILE)
        xdotool("key", "a")
        first = self.dialog()
        self.assertEqual(accessibility.check_boxes(first[1]), [])
        xdotool("key", "Return")
        _, second = self.dialog(after=first)
        [stop] = accessibility.check_boxes(second)
        self.assertEqual(stop.name, STOP)
        accessibility.press(stop)
        xdotool("key", "Return")
        # The rest come back at once, as cancelled ones would.
        self.assertEqual(self.service.report("asked"), {"confirm": False, "prompt": None})
        self.window.close()
        self.assertEndsCleanly()


if __name__ == "__main__":
    unittest.main()
