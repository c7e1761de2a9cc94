#!/usr/bin/env python3
"""Runs the start-up and window benchmarks and prints their table.

Called by scripts/bench with the build directory and a scratch directory, on
an X server of its own. Every ratio divides by a floor measured in the same
run: the bare window for start-up, writing the same bytes with fsync for a
save.
"""
import os
import shutil
import statistics
import subprocess
import sys

SIZES = [("100", 100), ("100k", 100_000), ("1M", 1_000_000)]
BROKER_LINES = 100_000
BUDGET_MS = 250.0
ACTIONS = ["calculate", "calculate_again", "sort", "save", "add", "delete", "import"]


def run(args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def time_to_map(build, program):
    return float(run([os.path.join(build, "tests/bench/map_timer"), program]).strip())


def figures(text):
    result = {}
    for line in text.splitlines():
        name, value = line.split()
        result[name] = float(value)
    return result


def main():
    build, scratch = sys.argv[1], sys.argv[2]
    repeats = int(os.environ.get("BENCH_REPEATS", "5"))
    bench = os.path.join(build, "tests/bench/window_actions_benchmark")
    broker = os.path.join(scratch, "broker.csv")

    dirs = {}
    for label, rows in [("no file", 0)] + SIZES:
        d = os.path.join(scratch, label.replace(" ", "-"))
        os.makedirs(d, exist_ok=True)
        shutil.copy(os.path.join(build, "haruvest"), d)
        run([bench, "make", d, str(rows), broker, str(BROKER_LINES)])
        dirs[label] = d

    # Start-up: the floor and the program alternate, so that both see the
    # same load on the machine.
    bare = os.path.join(build, "tests/bench/bare_window")
    floor, program = {}, {}
    for label, d in dirs.items():
        floor[label], program[label] = [], []
        for _ in range(repeats if label != "1M" else max(2, repeats // 2)):
            floor[label].append(time_to_map(build, bare))
            program[label].append(time_to_map(build, os.path.join(d, "haruvest")))

    print("Start-up to mapped window, median ms (floor: bare window with one label)")
    print(f"{'table':<10}{'floor':>10}{'Haruvest':>12}{'ratio':>9}")
    for label in dirs:
        f, p = statistics.median(floor[label]), statistics.median(program[label])
        print(f"{label:<10}{f:>10.1f}{p:>12.1f}{p / f:>8.2f}x")

    runs = {}
    for label, _ in SIZES:
        samples = [figures(run([bench, "run", dirs[label], broker]))
                   for _ in range(repeats if label == "100" else max(1, repeats // 2))]
        runs[label] = {k: statistics.median(s[k] for s in samples) for k in samples[0]}

    print()
    print(f"Actions on the window, median ms from the click to the redrawn window"
          f" (budget {BUDGET_MS:.0f} ms at 1M)")
    header = "".join(f"{label:>10}" for label, _ in SIZES)
    print(f"{'action':<17}{header}{'1M/100k':>10}")
    for action in ["open"] + ACTIONS:
        cells = "".join(f"{runs[label][action]:>10.1f}" for label, _ in SIZES)
        growth = runs["1M"][action] / runs["100k"][action]
        print(f"{action:<17}{cells}{growth:>9.1f}x")
    cells = "".join(f"{runs[label]['save_floor']:>10.1f}" for label, _ in SIZES)
    print(f"{'(write+fsync)':<17}{cells}")
    cells = "".join(f"{runs[label]['save'] / runs[label]['save_floor']:>9.2f}x" for label, _ in SIZES)
    print(f"{'save / floor':<17}{cells}")
    print()
    print("Peak RSS, MB, after each step")
    print(f"{'after':<17}{header}{'1M/100k':>10}")
    for step in ["open"] + ACTIONS:
        key = "rss_after_" + step
        cells = "".join(f"{runs[label][key]:>10.0f}" for label, _ in SIZES)
        print(f"{step:<17}{cells}{runs['1M'][key] / runs['100k'][key]:>9.1f}x")


if __name__ == "__main__":
    main()
