#!/usr/bin/env python3
"""Start-up of the program to its mapped main window against two yardstick programs built
alone, a plain window and one with one Arabic label, each timed from outside by map_watch on
the X server of DISPLAY; and the processor time each uses until its event loop is idle after
the map. Usage: startup_rounds.py BUILD_FOLDER"""
import os, statistics, subprocess, sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rounds import per_round, rounds

build = sys.argv[1]
watch = os.path.join(build, "bench", "map_watch")
env = dict(os.environ, QT_QPA_PLATFORM="xcb")


# The processor seconds of each side until idle, round after round.
processor = {}


def started(name, program):
    def run():
        out = subprocess.run([watch, program], capture_output=True, text=True, env=env,
                             check=True).stdout.split()
        processor.setdefault(name, []).append(float(out[2]))
        return float(out[0]), float(out[1])
    return name, run


seconds, kilobytes, ratio, ratios = rounds(dict([
    started("program", os.path.join(build, "app", "nuvaro")),
    started("label", os.path.join(build, "bench", "arabic_label_window")),
    started("plain", os.path.join(build, "bench", "plain_window")),
]), 15)
ms = {n: s * 1e3 for n, s in seconds.items()}
print(f"start-up to the mapped main window (X server): program {ms['program']:.0f} ms against a "
      f"plain window with one Arabic label {ms['label']:.0f} ms, ratio {ratio['label']:.2f} "
      f"({per_round(ratios['label'])}; goal <= 1.2)")
print(f"start-up to the mapped main window (X server): program {ms['program']:.0f} ms against a "
      f"plain window {ms['plain']:.0f} ms, ratio {ratio['plain']:.2f} "
      f"({per_round(ratios['plain'])}; no goal: Qt's font set-up is on the program's side)")
print(f"peak memory until idle after the map: program {kilobytes['program'] / 1024:.1f} MB, the "
      f"window with one Arabic label {kilobytes['label'] / 1024:.1f} MB, ratio "
      f"{kilobytes['program'] / kilobytes['label']:.2f} (no goal)")
cpu_ratios = [p / l for p, l in zip(processor["program"], processor["label"])]
print(f"processor time until the event loop is idle after the map: program "
      f"{statistics.median(processor['program']) * 1e3:.0f} ms against a plain window with one "
      f"Arabic label {statistics.median(processor['label']) * 1e3:.0f} ms, ratio "
      f"{statistics.median(cpu_ratios):.2f} ({per_round(cpu_ratios)}; goal <= 1.2)")
