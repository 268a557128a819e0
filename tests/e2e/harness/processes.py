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


def _stat_fields(pid):
    with open(f"/proc/{pid}/stat") as stat:
        return stat.read().rsplit(")", 1)[1].split()


def processor_seconds(pid):
    """User and system time of `pid` and of each of its descendants, by process id."""
    ticks = os.sysconf("SC_CLK_TCK")
    seconds = {}
    for member in tree(pid):
        try:
            fields = _stat_fields(member)
        except OSError:
            continue  # ended while we looked
        seconds[member] = (int(fields[11]) + int(fields[12])) / ticks
    return seconds


def thread_run_times(pids):
    """Nanoseconds on a processor of every thread of `pids`, by (process id, thread id, process
    name, thread name): the scheduler's own count, finer than the clock ticks of /proc/<pid>/stat."""
    times = {}
    for member in pids:
        try:
            threads = os.listdir(f"/proc/{member}/task")
        except OSError:
            continue  # ended while we looked
        process = name(member)
        for thread in threads:
            try:
                with open(f"/proc/{member}/task/{thread}/schedstat") as stat:
                    spent = int(stat.read().split()[0])
                with open(f"/proc/{member}/task/{thread}/comm") as comm:
                    thread_name = comm.read().strip()
            except OSError:
                continue
            times[(member, int(thread), process, thread_name)] = spent
    return times


def run_time_by_thread(before, after, seconds):
    """Processor seconds a second between two thread_run_times() taken `seconds` apart, summed by
    "process name/thread name". A thread that started in between counts whole; one that ended is
    left out."""
    by_thread = {}
    for thread, ns in after.items():
        key = f"{thread[2]}/{thread[3]}"
        by_thread[key] = by_thread.get(key, 0) + (ns - before.get(thread, 0)) / 1e9 / seconds
    return by_thread


def _kib(path, field):
    with open(path) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def tree_usage(pid):
    """(VmRSS KiB, Pss KiB, processor seconds, process names) summed over the tree. VmRSS counts
    shared pages in every process; Pss divides them among the processes that map them."""
    rss = pss = 0
    names = []
    for member in tree(pid):
        try:
            rss += _kib(f"/proc/{member}/status", "VmRSS")
            pss += _kib(f"/proc/{member}/smaps_rollup", "Pss")
        except OSError:
            continue  # ended while we looked
        names.append(name(member))
    return rss, pss, sum(processor_seconds(pid).values()), [n for n in names if n]


def memory_kib(pid):
    """(resident, peak resident) memory of the one process `pid` in KiB, from /proc."""
    path = f"/proc/{pid}/status"
    return _kib(path, "VmRSS"), _kib(path, "VmHWM")


def reset_peak(pid):
    """Starts the peak resident memory of `pid` afresh from its current resident memory."""
    with open(f"/proc/{pid}/clear_refs", "w") as f:
        f.write("5")
