"""A service that cannot be shown: the error page in its place, in the user's language, its
retries, the progress bar of a slow load, the patience limit, a certificate nobody vouches for,
and the limit on reloads after the web content process dies."""

import os
import signal
import socket
import subprocess
import tempfile
import time
import unittest

from gi.repository import GLib
from Xlib import X

from harness import accessibility
from harness.accessibility import shared_bus
from harness.app import App, TITLE, in_locale, test_host, xdotool
from harness.processes import web_processes
from harness.raw_services import HangingService, ResettingService, tries
from harness.service import (SERVICE_PORT, SERVICE_URL, Response, Service, page,
                             self_signed_certificate)
from harness.timing import patience, wait_for

DOCUMENT = page("", head="""<script>
addEventListener('load', () => report('document', crypto.randomUUID()));
</script>""")

# The load's own colour (platform/gtk/main_frame_loads.cpp).
BAR_BGR = bytes((0xeb, 0x6f, 0x1f))

# Where the screenshots of the error page go when the run asks for them.
SCREENS = os.environ.get("CAPSULE_E2E_SCREENS")


def error_page(app, timeout=30):
    """(heading, button) of the error page once the window shows it."""
    def shown():
        root = accessibility.application(app.process.pid)
        try:
            heading = accessibility.find(root, "heading")
            button = accessibility.find(root, "push button")
        except GLib.GError:
            return None  # the tree still held objects of a web process that is gone
        if heading is None or button is None or not heading.name:
            return None
        return heading, button
    heading, button = wait_for("the error page", shown, timeout)
    return heading.name, button


def bar_showing(window):
    """Whether the window's top rows, the menu bar and the web view's top edge, show the load's
    colour."""
    width = window.window.get_geometry().width
    pixels = window.window.get_image(0, 0, width, 60, X.ZPixmap, 0xFFFFFFFF).data
    # 32 bits a pixel, blue first.
    return any(pixels[i:i + 3] == BAR_BGR for i in range(0, len(pixels), 4))


def screenshot(window, name):
    if not SCREENS:
        return
    os.makedirs(SCREENS, exist_ok=True)
    subprocess.run(["import", "-window", str(window.id), os.path.join(SCREENS, name)],
                   check=True)


def app_in(lang, **kwargs):
    """The application with its accessibility tree exported, LANG its only language setting."""
    return App(env={**shared_bus().env, **in_locale(lang)}, **kwargs)


class ErrorPage(unittest.TestCase):
    def test_text_in_the_users_language_and_the_page_loads_once_the_service_is_up(self):
        cases = [("C", "The service cannot be reached", "Retry", "error-page-en.png"),
                 ("en_US.UTF-8", "The service cannot be reached", "Retry", None),
                 ("fr_FR.UTF-8", "The service cannot be reached", "Retry", None),
                 ("zh_CN.UTF-8", "无法连接到服务", "重试", "error-page-zh-hans.png"),
                 ("zh_TW.UTF-8", "無法連線到服務", "重試", "error-page-zh-hant.png")]
        for lang, heading, action, screen in cases:
            with self.subTest(lang=lang), app_in(lang) as app:
                window = app.wait_window()
                shown, button = error_page(app)
                self.assertEqual((shown, button.name), (heading, action))
                self.assertEqual(window.title(), TITLE)
                if screen:
                    screenshot(window, screen)
                # Nobody touches the window: a retry finds the service once it is up.
                with Service({"/": DOCUMENT}) as service:
                    service.report("document", timeout=60)
                    window.close()
                    self.assertEqual(app.wait(), (0, ""))

    def test_a_load_that_shows_nothing_has_a_progress_bar_then_fails_after_thirty_seconds(self):
        with HangingService() as hanging, app_in("C") as app:
            window = app.wait_window()
            self.assertTrue(hanging.accepted.wait(patience(30)))
            wait_for("the progress bar", lambda: bar_showing(window))
            started = time.monotonic()
            heading, _ = error_page(app, timeout=60)
            waited = time.monotonic() - started
            self.assertEqual(heading, "The service took too long to answer")
            self.assertGreater(waited, 25)
            window.close()
            self.assertEqual(app.wait(), (0, ""))


def status(app):
    """What the error page's status line says, or None while no error page is shown."""
    root = accessibility.application(app.process.pid)
    try:
        line = accessibility.find(root, "status bar")
        return line.queryText().getText(0, -1) if line is not None else None
    except GLib.GError:
        return None  # the tree still held objects of a web process that is gone


def statuses(app, until, timeout=30):
    """[(time, text)] of each change of the status line, until `until(text)` holds."""
    seen = []

    def changes():
        text = status(app)
        if not seen or text != seen[-1][1]:
            seen.append((time.monotonic(), text))
        return seen
    return wait_for("the status line's text", changes, timeout,
                    until=lambda changed: until(changed[-1][1]), every=0.05)


