"""The main window, its web view policies and the closing chain, on the real binary."""

import os
import shutil
import tempfile
import time
import unittest

from Xlib import X, Xatom

from harness.app import App, TITLE, WindowManager, test_host
from harness.service import SERVICE_PORT, Response, Service, page
from harness.timing import quiet, wait_for

PROBE = page("<a id='download' download href='/file.bin'>file</a>", head="""
<title>A title of the page's own</title>
<script>
addEventListener('load', () => report('loaded', {
  width: innerWidth, height: innerHeight, ratio: devicePixelRatio,
  opened: window.open('about:blank') === null ? 'null' : 'window',
  url: location.href,
}));
</script>""")


class MainWindow(unittest.TestCase):
    def test_geometry_title_and_closing(self):
        with Service({"/": PROBE}) as service, App() as app:
            window = app.wait_window()
            loaded = service.report("loaded")
            self.assertEqual((loaded["width"], loaded["height"]), (1200, 800))
            self.assertEqual(loaded["opened"], "null")
            # Xvfb without a window manager: the work area is the whole 1440 x 900 screen.
            x, y, width, height = window.geometry()
            self.assertEqual((x, y, width), ((1440 - 1200) // 2, (900 - 800) // 2, 1200))
            self.assertGreater(height, 800, "the menu bar sits above the 800 px web view")
            self.assertEqual(window.title(), TITLE)
            window.close()
            status, stderr = app.wait()
            self.assertEqual((status, stderr), (0, ""))

    def test_a_screen_smaller_than_the_window_holds_it_whole_frame_included(self):
        # At scale 2 the 1440 x 900 screen is 720 x 450, less than the 1200 x 800 window and
        # than its 375 x 600 minimum.
        with Service({"/": PROBE}) as service, WindowManager(), \
                App(env={"GDK_SCALE": "2"}) as app:
            window = app.wait_window()
            loaded = service.report("loaded")
            self.assertEqual(loaded["ratio"], 2)

            def outer():
                """The frame's rectangle, in device pixels, once the window manager drew one."""
                x, y, width, height = window.geometry()
                extents = window.window.get_full_property(
                    app.display().intern_atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL)
                if extents is None:
                    return None
                left, right, top, bottom = extents.value
                return x - left, y - top, width + left + right, height + top + bottom

            # The window is fitted again once the window manager tells its frame.
            x, y, width, height = wait_for("the framed window fitted to the screen", outer,
                                           until=lambda frame: frame and frame[3] <= 900)
            # Logical pixels are two device pixels: an odd border may stand one over.
            self.assertLessEqual(abs(x - (1440 - x - width)), 2, "centred across")
            self.assertEqual((y, max(0, height - 900)), (0, 0), "the full height, title bar in")
            hints = window.window.get_wm_normal_hints()
            _, _, client_width, client_height = window.geometry()
            self.assertEqual((hints.min_width, hints.min_height), (750, client_height),
                             "the minimum's height lowered to what fits")
            self.assertGreater(client_width, 1400)
            window.close()
            self.assertEqual(app.wait(), (0, ""))

    def test_command_line_is_ignored(self):
        with Service({"/": PROBE}), App(args=["--display=:4242", "--help", "x"]) as app:
            app.wait_window().close()
            self.assertEqual(app.wait(), (0, ""))

    def test_downloads_and_unshowable_responses_save_nothing(self):
        routes = {
            "/": page("<a id='download' download href='/file.bin'>file</a>", head="""
                <script>addEventListener('load', () => {
                  document.getElementById('download').click();
                  setTimeout(() => report('navigating', {}).then(() => {
                    location.href = '/attachment';
                  }), 500);
                });</script>"""),
            "/file.bin": Response(b"\x00payload-one", "application/octet-stream"),
            "/attachment": Response(b"\x00payload-two", "application/octet-stream",
                                    headers={"Content-Disposition": "attachment; filename=a.bin"}),
        }
        with Service(routes) as service, App() as app:
            window = app.wait_window()
            service.report("navigating")
            wait_for("the page asking for /attachment",
                     lambda: "/attachment" in [path for _, path, _ in service.requests])
            quiet(1.5)
            window.close()
            self.assertEqual(app.wait(), (0, ""))
            self.assertIn("/file.bin", [path for _, path, _ in service.requests])
            saved = [os.path.join(root, name) for root, _, names in os.walk(app.home)
                     for name in names
                     if b"payload-one" in _read(root, name) or b"payload-two" in _read(root, name)]
            self.assertEqual(saved, [])

    def test_navigation_to_another_site_loads_in_the_same_window(self):
        other_port = SERVICE_PORT + 1
        start = page("", head=f"""<script>addEventListener('load', () =>
            report('start', {{}}).then(() => {{ location.href = 'http://127.0.0.1:{other_port}/'; }}));
            </script>""")
        elsewhere = page("<title>Elsewhere</title>", head="""<script>
            addEventListener('load', () => report('elsewhere', location.origin));</script>""")
        with Service({"/": start}) as service, Service({"/": elsewhere}, port=other_port) as other, \
                App() as app:
            window = app.wait_window()
            service.report("start")
            # The other site reports to itself: its own origin serves its report endpoint.
            self.assertEqual(other.report("elsewhere"), f"http://127.0.0.1:{other_port}")
            self.assertEqual(len(app.windows()), 1)
            self.assertEqual(window.title(), TITLE)
            window.close()
            self.assertEqual(app.wait(), (0, ""))

    def test_cookies_and_local_storage_survive_a_restart(self):
        routes = {"/": page("", head="""<script>
            addEventListener('load', () => {
              const seen = {stored: localStorage.getItem('k'), cookie: document.cookie};
              localStorage.setItem('k', 'kept');
              document.cookie = 'c=kept; max-age=86400; path=/';
              report('storage', seen);
            });</script>""")}
        with Service(routes) as service:
            with App() as first:
                window = first.wait_window()
                # Closed the moment the page has stored them: what a page stores last is kept.
                self.assertEqual(service.report("storage"), {"stored": None, "cookie": ""})
                window.close()
                self.assertEqual(first.wait(), (0, ""))
                with App(home=first.home) as second:
                    window = second.wait_window()
                    self.assertEqual(service.report("storage"), {"stored": "kept", "cookie": "c=kept"})
                    window.close()
                    self.assertEqual(second.wait(), (0, ""))


IDENTIFIER = "com.keplow.capsule"

# Website data of every kind the engine keeps on disk.
STORES = page("", head="""<script>
addEventListener('load', async () => {
  localStorage.setItem('k', 'v');
  document.cookie = 'c=v; max-age=86400; path=/';
  await new Promise((resolve) => {
    const opened = indexedDB.open('db', 1);
    opened.onupgradeneeded = () => opened.result.createObjectStore('s').put('v', 'k');
    opened.onsuccess = resolve;
    opened.onerror = resolve;
  });
  await caches.open('c').then((cache) => cache.put('/x', new Response('v'))).catch(() => {});
  report('stored', true);
});
</script>""")


def loose_modes(folder):
    """Entries below `folder` (and itself) that another account could enter or read."""
    loose = []
    for root, dirs, files in os.walk(folder):
        for path, wanted in [(root, 0o700)] + [(os.path.join(root, f), 0o600) for f in files]:
            mode = os.lstat(path).st_mode
            if not os.path.islink(path) and mode & 0o7777 != wanted:
                loose.append((os.path.relpath(path, folder), oct(mode & 0o7777)))
    return loose


def prefer_dark_theme(app):
    """Makes the toolkit of `app`, not yet started, prefer its dark theme."""
    folder = os.path.join(app.home, "config", "gtk-3.0")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "settings.ini"), "w") as settings:
        settings.write("[Settings]\ngtk-application-prefer-dark-theme=true\n")


