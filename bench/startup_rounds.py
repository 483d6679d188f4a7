#!/usr/bin/env python3
"""Start-up of the program to its mapped main window against two yardstick programs built
alone, a plain window and one with one Arabic label, each timed from outside by map_watch on
the X server of DISPLAY. Usage: startup_rounds.py BUILD_FOLDER"""
import os, subprocess, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rounds import per_round, rounds

build = sys.argv[1]
watch = os.path.join(build, "bench", "map_watch")
env = dict(os.environ, QT_QPA_PLATFORM="xcb")


def started(program):
    def run():
        out = subprocess.run([watch, program], capture_output=True, text=True, env=env,
                             check=True).stdout.split()
        return float(out[0]), float(out[1])
    return run


seconds, kilobytes, ratio, ratios = rounds({
    "program": started(os.path.join(build, "app", "nuvaro")),
    "label": started(os.path.join(build, "bench", "arabic_label_window")),
    "plain": started(os.path.join(build, "bench", "plain_window")),
}, 15)
ms = {n: s * 1e3 for n, s in seconds.items()}
print(f"start-up to the mapped main window (X server): program {ms['program']:.0f} ms against a "
      f"plain window with one Arabic label {ms['label']:.0f} ms, ratio {ratio['label']:.2f} "
      f"({per_round(ratios['label'])}; goal <= 1.2)")
print(f"start-up to the mapped main window (X server): program {ms['program']:.0f} ms against a "
      f"plain window {ms['plain']:.0f} ms, ratio {ratio['plain']:.2f} "
      f"({per_round(ratios['plain'])}; no goal: Qt's font set-up is on the program's side)")
print(f"peak memory at the mapped window: program {kilobytes['program'] / 1024:.1f} MB, the "
      f"window with one Arabic label {kilobytes['label'] / 1024:.1f} MB, ratio "
      f"{kilobytes['program'] / kilobytes['label']:.2f} (no goal)")
