"""A desktop of the test's own: applications that record how they were started, chosen by the
home's MIME defaults, with every application of the system hidden."""

import glob
import json
import os
import sys

from harness.timing import wait_for

# Each application of the test desktop runs this: it writes what it got to launches/.
RECORDER = """import json, os, sys
path = os.path.join(sys.argv[1], f"{sys.argv[2]}-{os.getpid()}.json")
with open(path + ".part", "w") as out:
    launch = {"app": sys.argv[2], "argv": sys.argv[3:]}
    # What the program set for its own engine only; a launch that inherits it differs.
    if "WEBKIT_DISABLE_COMPOSITING_MODE" in os.environ:
        launch["engine_switch"] = os.environ["WEBKIT_DISABLE_COMPOSITING_MODE"]
    json.dump(launch, out)
os.rename(path + ".part", path)
"""


def exec_argument(text):
    """`text` as one argument of a desktop entry's Exec line."""
    for special in ("\\", '"', "`", "$"):
        text = text.replace(special, "\\" + special)
    return '"' + text.replace("%", "%%").replace("\\", "\\\\") + '"'


class TestDesktop:
    """The applications a home sees: the test's own, which record their launches, and every
    system one hidden, so that nothing real is ever opened."""

    def __init__(self, home, folder, applications):
        self.launches = os.path.join(folder, "launches")
        os.makedirs(self.launches)
        self.recorder = recorder = os.path.join(folder, "record.py")
        with open(recorder, "w") as out:
            out.write(RECORDER)
        entries = os.path.join(home, "data", "applications")
        os.makedirs(entries)
        data_dirs = os.environ.get("XDG_DATA_DIRS") or "/usr/local/share:/usr/share"
        for data_dir in data_dirs.split(":"):
            system = os.path.join(data_dir, "applications")
            for path in glob.glob(os.path.join(system, "**", "*.desktop"), recursive=True):
                entry_id = os.path.relpath(path, system).replace(os.sep, "-")
                with open(os.path.join(entries, entry_id), "w") as out:
                    out.write("[Desktop Entry]\nType=Application\nName=Hidden\nHidden=true\n")
        defaults = []
        for name, field_code, mime_types in applications:
            command = " ".join(exec_argument(a) for a in (sys.executable, recorder,
                                                          self.launches, name))
            types = "".join(f"{mime_type};" for mime_type in mime_types)
            with open(os.path.join(entries, f"{name}.desktop"), "w") as out:
                out.write(f"[Desktop Entry]\nType=Application\nName={name.title()}\n"
                          f"Exec={command} {field_code}\nMimeType={types}\n")
            defaults += [f"{mime_type}={name}.desktop" for mime_type in mime_types]
        os.makedirs(os.path.join(home, "config"))
        with open(os.path.join(home, "config", "mimeapps.list"), "w") as out:
            out.write("[Default Applications]\n" + "".join(line + "\n" for line in defaults))

    def launched(self, count):
        """The launches, once there are `count`: the programs start detached and record a
        moment after the command has answered."""
        return wait_for(f"{count} launches", self.recorded,
                        until=lambda launches: len(launches) >= count)

    def recorded(self):
        """The launches, sorted."""
        launches = []
        for path in glob.glob(os.path.join(self.launches, "*.json")):
            with open(path) as f:
                launches.append(json.load(f))
        return sorted(launches, key=lambda launch: (launch["app"], launch["argv"]))

    def settled(self):
        """The launches, once none of the applications runs any more: each records before it
        ends, so a launch that did happen is among them."""
        wait_for("the test's applications ending", lambda: not self._running())
        return self.recorded()

    def _running(self):
        for entry in os.listdir("/proc"):
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                    if self.recorder.encode() in cmdline.read().split(b"\0"):
                        return True
            except OSError:
                continue  # not a process, or gone while we looked
        return False