def frames(app, seconds):
    """The window's client area as the screen shows it, from the moment it is mapped, as lists
    of (x, y, colour) samples every 20 px, with colours as "rrggbb"."""
    window = app.wait_window(title=None, every=0)
    root = app.display().screen().root
    shots = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        x, y, width, height = window.geometry()
        # 32 bits a pixel, blue first.
        pixels = root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF).data
        shots.append([(px, py, pixels[(py * width + px) * 4:(py * width + px) * 4 + 3][::-1].hex())
                      for py in range(0, height, 20) for px in range(0, width, 20)])
    return shots


# The menu bar's height, over which the theme has the last word.
MENU_BAR = 40


class FirstFrames(unittest.TestCase):
    def test_the_window_shows_the_pages_background_from_its_first_frame(self):
        # The page paints nothing of its own, so its background is all there is to see.
        blank = page("", head="<meta name='color-scheme' content='light dark'>")
        for theme, background in [("light", "ffffff"), ("dark", "1e1e1e")]:
            app = App()
            if theme == "dark":
                prefer_dark_theme(app)
            with self.subTest(theme=theme), Service({"/": blank}), app:
                shots = frames(app, 0.5)
                self.assertGreater(len(shots), 5)
                black = [i for i, shot in enumerate(shots)
                         if any(colour == "000000" for _, _, colour in shot)]
                self.assertEqual(black, [], "frames with black in them")
                # Until the page paints, its background; the engine's first paint of a page in
                # the dark scheme is white, as in any browser built on it.
                painted = {background} if theme == "light" else {background, "ffffff"}
                for i, shot in enumerate(shots):
                    content = {colour for _, y, colour in shot if y > MENU_BAR}
                    self.assertLessEqual(content, painted, f"frame {i}")
                self.assertEqual({c for _, y, c in shots[0] if y > MENU_BAR}, {background})
                app.wait_window().close()
                self.assertEqual(app.wait(), (0, ""))


