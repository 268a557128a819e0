#!/usr/bin/env python3
"""Fails when the source tree's layout stops saying how the code depends on itself.

Three faults, each printed with the files that show it:
- an include cycle between top-level folders, or between the sub-folders of host/;
- an include of a backend folder (platform/gtk/, platform/appkit/), or of a toolkit or engine
  header, from product code outside platform/;
- two product files of the same name in different layers;
- a product folder's CMake that builds or embeds a file of another layer, or of the other
  backend (a backend may use the platform layer's shared files).

Usage: check_layout.py [SOURCE_ROOT]   (default: the folder above this script)
"""

import re
import subprocess
import sys
from collections import defaultdict
from pathlib import Path, PurePosixPath

PRODUCT_FOLDERS = ("base", "messages", "config", "plugin_api", "host", "components", "assets",
                   "src", "platform")
SOURCE_SUFFIXES = {".c", ".cpp", ".hpp", ".h", ".mm", ".in"}
BACKENDS = ("platform/gtk/", "platform/appkit/")
# Headers of the toolkit, the engine and the Apple frameworks: only a backend includes them.
TOOLKIT_HEADER = re.compile(
    r"(gtk|gdk|gdk-pixbuf|glib|glib-object|gio|gobject|webkit2|webkit|JavaScriptCore|jsc|"
    r"libsoup|AppKit|Cocoa|Foundation|WebKit|objc|dispatch|CoreFoundation|Network)"
    r"(/|\.h$)")
# Files that are the same thing in each place by nature, not namesakes.
NOT_NAMESAKES = {"CMakeLists.txt"}
INCLUDE = re.compile(r'^\s*#\s*(?:include|import)\s*([<"])([^">]+)[">]')
SOURCE_REFERENCE = re.compile(r"\$\{(?:PROJECT|CMAKE)_SOURCE_DIR\}/([^\s\")]+)")


def product_files(root: Path) -> list[PurePosixPath]:
    listed = subprocess.run(["git", "-C", str(root), "ls-files", "--", *PRODUCT_FOLDERS],
                            check=True, capture_output=True, text=True).stdout.split()
    # The working tree is what is checked: a file deleted but not yet staged is gone.
    return [PurePosixPath(p) for p in listed if (root / p).is_file()]


def layer(path: PurePosixPath) -> str:
    """The layer a file belongs to: host/ and components/ sub-folders are layers of their own;
    a backend is part of the platform layer, beside the seam it implements."""
    parts = path.parts
    if parts[0] in ("host", "components") and len(parts) > 2:
        return f"{parts[0]}/{parts[1]}"
    return parts[0]


def home(path: PurePosixPath) -> str:
    """Where a file's code lives: its layer, or its backend inside the platform layer."""
    parts = path.parts
    if parts[0] == "platform" and len(parts) > 2 and (parts[1] in ("gtk", "appkit")
                                                      or parts[1].startswith("${")):
        return f"platform/{parts[1]}"
    return layer(path)


def borrowed_sources(root: Path, files: list[PurePosixPath]) -> list[str]:
    faults = []
    for path in files:
        if path.name != "CMakeLists.txt":
            continue
        own = home(path.parent / "x")
        text = (root / path).read_text(encoding="utf-8")
        for number, line in enumerate(text.splitlines(), 1):
            for match in SOURCE_REFERENCE.finditer(line):
                target = PurePosixPath(match.group(1))
                if target.parts[0] not in PRODUCT_FOLDERS or len(target.parts) < 2:
                    continue
                theirs = home(target)
                if theirs != own and not (theirs == "platform" and own.startswith("platform/")):
                    faults.append(f"{own}/ builds a file of {theirs}/: {path}:{number} uses {target}")
    return faults


def includes(root: Path, path: PurePosixPath):
    """(line number, bracket, included path) of each include directive in a source file."""
    if path.suffix not in SOURCE_SUFFIXES:
        return
    text = (root / path).read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1), match.group(2)


def find_cycle(edges: dict[str, dict[str, str]]) -> list[str] | None:
    """One cycle in the folder graph as a list of nodes (first == last), or None."""
    state: dict[str, int] = {}  # 1 = on the current path, 2 = finished
    path: list[str] = []

    def visit(node: str) -> list[str] | None:
        state[node] = 1
        path.append(node)
        for target in sorted(edges.get(node, {})):
            if state.get(target) == 1:
                return path[path.index(target):] + [target]
            if target not in state:
                found = visit(target)
                if found:
                    return found
        path.pop()
        state[node] = 2
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(root: Path) -> list[str]:
    files = product_files(root)
    faults: list[str] = []
    top_edges: dict[str, dict[str, str]] = defaultdict(dict)
    host_edges: dict[str, dict[str, str]] = defaultdict(dict)

    for path in files:
        for number, bracket, included in includes(root, path):
            where = f"{path}:{number}"
            inside_platform = path.parts[0] == "platform"
            if not inside_platform:
                if bracket == '"' and included.startswith(BACKENDS):
                    faults.append(f"backend include outside platform/: {where} includes {included}")
                if bracket == "<" and TOOLKIT_HEADER.match(included):
                    faults.append(f"toolkit include outside platform/: {where} includes <{included}>")
            if bracket != '"':
                continue
            target = PurePosixPath(included)
            if target.parts[0] not in PRODUCT_FOLDERS or len(target.parts) < 2:
                continue
            source_top, target_top = path.parts[0], target.parts[0]
            if source_top != target_top:
                top_edges[source_top].setdefault(target_top, f"{where} includes {included}")
            elif source_top == "host" and len(path.parts) > 2 and len(target.parts) > 2:
                source_sub, target_sub = layer(path), layer(target)
                if source_sub != target_sub:
                    host_edges[source_sub].setdefault(target_sub, f"{where} includes {included}")

    for name, edges in (("top-level folders", top_edges), ("host/ sub-folders", host_edges)):
        cycle = find_cycle(edges)
        if cycle:
            steps = "\n".join(f"    {a} -> {b}: {edges[a][b]}" for a, b in zip(cycle, cycle[1:]))
            faults.append(f"include cycle between {name}: {' -> '.join(cycle)}\n{steps}")

    faults += borrowed_sources(root, files)

    by_name: dict[str, dict[str, PurePosixPath]] = defaultdict(dict)
    for path in files:
        if path.name not in NOT_NAMESAKES:
            by_name[path.name].setdefault(layer(path), path)
    for name, layers in sorted(by_name.items()):
        if len(layers) > 1:
            faults.append(f"same file name in different layers: "
                          f"{', '.join(str(p) for p in sorted(layers.values()))}")
    return faults


def main() -> int:
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} layout fault(s)")
        return 1
    print("layout holds: no include cycle, no backend include outside platform/, no namesakes, "
          "no borrowed sources")
    return 0


if __name__ == "__main__":
    sys.exit(main())
