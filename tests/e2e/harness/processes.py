"""The process tree of a running application: the host and the engine's helper processes."""

import os


def children(pid):
    """Direct children of `pid`, read from /proc."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                # The command name may hold spaces and parentheses: the fields follow the last ")".
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue  # gone while we looked
        if int(fields[1]) == pid:
            found.append(int(entry))
    return found


def tree(pid):
    """`pid` and all its descendants."""
    pids = [pid]
    for child in children(pid):
        pids.extend(tree(child))
    return pids


def name(pid):
    try:
        with open(f"/proc/{pid}/comm") as comm:
            return comm.read().strip()
    except OSError:
        return None


def resident_kib(pid):
    """Resident memory of one process in KiB; 0 once it is gone."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def tree_resident_kib(pid):
    return sum(resident_kib(p) for p in tree(pid))


def web_processes(pid):
    """The engine's web content processes started by `pid` (the name is cut to 15 bytes)."""
    return [p for p in tree(pid) if p != pid and name(p) == "WebKitWebProces"]