class PrivateData(unittest.TestCase):
    def test_the_applications_folders_are_0700_and_their_files_0600_after_a_run(self):
        home = tempfile.mkdtemp(prefix="capsule-home-")
        data = os.path.join(home, "data", IDENTIFIER)
        cache = os.path.join(home, "cache", IDENTIFIER)
        # Left by an earlier version under the umask's modes.
        os.makedirs(os.path.join(data, "localstorage"), mode=0o755)
        with open(os.path.join(data, "localstorage", "old"), "w") as old:
            old.write("x")
        os.chmod(data, 0o755)
        os.chmod(os.path.join(data, "localstorage", "old"), 0o644)
        previous = os.umask(0o022)
        try:
            with Service({"/": STORES}) as service, App(home=home) as app:
                window = app.wait_window()
                self.assertTrue(service.report("stored"))
                window.close()
                self.assertEqual(app.wait(), (0, ""))
            # The engine's helper processes have ended with the run.
            self.assertTrue(os.path.exists(os.path.join(data, "cookies.sqlite")))
            self.assertTrue(os.path.isdir(os.path.join(data, "localstorage")))
            for folder in (data, cache):
                self.assertEqual(loose_modes(folder), [], folder)
        finally:
            os.umask(previous)
            shutil.rmtree(home, ignore_errors=True)


class StartupFailures(unittest.TestCase):
    def test_failing_context_constructor_ends_with_101_before_any_window(self):
        with App(program=test_host(), args=["failing-context"]) as app:
            status, stderr = app.wait()
            self.assertEqual(status, 101)
            self.assertRegex(stderr, r"thread 'gen-app-context' panicked at tests/e2e/\S+:\d+:\d+:\n"
                                     r"context constructor failed on purpose\n"
                                     r"error: failed to create the generated application context\n$")
            self.assertEqual(app.windows(), [])

    def test_record_without_a_main_window_ends_with_101_after_ready(self):
        with Service({"/": PROBE}), App(program=test_host(), args=["no-main-window"]) as app:
            status, stderr = app.wait()
            self.assertEqual(status, 101)
            self.assertRegex(stderr, r"^thread 'main' panicked at src/setup_hook.cpp:\d+:\d+:\n"
                                     r"webview `main` not found\n$")

    def test_no_display_ends_with_101(self):
        with App(env={"DISPLAY": ""}) as app:
            status, stderr = app.wait()
            self.assertEqual(status, 101)
            self.assertIn("error while running the application", stderr)
            self.assertIn("cannot open a display", stderr)


def _read(root, name):
    try:
        with open(os.path.join(root, name), "rb") as f:
            return f.read(1 << 20)
    except OSError:
        return b""


if __name__ == "__main__":
    unittest.main()
