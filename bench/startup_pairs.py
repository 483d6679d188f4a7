#!/usr/bin/env python3
"""Start-up rounds of gui_bench: one run of each mode a round, medians and ratios with goals.
Usage: startup_pairs.py GUI_BENCH PLATFORM"""
import os, statistics, subprocess, sys, time

bench, platform = sys.argv[1], sys.argv[2]
modes = ("minimal", "form", "program")
seconds = {m: [] for m in modes}
kilobytes = {m: [] for m in modes}
for _ in range(15):
    for mode in modes:
        start = time.perf_counter()
        env = dict(os.environ, QT_QPA_PLATFORM=platform)
        run = subprocess.run(["/usr/bin/time", "-f", "%M", bench, mode], capture_output=True,
                             text=True, env=env)
        seconds[mode].append(time.perf_counter() - start)
        kilobytes[mode].append(float(run.stderr.strip().splitlines()[-1]))
t = {m: statistics.median(seconds[m]) for m in modes}
k = {m: statistics.median(kilobytes[m]) for m in modes}
goal = {"offscreen": 1.6, "xcb": 1.3}[platform]
print(f"start-up ({platform}): program {t['program'] * 1e3:.0f} ms, form alone "
      f"{t['form'] * 1e3:.0f} ms, ratio {t['program'] / t['form']:.2f} (goal 1.1)")
print(f"start-up ({platform}): program {t['program'] * 1e3:.0f} ms, plain program "
      f"{t['minimal'] * 1e3:.0f} ms, ratio {t['program'] / t['minimal']:.2f} (goal {goal})")
if platform == "offscreen":
    print(f"peak memory: program {k['program'] / 1024:.1f} MB, plain program "
          f"{k['minimal'] / 1024:.1f} MB, ratio {k['program'] / k['minimal']:.2f} (goal 1.25); "
          f"the form alone {k['form'] / 1024:.1f} MB")
