#!/usr/bin/env python3
"""nuvaro-scale against yardsticks built alone, on generated scale files whose records spread
over every level of the catalogue, each file written whole: check and show against the memchr
split of the same file, set against cp, from-csv against Python's csv module doing the same job,
with its peak memory against the size of the CSV, and diff against GNU diff on the same pair of
files, with its peak memory against the larger file. Every side runs under /usr/bin/time, which
tells the peak memory of the measured process alone. Usage: tool_rounds.py BUILD_FOLDER"""
import os, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rounds import per_round, rounds

build = sys.argv[1]
tool = os.path.join(build, "cli", "nuvaro-scale")
split = os.path.join(build, "bench", "split_lines")
python_csv = os.path.join(os.path.dirname(os.path.abspath(__file__)), "csv_to_scale.py")
env = {"LC_ALL": "C.UTF-8", "PATH": os.environ["PATH"]}
# Every level of the catalogue (job code, level code), in its order.
LEVELS = ([(1, level) for level in range(1, 7)] + [(2, level) for level in range(1, 16)] +
          [(3, level) for level in range(31, 34)] + [(4, level) for level in range(1, 5)])
MOVED_LEVEL = (2, 7)


def record(i, raise_by=0):
    job, level = LEVELS[i % len(LEVELS)]
    degree = (i // len(LEVELS)) % 30000 + 1
    base = 3000 + 10 * degree + raise_by
    return (f"{job}\r\n{level}\r\n{degree}\r\n{base}\r\n400\r\n{base + 400}\r\n150\r\n"
            f"{base * 0.09:g}\r\n{base * 0.91 + 400:g}\r\n200\r\n400\r\n").encode()


def write_whole(path, records):
    """Writes the file in one piece, as a spreadsheet or a copy would."""
    with open(path, "wb") as out:
        out.write(b"".join(records))


def run(*command, statuses=(0,)):
    def timed():
        with tempfile.NamedTemporaryFile("r") as memory:
            start = time.perf_counter()
            # The warnings go too: a million records repeat degrees (a level holds 32767 at
            # most), and the writers tell what check says of what they wrote.
            status = subprocess.run(["/usr/bin/time", "-q", "-f", "%M", "-o", memory.name,
                                     *command], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, env=env).returncode
            seconds = time.perf_counter() - start
            if status not in statuses:
                sys.exit(f"{' '.join(command)} failed")
            return seconds, int(memory.read().split()[-1])
    return timed


def row(what, seconds, ratio, ratios, measured, yardstick, name, goal):
    print(f"{what}: {seconds[measured] * 1e3:.0f} ms against {name} {seconds[yardstick] * 1e3:.0f}"
          f" ms, ratio {ratio[yardstick]:.2f} ({per_round(ratios[yardstick])}; goal {goal})")


def memory_row(what, kilobytes, against, goal):
    size = os.path.getsize(against) / 1024
    print(f"{what}: peak memory {kilobytes / 1024:.1f} MB against the "
          f"{'CSV' if against.endswith('.csv') else 'larger file'} of {size / 1024:.1f} MB, "
          f"ratio {kilobytes / size:.2f} (goal {goal})")


with tempfile.TemporaryDirectory() as folder:
    for records in (100000, 1000000):
        scale = os.path.join(folder, f"scale-{records}", "awa")
        os.makedirs(os.path.dirname(scale))
        base = [record(i) for i in range(records)]
        write_whole(scale, base)
        csv_file = os.path.join(folder, f"scale-{records}.csv")
        subprocess.run([tool, "to-csv", scale, "-o", csv_file], check=True, env=env,
                       stdout=subprocess.DEVNULL)
        copy = os.path.join(folder, "copy")
        count = 9 if records == 100000 else 3  # a single round of the larger is too noisy
        label = f"{records:,} records"
        if records == 100000:
            seconds, _, ratio, ratios = rounds({"check": run(tool, "check", scale),
                                                "split": run(split, "memchr", scale)}, count)
            row(f"nuvaro-scale check, {label}", seconds, ratio, ratios, "check", "split",
                "the memchr split", "<= 3")
            seconds, _, ratio, ratios = rounds({
                # The writes themselves, against cp: without the history, whose diff of the
                # two files is measured by diff's own cost.
                "set": run(tool, "set", scale, "--job", "2", "--level", "7", "--degree", "3",
                           "--base", "3030", "--no-history"),
                "cp": run("cp", scale, copy)}, count)
            row(f"nuvaro-scale set, {label}", seconds, ratio, ratios, "set", "cp", "cp", "<= 3")
            seconds, _, ratio, ratios = rounds({
                "show": run(tool, "show", scale, "--job", "2", "--level", "7"),
                "split": run(split, "memchr", scale)}, count)
            row(f"nuvaro-scale show, {label}", seconds, ratio, ratios, "show", "split",
                "the memchr split", "<= 3")
        out = os.path.join(folder, "out")
        os.makedirs(out, exist_ok=True)
        seconds, kilobytes, ratio, ratios = rounds({
            "tool": run(tool, "from-csv", csv_file, "-o", os.path.join(out, "awa"),
                        "--no-history"),
            "python": run("python3", python_csv, csv_file, os.path.join(out, "python"))}, count)
        row(f"nuvaro-scale from-csv, {label}", seconds, ratio, ratios, "tool", "python",
            "Python's csv module", "<= 0.25")
        memory_row(f"nuvaro-scale from-csv, {label}", kilobytes["tool"], csv_file, "<= 3")
        if records != 1000000:
            continue
        # Pairs of files that differ as a new scale differs from the old one.
        middle = records // 2
        one = base[:middle] + [record(middle, 5)] + base[middle + 1:]
        spread = records // 1000
        thousand = [record(i, 5) if i % spread == spread // 2 else r for i, r in enumerate(base)]
        stays = [i for i in range(records) if LEVELS[i % len(LEVELS)] != MOVED_LEVEL]
        goes = [i for i in range(records) if LEVELS[i % len(LEVELS)] == MOVED_LEVEL]
        moved = [base[i] for i in stays + goes]
        for what, records_of_new, count in (("one change", one, 5),
                                            ("1,000 changes", thousand, 5),
                                            ("a level moved to the end", moved, 3)):
            new = os.path.join(folder, "new")
            write_whole(new, records_of_new)
            seconds, kilobytes, ratio, ratios = rounds({
                "tool": run(tool, "diff", scale, new, statuses=(0, 1)),
                "diff": run("diff", scale, new, statuses=(0, 1))}, count)
            row(f"nuvaro-scale diff, {label}, {what}", seconds, ratio, ratios, "tool", "diff",
                "GNU diff", "<= 2")
            memory_row(f"nuvaro-scale diff, {label}, {what}", kilobytes["tool"],
                       max(scale, new, key=os.path.getsize), "<= 1")
