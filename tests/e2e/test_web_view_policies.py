"""Web view behaviour that only the real engine shows: mouse history buttons,
size limits, the file chooser and media permissions."""

import time
import unittest

from harness.app import App, WindowManager, xdotool
from harness.service import Service, page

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
            time.sleep(1)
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


if __name__ == "__main__":
    unittest.main()
