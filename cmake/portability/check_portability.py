"""Compiles every translation unit of a build outside platform/ once more, with clang and libc++
(as on macOS) and with the Linux-only calls poisoned, so that they stay behind the platform.

The translation units and their flags come from the build's compile_commands.json, so that new
sources are checked without being listed anywhere. Only -fsyntax-only: nothing is written but a
list of the preprocessed units that passed, so that a unit whose preprocessed text, flags and
compiler are all unchanged since it last passed is not compiled again."""

import argparse
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

# The flags of the build that decide what the sources mean; the rest (optimisation, debug
# information, outputs, dependency files) only shapes what the build writes.
KEPT_PREFIXES = ("-I", "-D", "-U", "-std=", "-W")
KEPT_WITH_VALUE = {"-I", "-D", "-U", "-isystem", "-iquote", "-include"}
POISON = re.compile(r"^\s*#\s*pragma\s+GCC\s+poison\s+(.*)$")


def arguments(entry):
    if "arguments" in entry:
        return entry["arguments"]
    return shlex.split(entry["command"])


def kept_flags(args):
    kept = []
    rest = iter(args[1:])
    for arg in rest:
        if arg in KEPT_WITH_VALUE:
            kept += [arg, next(rest)]
        elif arg.startswith(KEPT_PREFIXES) and not arg.startswith("-Wl,"):
            kept.append(arg)
    return kept


def inside(path, folder):
    return os.path.commonpath([path, folder]) == folder


def shared_units(entries, source_dir, binary_dir, skipped):
    """(name relative to its tree, absolute path, flags) of every unit outside `skipped`."""
    units = []
    for entry in entries:
        path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        if inside(path, binary_dir):
            name = os.path.relpath(path, binary_dir)
        elif inside(path, source_dir):
            name = os.path.relpath(path, source_dir)
        else:
            continue
        if any(name == left_out or name.startswith(left_out + os.sep) for left_out in skipped):
            continue
        units.append((name, path, kept_flags(arguments(entry))))
    return sorted(units)


def command(compilers, path, flags, check_flags):
    if path.endswith(".c"):
        return [compilers["c"], *check_flags["c"], *flags, path]
    return [compilers["cxx"], *check_flags["cxx"], *flags, path]


def poisoned_names(header):
    names = []
    with open(header) as lines:
        for line in lines:
            match = POISON.match(line)
            if match:
                names += match.group(1).split()
    return names


def check_canary(compilers, check_flags, names):
    """The check is only worth something if each poisoned name really stops a compile."""
    with tempfile.TemporaryDirectory() as folder:
        canary = os.path.join(folder, "canary.cpp")
        with open(canary, "w") as out:
            out.write("void canary() {\n")
            out.writelines(f"  (void){name};\n" for name in names)
            out.write("}\n")
        done = subprocess.run([*command(compilers, canary, [], check_flags), "-fsyntax-only"],
                              capture_output=True, text=True)
    refused = {int(line) for line in re.findall(r"canary\.cpp:(\d+):\d+: error: [^\n]*poison",
                                                done.stderr)}
    missed = [name for line, name in enumerate(names, start=2) if line not in refused]
    if done.returncode == 0 or missed:
        print("the poison header does not stop these names: " + ", ".join(missed or names))
        print(done.stderr)
        return False
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--compile-commands", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--binary-dir", required=True)
    parser.add_argument("--cxx", required=True)
    parser.add_argument("--cc", required=True)
    parser.add_argument("--poison-header", required=True)
    parser.add_argument("--stand-ins", required=True, help="headers libc++ 14 lacks")
    parser.add_argument("--skip", action="append", default=[], help="folder or file of the tree left out")
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--passed", required=True, help="where the passed units are listed")
    options = parser.parse_args()

    compilers = {"cxx": options.cxx, "c": options.cc}
    common = ["-include", options.poison_header]
    check_flags = {
        "cxx": ["-stdlib=libc++", "-isystem", options.stand_ins, *common],
        "c": common,
    }
    if not check_canary(compilers, check_flags, poisoned_names(options.poison_header)):
        return 1

    with open(options.compile_commands) as file:
        entries = json.load(file)
    units = shared_units(entries, os.path.realpath(options.source_dir),
                         os.path.realpath(options.binary_dir), set(options.skip))
    if not units:
        print(f"no translation unit outside {', '.join(options.skip)} in "
              f"{options.compile_commands}")
        return 1

    compiler_versions = "".join(
        subprocess.run([compiler, "--version"], capture_output=True, text=True).stdout
        for compiler in compilers.values())
    try:
        with open(options.passed) as file:
            passed_before = set(json.load(file))
    except (OSError, ValueError):
        passed_before = set()

    def check_unit(unit):
        """(name, error output or None, key of the passed unit or None, whether it passed before)"""
        name, path, flags = unit
        check = command(compilers, path, flags, check_flags)
        # The preprocessor alone already stops at a poisoned name or a missing header.
        preprocessed = subprocess.run([*check, "-E"], capture_output=True, cwd=options.source_dir)
        if preprocessed.returncode != 0:
            return name, preprocessed.stderr.decode(errors="replace"), None, False
        key = hashlib.sha256(
            "\0".join([compiler_versions, *check]).encode() + preprocessed.stdout).hexdigest()
        if key in passed_before:
            return name, None, key, True
        done = subprocess.run([*check, "-fsyntax-only"], capture_output=True, text=True,
                              cwd=options.source_dir)
        if done.returncode != 0:
            return name, done.stdout + done.stderr, None, False
        return name, None, key, False

    failed = 0
    unchanged = 0
    passed = []
    with ThreadPoolExecutor(max(1, options.jobs)) as pool:
        for name, errors, key, passed_unchanged in pool.map(check_unit, units):
            unchanged += passed_unchanged
            if errors is None:
                passed.append(key)
            else:
                failed += 1
                print(f"--- {name}\n{errors}")
    with open(options.passed, "w") as file:
        json.dump(sorted(passed), file)
    print(f"{len(units) - failed} of {len(units)} translation units outside "
          f"{', '.join(options.skip)} compile with clang and libc++ and no Linux-only call "
          f"({unchanged} of them unchanged since they last passed)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
