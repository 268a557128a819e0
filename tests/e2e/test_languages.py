"""The program in the user's language, on the real binary with LANG its only language setting:
the menu bar read through the accessibility tree, the page's dialogs, the line of a second copy,
and the window's title, which is the product's in every language. (The error page's language is
checked with the error page.)"""

import collections
import re
import shutil
import tempfile
import unittest

from harness import accessibility, menu_bars
from harness.accessibility import shared_bus
from harness.app import App, NO_SESSION_BUS, TITLE, in_locale, xdotool
from harness.desktop import TestDesktop
from harness.service import Service, page
from harness.timing import wait_for

# Keys open the page's dialogs (a: alert, c: confirm), follow a mail link (m) and leave the page
# (l), which asks first once the page has been clicked: the engine heeds beforeunload only on a
# page the user has used.
MAIL_LINK = "mailto:someone@example.com"
PAGE = page("", head="""<script>
addEventListener('keydown', e => {
  if (e.key === 'a') report('answer', alert('Saved.') === undefined);
  if (e.key === 'c') report('answer', confirm('Delete it?'));
  if (e.key === 'm') location.href = 'mailto:someone@example.com';
  if (e.key === 'l') location.href = '/next';
});
addEventListener('beforeunload', e => {
  e.preventDefault();
  e.returnValue = 'Words of the page';
});
addEventListener('pageshow', () => report('shown', location.pathname));
</script>""")
NEXT = page("", head="<script>report('shown', location.pathname);</script>")

Words = collections.namedtuple(
    "Words", "menu_bar ok cancel stop_dialogs open_link open leave_question stay leave running")

ENGLISH = Words(menu_bars.ENGLISH, "OK", "Cancel", "Don't let this page show more dialogs",
                "Open this link with Mail?", "Open",
                ["Leave this page?", "Changes you made may not be saved."], "Stay on Page",
                "Leave Page", f"{TITLE} is already running: another copy uses its data folder ")
LANGUAGES = {
    "zh_CN.UTF-8": Words(menu_bars.SIMPLIFIED_CHINESE, "确定(O)", "取消(C)",
                         "不允许此页面再显示对话框(D)", "要用“Mail”打开此链接吗？", "打开(O)",
                         ["要离开此页面吗？", "您所做的更改可能不会保存。"], "留在页面(S)",
                         "离开页面(L)", f"{TITLE}已在运行：另一个副本正在使用它的数据文件夹 "),
    "zh_TW.UTF-8": Words(menu_bars.TRADITIONAL_CHINESE, "確定(O)", "取消(C)",
                         "不允許此頁面再顯示對話框(D)", "要用「Mail」開啟此連結嗎？", "開啟(O)",
                         ["要離開此頁面嗎？", "您所做的變更可能不會儲存。"], "留在頁面(S)",
                         "離開頁面(L)", f"{TITLE}已在執行：另一個副本正在使用它的資料夾 "),
    "en_US.UTF-8": ENGLISH,
    # A language the program has no catalogue for: the English titles, the words it falls back to.
    "fr_FR.UTF-8": ENGLISH,
}


def dialog(app):
    """The page's dialog once it shows. Only the application's windows are read: the page's
    tree does not answer while its dialog is up."""
    def showing():
        for node in accessibility.children(accessibility.application(app.process.pid)):
            if node is not None and node.getRoleName() == "alert":
                return node
        return None
    return wait_for("a dialog", showing)


def no_dialog(app):
    wait_for("the dialog gone", lambda: all(
        node is None or node.getRoleName() != "alert"
        for node in accessibility.children(accessibility.application(app.process.pid))))


class InTheUsersLanguage(unittest.TestCase):
    def answer(self, app, texts, buttons, choose, stop=None):
        """Checks the dialog's texts, buttons and offer to stop the page's dialogs, then presses
        the button `choose`."""
        shown = dialog(app)
        found = accessibility.buttons(shown)
        offers = [box.name for box in accessibility.check_boxes(shown)]
        self.assertEqual((accessibility.texts(shown), [b.name for b in found], offers),
                         (texts, buttons, [stop] if stop else []))
        accessibility.press(found[buttons.index(choose)])

    def test_menus_dialogs_and_the_second_copy(self):
        for lang, words in LANGUAGES.items():
            app = App(env={**shared_bus().env, **in_locale(lang)})
            folder = tempfile.mkdtemp(prefix="capsule-languages-")
            self.addCleanup(shutil.rmtree, folder)
            # A mail application for the link's question to name.
            TestDesktop(app.home, folder, [("mail", "%u", ["x-scheme-handler/mailto"])])
            with self.subTest(lang=lang), Service({"/": PAGE, "/next": NEXT}) as service, app:
                window = app.wait_window()
                self.assertEqual(window.title(), TITLE)
                self.assertEqual(service.report("shown"), "/")
                root = accessibility.application(app.process.pid)
                self.assertEqual(accessibility.menu_bar(root), words.menu_bar)

                xdotool("mousemove", "--window", window.id, 600, 400, "click", 1, "key", "a")
                self.answer(app, ["Saved."], [words.ok], words.ok)
                self.assertEqual(service.report("answer"), True)
                xdotool("key", "c")
                self.answer(app, ["Delete it?"], [words.cancel, words.ok], words.cancel,
                            stop=words.stop_dialogs)
                self.assertEqual(service.report("answer"), False)
                xdotool("key", "m")
                self.answer(app, [words.open_link, MAIL_LINK], [words.cancel, words.open],
                            words.cancel)
                no_dialog(app)
                # The question is the host's, in the user's language; the page's words are not
                # shown. Stay keeps the page, which asks again; Leave goes.
                xdotool("key", "l")
                self.answer(app, words.leave_question, [words.stay, words.leave], words.stay,
                            stop=words.stop_dialogs)
                no_dialog(app)
                xdotool("key", "l")
                self.answer(app, words.leave_question, [words.stay, words.leave], words.leave,
                            stop=words.stop_dialogs)
                self.assertEqual(service.report("shown"), "/next")

                with App(home=app.home, env={**in_locale(lang),
                                             "DBUS_SESSION_BUS_ADDRESS": NO_SESSION_BUS}) as second:
                    status, stderr = second.wait()
                    self.assertEqual(status, 0)
                    self.assertRegex(stderr, "^" + re.escape(words.running) +
                                     r"\S+/data/com\.keplow\.capsule\n$")
                self.assertEqual(window.title(), TITLE)
                window.close()
                self.assertEqual(app.wait(), (0, ""))


if __name__ == "__main__":
    unittest.main()
