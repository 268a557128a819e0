"""The layout check finds each kind of fault in a small tree, and passes a sound one."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
import check_layout  # noqa: E402

SOUND_TREE = {
    "base/url.hpp": "#pragma once\n",
    "platform/window.hpp": '#include "base/url.hpp"\n',
    "platform/scripts/shared.js": "",
    "platform/gtk/window.cpp": '#include "platform/window.hpp"\n#include <gtk/gtk.h>\n',
    "platform/gtk/CMakeLists.txt": 'embed(FILE "${PROJECT_SOURCE_DIR}/platform/scripts/shared.js")\n',
    "platform/appkit/window.mm": '#include "platform/window.hpp"\n#import <AppKit/AppKit.h>\n',
    "host/window/registry.hpp": '#include "platform/window.hpp"\n',
    "host/app/app.hpp": '#include "host/window/registry.hpp"\n',
    "src/main.cpp": '#include "host/app/app.hpp"\n',
}


def faults_of(changes: dict[str, str]) -> list[str]:
    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        for name, text in {**SOUND_TREE, **changes}.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        subprocess.run(["git", "init", "-q", str(root)], check=True)
        subprocess.run(["git", "-C", str(root), "add", "."], check=True)
        return check_layout.check(root)


class LayoutCheck(unittest.TestCase):
    def test_sound_tree_passes(self):
        self.assertEqual(faults_of({}), [])

    def test_each_fault_is_found(self):
        cases = [
            ("cycle between top-level folders",
             {"base/url.hpp": '#include "platform/window.hpp"\n'},
             "include cycle between top-level folders: base -> platform -> base"),
            ("cycle between host/ sub-folders",
             {"host/window/registry.hpp": '#include "host/app/app.hpp"\n'},
             "include cycle between host/ sub-folders: host/app -> host/window -> host/app"),
            ("backend folder included from host/",
             {"host/app/app.cpp": '#include "platform/gtk/window_native.hpp"\n'},
             "backend include outside platform/: host/app/app.cpp:1"),
            ("toolkit header included from base/",
             {"base/url.cpp": "#include <glib.h>\n"},
             "toolkit include outside platform/: base/url.cpp:1"),
            ("namesakes in two layers",
             {"host/window/url.hpp": "#pragma once\n"},
             "same file name in different layers: base/url.hpp, host/window/url.hpp"),
            ("base builds a backend's file",
             {"base/CMakeLists.txt":
              'target_sources(b PRIVATE "${PROJECT_SOURCE_DIR}/platform/gtk/window.cpp")\n'},
             "base/ builds a file of platform/gtk/: base/CMakeLists.txt:1"),
            ("a backend embeds the other backend's file",
             {"platform/appkit/CMakeLists.txt":
              'embed(FILE "${PROJECT_SOURCE_DIR}/platform/gtk/window.cpp")\n'},
             "platform/appkit/ builds a file of platform/gtk/"),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                faults = faults_of(changes)
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(expected, faults[0])


if __name__ == "__main__":
    unittest.main()
