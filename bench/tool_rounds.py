#!/usr/bin/env python3
"""nuvaro-scale against yardsticks built alone, on a generated scale file whose records spread
over every level of the catalogue: check and show against the memchr split of the same file,
set against cp, from-csv against Python's csv module doing the same job, with its peak memory
against the size of the CSV. Usage: tool_rounds.py BUILD_FOLDER"""
import os, shutil, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rounds import rounds

build = sys.argv[1]
tool = os.path.join(build, "cli", "nuvaro-scale")
split = os.path.join(build, "bench", "split_lines")
python_csv = os.path.join(os.path.dirname(os.path.abspath(__file__)), "csv_to_scale.py")
env = {"LC_ALL": "C.UTF-8", "PATH": os.environ["PATH"]}
# Every level of the catalogue (job code, level code), in its order.
LEVELS = ([(1, level) for level in range(1, 7)] + [(2, level) for level in range(1, 16)] +
          [(3, level) for level in range(31, 34)] + [(4, level) for level in range(1, 5)])


def write_scale(path, records):
    with open(path, "wb") as out:
        for i in range(records):
            job, level = LEVELS[i % len(LEVELS)]
            degree = (i // len(LEVELS)) % 30000 + 1
            base = 3000 + 10 * degree
            out.write(f"{job}\r\n{level}\r\n{degree}\r\n{base}\r\n400\r\n{base + 400}\r\n150\r\n"
                      f"{base * 0.09:g}\r\n{base * 0.91 + 400:g}\r\n200\r\n400\r\n".encode())


def run(*command):
    def timed():
        start = time.perf_counter()
        # The warnings go too: a million records repeat degrees (a level holds 32767 at most),
        # and the writers tell what check says of what they wrote.
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 env=env)
        _, status, usage = os.wait4(child.pid, 0)
        seconds = time.perf_counter() - start
        if status != 0:
            sys.exit(f"{' '.join(command)} failed")
        return seconds, usage.ru_maxrss
    return timed


def row(what, seconds, ratio, measured, yardstick, name, goal):
    print(f"{what}: {seconds[measured] * 1e3:.0f} ms against {name} {seconds[yardstick] * 1e3:.0f}"
          f" ms, ratio {ratio[yardstick]:.2f} (goal {goal})")


with tempfile.TemporaryDirectory() as folder:
    for records in (100000, 1000000):
        scale = os.path.join(folder, f"scale-{records}", "awa")
        os.makedirs(os.path.dirname(scale))
        write_scale(scale, records)
        csv_file = os.path.join(folder, f"scale-{records}.csv")
        subprocess.run([tool, "to-csv", scale, "-o", csv_file], check=True, env=env,
                       stdout=subprocess.DEVNULL)
        copy = os.path.join(folder, "copy")
        count = 9 if records == 100000 else 1
        label = f"{records:,} records"
        if records == 100000:
            seconds, _, ratio = rounds({"check": run(tool, "check", scale),
                                        "split": run(split, "memchr", scale)}, count)
            row(f"nuvaro-scale check, {label}", seconds, ratio, "check", "split",
                "the memchr split", "<= 3")
            seconds, _, ratio = rounds({
                "set": run(tool, "set", scale, "--job", "2", "--level", "7", "--degree", "3",
                           "--base", "3030"),
                "cp": run("cp", scale, copy)}, count)
            row(f"nuvaro-scale set, {label}", seconds, ratio, "set", "cp", "cp", "<= 3")
            seconds, _, ratio = rounds({
                "show": run(tool, "show", scale, "--job", "2", "--level", "7"),
                "split": run(split, "memchr", scale)}, count)
            row(f"nuvaro-scale show, {label}", seconds, ratio, "show", "split",
                "the memchr split", "<= 3")
        out = os.path.join(folder, "out")
        os.makedirs(out, exist_ok=True)
        seconds, kilobytes, ratio = rounds({
            "tool": run(tool, "from-csv", csv_file, "-o", os.path.join(out, "awa")),
            "python": run("python3", python_csv, csv_file, os.path.join(out, "python"))}, count)
        row(f"nuvaro-scale from-csv, {label}", seconds, ratio, "tool", "python",
            "Python's csv module", "<= 0.25")
        csv_kilobytes = os.path.getsize(csv_file) / 1024
        print(f"nuvaro-scale from-csv, {label}: peak memory {kilobytes['tool'] / 1024:.1f} MB "
              f"against the CSV of {csv_kilobytes / 1024:.1f} MB, ratio "
              f"{kilobytes['tool'] / csv_kilobytes:.2f} (goal <= 3)")
