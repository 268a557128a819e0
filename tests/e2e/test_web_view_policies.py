"""Web view behaviour that only the real engine shows: mouse history buttons,
size limits, the file chooser, media permissions and the engine's remote inspector."""

import math
import socket
import struct
import unittest

from harness.app import App, WindowManager, xdotool
from harness.service import Response, Service, page
from harness.timing import quiet, wait_for

FIRST = page("<a href='/second'>next</a>", head="""<script>
addEventListener('pageshow', () => report('shown', location.pathname));
</script>""")

SECOND = page("<div style='width:100vw;height:100vh'></div>", head="""<script>
const events = [];
for (const type of ['mousedown', 'mouseup', 'click', 'auxclick']) {
  addEventListener(type, e => events.push({type: e.type, button: e.button, buttons: e.buttons,
                                           detail: e.detail, shift: e.shiftKey,
                                           trusted: e.isTrusted}));
}
addEventListener('mouseup', e => {
  if (location.search === '?cancel') e.preventDefault();
  setTimeout(() => report('events', events.splice(0)), 100);
});
addEventListener('pageshow', () => report('shown', location.pathname + location.search));
</script>""")


class MouseHistoryButtons(unittest.TestCase):
    def press(self, window, button):
        xdotool("mousemove", "--window", window.id, 600, 400)
        xdotool("click", button)

    def test_back_button_goes_back_unless_the_page_cancels(self):
        with Service({"/": page("", head="""<script>
                addEventListener('pageshow', () => {
                  report('shown', location.pathname);
                  if (!sessionStorage.getItem('went')) {
                    sessionStorage.setItem('went', '1');
                    location.href = '/second?cancel';
                  }
                });</script>"""), "/second": SECOND}) as service, App() as app:
            window = app.wait_window()
            self.assertEqual(service.report("shown"), "/")
            self.assertEqual(service.report("shown"), "/second?cancel")
            self.press(window, 8)
            events = service.report("events")
            self.assertEqual([(e["type"], e["button"], e["buttons"]) for e in events],
                             [("mousedown", 3, 8), ("mouseup", 3, 0)])
            self.assertEqual(events[0]["detail"], 1)
            # The page cancelled the mouseup: no history step.
            quiet(1)
            self.assertTrue(service.reports.empty())
            window.close()
            self.assertEqual(app.wait(), (0, ""))

    def test_back_and_forward_buttons_walk_the_history(self):
        with Service({"/": FIRST, "/second": SECOND}) as service, App() as app:
            window = app.wait_window()
            self.assertEqual(service.report("shown"), "/")
            xdotool("mousemove", "--window", window.id, 20, 40)
            xdotool("click", 1)
            self.assertEqual(service.report("shown"), "/second")
            self.press(window, 8)
            self.assertEqual(service.report("shown"), "/")
            self.press(window, 9)
            self.assertEqual(service.report("shown"), "/second")
            window.close()
            self.assertEqual(app.wait(), (0, ""))


class SizeLimits(unittest.TestCase):
    def test_the_window_cannot_be_made_smaller_than_its_minimum(self):
        probe = page("", head="""<script>
            addEventListener('resize', () => report('size', [innerWidth, innerHeight]));
            addEventListener('load', () => report('loaded', [innerWidth, innerHeight]));
            </script>""")
        with Service({"/": probe}) as service, WindowManager(), App() as app:
            window = app.wait_window()
            self.assertEqual(service.report("loaded"), [1200, 800])
            xdotool("windowsize", window.id, 100, 100)
            self.assertEqual(service.report("size"), [375, 600])
            xdotool("windowsize", window.id, 2000, 1400)
            width, height = service.report("size")
            self.assertGreater(width, 1200)
            window.close()
            self.assertEqual(app.wait(), (0, ""))


def tone_wav(samples=8000, rate=8000):
    data = b"".join(struct.pack("<h", int(8000 * math.sin(i / 10))) for i in range(samples))
    header = struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + header + b"data" +
            struct.pack("<I", len(data)) + data)


class Media(unittest.TestCase):
    def test_camera_and_microphone_are_granted_and_sound_plays_without_a_gesture(self):
        # The test build gives the engine simulated devices; without our grant the
        # engine would refuse, and without our autoplay policy play() would be refused.
        probe = page("<audio id='tone' src='/tone.wav'></audio>", head="""<script>
            addEventListener('load', async () => {
              let tracks, played;
              try {
                const stream = await navigator.mediaDevices.getUserMedia({audio: true, video: true});
                tracks = stream.getTracks().map(t => t.kind).sort();
              } catch (e) { tracks = String(e); }
              try { await document.getElementById('tone').play(); played = true; }
              catch (e) { played = String(e); }
              report('media', {tracks, played});
            });</script>""")
        routes = {"/": probe, "/tone.wav": Response(tone_wav(), "audio/wav")}
        with Service(routes) as service, App() as app:
            window = app.wait_window()
            self.assertEqual(service.report("media"), {"tracks": ["audio", "video"], "played": True})
            window.close()
            self.assertEqual(app.wait()[0], 0)


class FileChooser(unittest.TestCase):
    def test_a_file_input_opens_the_chooser_and_cancel_gives_no_files(self):
        probe = page("<input type='file' multiple id='files' "
                     "style='position:fixed;inset:0;width:100vw;height:100vh'>", head="""<script>
            addEventListener('load', () => {
              const input = document.getElementById('files');
              // The chooser ends with one of them: files chosen, or none.
              for (const type of ['change', 'cancel']) {
                input.addEventListener(type,
                                       () => report('files', {type, count: input.files.length}));
              }
              report('ready', {});
            });</script>""")
        with Service({"/": probe}) as service, App() as app:
            window = app.wait_window()
            service.report("ready")
            xdotool("mousemove", "--window", window.id, 600, 400)
            xdotool("click", 1)
            chooser = wait_for("a file chooser", lambda: next(
                (w for w in app.windows() if w.id != window.id), None))
            chooser.focus()
            xdotool("key", "Escape")
            wait_for("the chooser closed",
                     lambda: all(w.id != chooser.id for w in app.windows()))
            self.assertEqual(service.report("files"), {"type": "cancel", "count": 0})
            window.close()
            self.assertEqual(app.wait(), (0, ""))


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class RemoteInspector(unittest.TestCase):
    def test_the_engines_inspector_variables_open_no_port(self):
        ports = {"WEBKIT_INSPECTOR_SERVER": free_port(), "WEBKIT_INSPECTOR_HTTP_SERVER": free_port()}
        env = {name: f"127.0.0.1:{port}" for name, port in ports.items()}
        with Service({"/": FIRST}) as service, App(env=env) as app:
            app.wait_window()
            self.assertEqual(service.report("shown"), "/")
            for name, port in ports.items():
                with socket.socket() as client:
                    self.assertNotEqual(client.connect_ex(("127.0.0.1", port)), 0,
                                        f"{name} opened a remote inspector on port {port}")


if __name__ == "__main__":
    unittest.main()