class HonestWaiting(unittest.TestCase):
    def test_the_page_counts_down_to_each_try_once_a_second_in_the_users_language(self):
        cases = [("C", "Retrying in {} s"), ("zh_CN.UTF-8", "{} 秒后重试"),
                 ("zh_TW.UTF-8", "{} 秒後重試")]
        for lang, retrying in cases:
            with self.subTest(lang=lang), ResettingService(), app_in(lang) as app:
                app.wait_window()
                # The second try fails 4 s before the third: that page counts 4 s down, and
                # the third try's page starts at 8.
                statuses(app, lambda text: text == retrying.format(4))
                changes = statuses(app, lambda text: text == retrying.format(8))
                counted = [text for _, text in changes if text != retrying.format(8)]
                self.assertEqual(counted[:4], [retrying.format(n) for n in (4, 3, 2, 1)])
                # A second apart, measured from the first, so that one late look at the page
                # does not count twice.
                start = changes[0][0]
                for seconds, (at, _) in enumerate(changes[1:4], start=1):
                    self.assertGreater(at - start, seconds - 0.6)
                    self.assertLess(at - start, seconds + patience(0.5))
                app.wait_window().close()
                self.assertEqual(app.wait()[0], 0)

    def test_retry_shows_at_once_that_it_connects_until_the_attempt_ends(self):
        with app_in("C") as app:
            with ResettingService():
                app.wait_window()
                statuses(app, lambda text: text == "Retrying in 8 s")
            with HangingService() as hanging:
                _, button = error_page(app)
                accessibility.press(button)
                changes = statuses(app, lambda text: text == "Connecting…", timeout=1)
                self.assertLess(changes[-1][0] - changes[0][0], patience(0.5))
                self.assertFalse(accessibility.is_enabled(button))
                self.assertTrue(hanging.accepted.wait(patience(5)))
                # The try hangs: the page says so, and counts down no more.
                time.sleep(2)
                self.assertEqual(status(app), "Connecting…")
                self.assertFalse(accessibility.is_enabled(button))
                app.wait_window().close()
                self.assertEqual(app.wait(), (0, ""))


# The service's own answer that it is down, which a proxy gives for it: a page of its own, which
# reports each time it is shown, and goes to `path` on a key.
def outage(path="/"):
    return page("<h1>Down for maintenance</h1>", head=f"""<script>
addEventListener('load', () => report('outage', location.href));
addEventListener('keydown', () => location.href = '{path}');
</script>""")


def requests_of(service, method, path="/"):
    return [target for verb, target, _ in service.requests if verb == method and target == path]


class ServiceUnavailable(unittest.TestCase):
    def test_the_services_503_is_shown_and_asked_again_as_it_says_until_it_answers(self):
        down = Response(outage(), status=503, headers={"Retry-After": "2"})
        with Service({"/": down}) as service, app_in("C") as app:
            window = app.wait_window()
            # Shown as the service sent it, in place of the error page.
            self.assertEqual(service.report("outage"), SERVICE_URL)
            asked = []

            def heads():
                if len(requests_of(service, "HEAD")) > len(asked):
                    asked.append(time.monotonic())
                return asked
            wait_for("three HEAD requests", heads, timeout=20,
                     until=lambda times: len(times) >= 3, every=0.02)
            # In the background, as often as the service asked, the page staying as it is.
            for earlier, later in zip(asked, asked[1:]):
                self.assertGreater(later - earlier, 1.8)
                self.assertLess(later - earlier, patience(3))
            self.assertEqual(len(requests_of(service, "GET")), 1)
            self.assertTrue(service.reports.empty())
            service.routes["/"] = DOCUMENT
            service.report("document", timeout=10)
            window.close()
            self.assertEqual(app.wait(), (0, ""))

    def test_another_origins_503_and_a_page_left_are_not_asked_again(self):
        # The same server, at another origin of the same machine.
        elsewhere = f"http://localhost:{SERVICE_PORT}/elsewhere"
        routes = {"/": Response(outage(elsewhere), status=503, headers={"Retry-After": "1"}),
                  "/elsewhere": Response(outage(), status=503, headers={"Retry-After": "1"})}
        with Service(routes) as service, app_in("C") as app:
            window = app.wait_window()
            service.report("outage")
            xdotool("key", "n")
            self.assertEqual(service.report("outage"), elsewhere)
            # Long enough for three tries at the pace either page asked for.
            time.sleep(patience(4))
            self.assertEqual([(verb, target) for verb, target, _ in service.requests
                              if verb != "POST"], [("GET", "/"), ("GET", "/elsewhere")])
            window.close()
            self.assertEqual(app.wait(), (0, ""))


