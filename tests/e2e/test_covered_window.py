"""A window that other windows cover whole shows its page to nobody: on X11 the page is hidden
for as long (its visibility state, its animation frames) though it keeps the keyboard, and is
shown and painted again once the window is seen."""

import unittest

from Xlib import X

from harness.app import App, xdotool
from harness.service import Service, page
from harness.timing import quiet, wait_for

# Counts its animation frames and reports each change of its visibility with the count; F2
# reports its state.
PAGE = page("<p>A time capsule</p>", head="""<style>html { background: #1e6f5c; }</style>
<script>
let frames = 0;
const count = () => { frames += 1; requestAnimationFrame(count); };
requestAnimationFrame(count);
const state = () => ({visibility: document.visibilityState, frames});
document.addEventListener('visibilitychange', () => report('visibility', state()));
addEventListener('keydown', e => { if (e.key === 'F2') report('state', state()); });
addEventListener('load', () => report('loaded', state()));
</script>""")

# The page's background, as the X server holds a pixel of it (blue, green, red, unused).
PAGE_BGRX = bytes((0x5c, 0x6f, 0x1e))


class Cover:
    """A window of another program over part or all of the screen, as the X server stacks it
    (override-redirect, so that no window manager places it elsewhere)."""

    def __init__(self, display, x, y, width, height):
        self.display = display
        screen = display.screen()
        self.window = screen.root.create_window(x, y, width, height, 0, screen.root_depth,
                                                override_redirect=True,
                                                background_pixel=screen.black_pixel)

    def __enter__(self):
        self.window.map()
        self.display.sync()
        return self

    def __exit__(self, *exc):
        self.window.destroy()
        self.display.sync()


def shows_page(window):
    """Whether the window's content shows the page's background again."""
    geometry = window.window.get_geometry()
    pixels = window.window.get_image(0, geometry.height // 2, geometry.width, 1, X.ZPixmap,
                                     0xFFFFFFFF).data
    return any(pixels[i:i + 3] == PAGE_BGRX for i in range(0, len(pixels), 4))


class CoveredWindow(unittest.TestCase):
    def test_a_window_covered_whole_hides_its_page_until_it_is_seen_again(self):
        with Service({"/": PAGE}) as service, App() as app:
            window = app.wait_window()
            self.assertEqual(service.report("loaded")["visibility"], "visible")
            wait_for("the page painted", lambda: shows_page(window))
            d = app.display()

            # A window over all but a strip of it leaves the page shown and running. Without a
            # window manager the keyboard goes to the window under the pointer.
            x, y, width, height = window.geometry()
            with Cover(d, 0, 0, 1440, y + height - 10):
                quiet(1)
                xdotool("mousemove", x + width // 2, y + height - 5, "key", "F2")
                self.assertEqual(service.report("state")["visibility"], "visible")
            self.assertTrue(service.reports.empty(), service.reports.queue)

            with Cover(d, 0, 0, 1440, 900):
                hidden = service.report("visibility")
                self.assertEqual(hidden["visibility"], "hidden")
                # Long enough for dozens of frames, were the page still drawn.
                quiet(1)
                # A covered window may still have the keyboard: what is typed reaches the page.
                window.focus()
                xdotool("key", "F2")
                self.assertEqual(service.report("state")["visibility"], "hidden")
            shown = service.report("visibility")
            self.assertEqual(shown["visibility"], "visible")
            self.assertLessEqual(shown["frames"] - hidden["frames"], 1, "frames while covered")
            wait_for("the page painted again", lambda: shows_page(window))
            # The keyboard still reaches the page.
            xdotool("mousemove", x + width // 2, y + height // 2, "key", "F2")
            self.assertEqual(service.report("state")["visibility"], "visible")
            window.close()
            self.assertEqual(app.wait(), (0, ""))


if __name__ == "__main__":
    unittest.main()
