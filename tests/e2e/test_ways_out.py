"""Every way out of the program is a clean exit: the Quit key, the close button and the signals a
log-out or a terminal sends all end it with status 0, and what the page stored just before is
there at the next start; the signals do not wait for a page's leave question."""

import os
import signal
import tempfile
import unittest

from harness.app import App, xdotool
from harness.service import Service, page
from harness.timing import wait_for

# Reads back what the last run stored, then stores WAY in local storage, a cookie and
# IndexedDB, and reports once the database has committed it: the test ends the program the
# moment the report comes.
STORES = """<script>
const database = () => new Promise((resolve, reject) => {
  const opened = indexedDB.open('ways', 1);
  opened.onupgradeneeded = () => opened.result.createObjectStore('out');
  opened.onsuccess = () => resolve(opened.result);
  opened.onerror = () => reject(opened.error);
});
const done = (transaction) => new Promise((resolve, reject) => {
  transaction.oncomplete = resolve;
  transaction.onerror = transaction.onabort = () => reject(transaction.error);
});
addEventListener('load', async () => {
  const db = await database();
  const reading = db.transaction('out').objectStore('out').get('way');
  const stored = await new Promise((resolve) => {
    reading.onsuccess = () => resolve(reading.result);
  });
  const seen = {local: localStorage.getItem('way'), cookie: document.cookie,
                indexed: stored ?? null, focused: document.hasFocus()};
  localStorage.setItem('way', WAY);
  document.cookie = `way=${WAY}; max-age=86400; path=/`;
  const writing = db.transaction('out', 'readwrite');
  writing.objectStore('out').put(WAY, 'way');
  await done(writing);
  report('stored', seen);
});
</script>"""


def stores(way):
    return page("", head=f"<script>const WAY = '{way}';</script>" + STORES)


def ctrl_q(app, window):
    xdotool("key", "ctrl+q")


def close_button(app, window):
    window.close()


def sigterm(app, window):
    app.process.send_signal(signal.SIGTERM)


def sigint(app, window):
    app.process.send_signal(signal.SIGINT)


def sighup(app, window):
    app.process.send_signal(signal.SIGHUP)


# The program's session holds it and the engine's helper processes, as a terminal's foreground
# process group and a desktop session do: Ctrl+C there, and a log-out, signal every one of them.
def ctrl_c_in_a_terminal(app, window):
    os.killpg(app.process.pid, signal.SIGINT)


def log_out(app, window):
    os.killpg(app.process.pid, signal.SIGTERM)


WAYS = [ctrl_q, close_button, sigterm, sigint, sighup, ctrl_c_in_a_terminal, log_out]


def helpers_run(app):
    """Whether the engine's helper processes, in the program's process group, still run."""
    try:
        os.killpg(app.process.pid, 0)
    except ProcessLookupError:
        return False
    return True


# A letter being written: with text in it the page asks before it is left.
LETTER = page("<textarea id='letter'></textarea>", head="""<script>
const letter = () => document.getElementById('letter');
addEventListener('beforeunload', e => { if (letter().value) e.preventDefault(); });
addEventListener('input', () => report('typed', letter().value));
addEventListener('load', () => { letter().focus(); report('ready', {}); });
</script>""")


class WaysOut(unittest.TestCase):
    def test_a_signal_ends_the_program_while_the_page_asks_to_stay(self):
        # A log-out cannot wait for the user's answer.
        for signal_number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=signal_number.name), Service({"/": LETTER}) as service, \
                    App() as app:
                app.wait_window()
                service.report("ready")
                xdotool("type", "D")
                self.assertEqual(service.report("typed"), "D")
                xdotool("key", "ctrl+q")
                wait_for("the page's question", lambda: len(app.windows()) >= 2, timeout=10)
                app.process.send_signal(signal_number)
                self.assertEqual(app.wait(timeout=10), (0, ""))

    def test_each_way_out_ends_with_0_and_keeps_what_the_page_stored_just_before(self):
        # Each run reads what the one before stored and ended in its own way.
        with Service({}) as service, tempfile.TemporaryDirectory(prefix="capsule-home-") as home:
            previous = None
            for way in WAYS + [None]:
                name = way.__name__ if way else "last"
                service.routes["/"] = stores(name)
                with self.subTest(way=name), App(home=home) as app:
                    window = app.wait_window()
                    seen = service.report("stored")
                    expected = ({"local": None, "cookie": "", "indexed": None} if previous is None
                                else {"local": previous, "cookie": f"way={previous}",
                                      "indexed": previous})
                    self.assertEqual({k: seen[k] for k in expected}, expected)
                    if way is None:
                        window.close()
                    else:
                        self.assertTrue(seen["focused"], "the keys would go elsewhere")
                        way(app, window)
                    self.assertEqual(app.wait(timeout=10), (0, ""))
                    # The helpers end once the program has, though they ignore the signals that
                    # quit it.
                    wait_for("the helper processes ending", lambda: not helpers_run(app),
                             timeout=10)
                previous = name


if __name__ == "__main__":
    unittest.main()