class CertificateProblem(unittest.TestCase):
    def test_a_certificate_no_one_vouches_for_shows_nothing_of_the_page_and_no_way_on(self):
        with tempfile.TemporaryDirectory() as folder, \
                Service({"/": DOCUMENT}, certificate=self_signed_certificate(folder)) as service, \
                app_in("C", program=test_host(), args=["service-over-https"]) as app:
            window = app.wait_window()
            heading, button = error_page(app)
            self.assertEqual((heading, button.name),
                             ("There is a problem with the service's certificate", "Retry"))
            screenshot(window, "certificate-error.png")
            # The page's one control tries the same connection again, and it fails again.
            root = accessibility.application(app.process.pid)
            self.assertEqual(controls(accessibility.find(root, "document web")), [button.name])
            tried = service.server.connections
            accessibility.press(button)
            wait_for("the retry", lambda: service.server.connections > tried)
            self.assertEqual(error_page(app)[0], heading)
            self.assertEqual(service.requests, [], "the engine sent a request over the connection")
            self.assertTrue(service.reports.empty())
            window.close()
            self.assertEqual(app.wait(), (0, ""))


def controls(node):
    """The names of what can be pressed or followed below `node`."""
    found = []
    for child in accessibility.children(node):
        if child is None:
            continue
        if child.getRoleName() in ("push button", "link", "check box", "entry"):
            found.append(child.name)
        found += controls(child)
    return found


class AnotherSite(unittest.TestCase):
    def test_a_site_other_than_the_service_is_named_by_its_host_in_the_users_language(self):
        # A port bound but never listened on refuses every connection.
        closed = self.enterContext(socket.socket())
        closed.bind(("127.0.0.1", 0))
        # The service's page follows a link to that site.
        leaving = page("", head="<script>location.href = 'http://localhost:%d/elsewhere';</script>"
                       % closed.getsockname()[1])
        for lang, heading in (("C", "localhost cannot be reached"),
                              ("zh_CN.UTF-8", "无法连接到 localhost"),
                              ("zh_TW.UTF-8", "無法連線到 localhost")):
            with self.subTest(lang=lang), Service({"/": leaving}), app_in(lang) as app:
                window = app.wait_window()
                self.assertEqual(error_page(app)[0], heading)
                window.close()
                self.assertEqual(app.wait(), (0, ""))


class NetworkComesBack(unittest.TestCase):
    def setUp(self):
        # The test changes the routes of its network, which must be its own.
        if os.environ.get("CAPSULE_E2E_ISOLATED") != "1":
            self.skipTest("needs a network namespace of its own")
        self.assertFalse(default_route(), "the test's network starts without a default route")

    def tearDown(self):
        if default_route():
            subprocess.run(["ip", "route", "del", "default"], check=True)

    def test_the_page_is_tried_again_at_once_when_the_network_comes_back(self):
        with app_in("C") as app:
            with ResettingService() as down:
                window = app.wait_window()
                heading, _ = error_page(app)
                self.assertEqual(heading, "You are offline")
                # Tries come 2, 4 and 8 s apart, then 16 s: wait for the one after the 8 s gap.
                wait_for("the third retry", lambda: len(tries(down.times)) == 4)
                starts = tries(down.times)
                for delay, (earlier, later) in zip((2, 4, 8), zip(starts, starts[1:])):
                    # A try starts once its delay has passed since the last one failed.
                    self.assertGreaterEqual(later - earlier, delay - 0.05)
                    self.assertLess(later - earlier, delay + patience(1))
                last_try = starts[-1]
            with Service({"/": DOCUMENT}) as service:
                subprocess.run(["ip", "route", "add", "default", "dev", "lo"], check=True)
                back = time.monotonic()
                service.report("document", timeout=30)
                # The schedule's next try was 16 s after the last: the network's return is what
                # brought the page back, well before that.
                self.assertLess(time.monotonic() - back, (last_try + 16 - back) / 2)
            window.close()
            self.assertEqual(app.wait(), (0, ""))


def default_route():
    routes = subprocess.run(["ip", "route", "show", "default"], stdout=subprocess.PIPE,
                            text=True, check=True)
    return routes.stdout.strip() != ""


class WebProcessCrashLoop(unittest.TestCase):
    def test_three_reloads_within_a_minute_then_the_error_page_and_its_reload_button(self):
        with Service({"/": DOCUMENT}) as service, app_in("C") as app:
            window = app.wait_window()
            documents = [service.report("document")]
            for _ in range(3):
                self._kill_web_processes(app)
                documents.append(service.report("document"))
            self.assertEqual(len(set(documents)), 4)

            self._kill_web_processes(app)
            heading, button = error_page(app)
            self.assertEqual((heading, button.name), ("The page stopped working", "Reload"))
            self.assertTrue(service.reports.empty(), "the page was reloaded a fourth time")
            accessibility.press(button)
            self.assertNotIn(service.report("document"), documents)
            window.close()
            self.assertEqual(app.wait(), (0, ""))

    def _kill_web_processes(self, app):
        killed = web_processes(app.process.pid)
        self.assertTrue(killed, "no web content process under the application")
        for pid in killed:
            os.kill(pid, signal.SIGKILL)


if __name__ == "__main__":
    unittest.main()
