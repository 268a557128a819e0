"""The default menu bar as the toolkit reports it (accessibility.menu_bar), in each language:
(label, mnemonic, accelerator) of each item, None for a separator.

Services and Hide Others have no Linux form, Hide has no key, full screen is F11, View starts
with the page's Reload and zoom, and Help, which only macOS fills, is left out. The Chinese words are
GNOME's, with the mnemonic in brackets after the word as GTK's own catalogues have it.
"""

from harness.app import TITLE

ENGLISH = [
    (TITLE, [("About " + TITLE, "", ""), None, ("Hide " + TITLE, "", ""), None,
             ("Quit " + TITLE, "", "<Primary>q")]),
    ("File", [("Close Window", "l", "<Primary>w")]),
    ("Edit", [("Undo", "", "<Primary>z"), ("Redo", "", "<Primary><Shift>z"), None,
              ("Cut", "t", "<Primary>x"), ("Copy", "c", "<Primary>c"), ("Paste", "p", "<Primary>v"),
              ("Select All", "a", "<Primary>a")]),
    ("View", [("Reload", "r", "F5"), None, ("Zoom In", "i", "<Primary>plus"),
              ("Zoom Out", "o", "<Primary>minus"), ("Actual Size", "a", "<Primary>0"), None,
              ("Toggle Full Screen", "", "F11")]),
    ("Window", [("Minimize", "m", "<Primary>m"), ("Zoom", "", ""), None,
                ("Close Window", "l", "<Primary>w")]),
]

SIMPLIFIED_CHINESE = [
    (TITLE, [("关于 " + TITLE, "", ""), None, ("隐藏 " + TITLE, "", ""), None,
             ("退出 " + TITLE, "", "<Primary>q")]),
    ("文件(F)", [("关闭窗口(L)", "l", "<Primary>w")]),
    ("编辑(E)", [("撤消", "", "<Primary>z"), ("重做", "", "<Primary><Shift>z"), None,
                ("剪切(T)", "t", "<Primary>x"), ("复制(C)", "c", "<Primary>c"),
                ("粘贴(P)", "p", "<Primary>v"), ("全选(A)", "a", "<Primary>a")]),
    ("查看(V)", [("重新加载(R)", "r", "F5"), None, ("放大(I)", "i", "<Primary>plus"),
                ("缩小(O)", "o", "<Primary>minus"), ("普通大小(A)", "a", "<Primary>0"), None,
                ("全屏", "", "F11")]),
    ("窗口(W)", [("最小化(M)", "m", "<Primary>m"), ("最大化", "", ""), None,
                ("关闭窗口(L)", "l", "<Primary>w")]),
]

TRADITIONAL_CHINESE = [
    (TITLE, [("關於 " + TITLE, "", ""), None, ("隱藏 " + TITLE, "", ""), None,
             ("結束 " + TITLE, "", "<Primary>q")]),
    ("檔案(F)", [("關閉視窗(L)", "l", "<Primary>w")]),
    ("編輯(E)", [("還原", "", "<Primary>z"), ("重做", "", "<Primary><Shift>z"), None,
                ("剪下(T)", "t", "<Primary>x"), ("複製(C)", "c", "<Primary>c"),
                ("貼上(P)", "p", "<Primary>v"), ("全選(A)", "a", "<Primary>a")]),
    ("檢視(V)", [("重新載入(R)", "r", "F5"), None, ("拉近(I)", "i", "<Primary>plus"),
                ("拉遠(O)", "o", "<Primary>minus"), ("一般大小(A)", "a", "<Primary>0"), None,
                ("全螢幕", "", "F11")]),
    ("視窗(W)", [("最小化(M)", "m", "<Primary>m"), ("最大化", "", ""), None,
                ("關閉視窗(L)", "l", "<Primary>w")]),
]
