"""Compiles the files that only a Mac builds, with clang -fsyntax-only as Objective-C++, over
GNUstep's headers and the declarations of Apple's API in sdk/, which name only public API.
The compiler's flags follow "--".

Every .mm and .cpp file of the given folders is checked, so that a new file is checked without
being listed, and each --file beside them; --skip names the ones a Mac does not build this way. With --canaries, each file
of that folder must instead be refused, and for the reason its "// refused: <text>" lines
name, each of them found in an error: a check that lets a private identifier through is
worth nothing."""

import argparse
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

SOURCE_SUFFIXES = (".mm", ".cpp")
OBJECTIVE_C_ONLY = "-fobjc-"
REFUSAL = re.compile(r"^//\s*refused:\s*(.+?)\s*$", re.MULTILINE)
ERROR = re.compile(r"^(.*?):(\d+):\d+: error: (.*)$", re.MULTILINE)


def sources(source_dir, folders, skipped, files=()):
    found = list(files)
    for folder in folders:
        for name in sorted(os.listdir(os.path.join(source_dir, folder))):
            path = os.path.join(folder, name)
            if name.endswith(SOURCE_SUFFIXES) and path not in skipped:
                found.append(path)
    return found


def compile_file(options, flags, path):
    """(path, whether clang accepted it, its diagnostics)"""
    if path.endswith(".mm"):
        language = "objective-c++"
    else:
        # A C++ file is built as C++, which has no use for the Objective-C flags.
        language = "c++"
        flags = [flag for flag in flags if not flag.startswith(OBJECTIVE_C_ONLY)]
    done = subprocess.run([options.cxx, "-x", language, "-fsyntax-only", *flags, path],
                          capture_output=True, text=True, cwd=options.source_dir)
    return path, done.returncode == 0, done.stdout + done.stderr


def check_sources(options, flags):
    paths = sources(options.source_dir, options.folder, set(options.skip), options.file)
    if not paths:
        print("no source in " + ", ".join(options.folder))
        return 1
    with ThreadPoolExecutor(max(1, options.jobs)) as pool:
        results = list(pool.map(lambda path: compile_file(options, flags, path), paths))
    failed = [(path, output) for path, accepted, output in results if not accepted]
    for path, output in failed:
        print(f"--- {path} does not compile as a Mac would build it:\n{output}")
    print(f"{len(paths) - len(failed)} of {len(paths)} Mac-only files compile against the "
          "declarations of Apple's public API")
    return 1 if failed else 0


def check_canary(options, flags, path):
    """The reason the canary is not refused as it must be, or None."""
    with open(os.path.join(options.source_dir, path)) as file:
        wanted = REFUSAL.findall(file.read())
    if not wanted:
        return "it names no reason it must be refused for (// refused: <text>)"
    _, accepted, output = compile_file(options, flags, path)
    if accepted:
        return "it compiles"
    errors = [message for _, _, message in ERROR.findall(output)]
    missing = [reason for reason in wanted if not any(reason in error for error in errors)]
    other = [error for error in errors if not any(reason in error for reason in wanted)]
    if missing or other:
        return ("it is refused for other reasons than it names\n"
                + "".join(f"  missing: {reason}\n" for reason in missing)
                + "".join(f"  other: {error}\n" for error in other) + output)
    return None


def check_canaries(options, flags):
    paths = sources(options.source_dir, [options.canaries], set())
    if not paths:
        print("no canary in " + options.canaries)
        return 1
    failed = 0
    for path in paths:
        fault = check_canary(options, flags, path)
        if fault:
            failed += 1
            print(f"--- canary {path}: {fault}")
    print(f"{len(paths) - failed} of {len(paths)} canaries are refused for their reason")
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cxx", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--folder", action="append", default=[],
                        help="folder of the tree whose files are checked")
    parser.add_argument("--file", action="append", default=[],
                        help="file of the tree outside those folders that is checked too")
    parser.add_argument("--skip", action="append", default=[], help="file of the tree left out")
    parser.add_argument("--canaries", help="folder of files that must be refused instead")
    parser.add_argument("--jobs", type=int, default=1)
    arguments = sys.argv[1:]
    split = arguments.index("--") if "--" in arguments else len(arguments)
    options = parser.parse_args(arguments[:split])
    flags = arguments[split + 1:]
    if options.canaries:
        return check_canaries(options, flags)
    return check_sources(options, flags)


if __name__ == "__main__":
    sys.exit(main())
