#!/usr/bin/env python3
"""Runs the start-up and window benchmarks and prints their figures.

Called by scripts/bench with the build directory and a scratch directory, on
an X server of its own. Every figure is the median of its runs followed by
the lowest and highest in brackets; every ratio divides by a floor measured
in the same run, side by side: a bare window for start-up, one pass over the
table's bytes for the actions, writing the same bytes with fsync for a save.
The start-up floor is a bare window on GTK's C interface, started as the
program starts.

Each measurement runs on two shapes of table: the benchmark's own (numbered
names, already calculated) and one shaped as users' tables are (thousands of
distinct company names, prices with separators, the calculated columns empty
as an import leaves them), whose file also comes with CR LF line ends and
with every field quoted for the start-up.
"""
import os
import shutil
import statistics
import subprocess
import sys

SIZES = [("100", 100), ("100k", 100_000), ("1M", 1_000_000)]
# The table shapes, as the generator names them, and the sizes each starts on.
SHAPES = {"own": ["no file", "100", "100k", "1M"], "users": ["100", "100k", "1M"],
          "users-crlf": ["100k", "1M"], "users-quoted": ["100k", "1M"]}
ACTION_SHAPES = ["own", "users"]
BROKER_LINES = 100_000
ACTIONS = ["calculate", "calculate_again", "sort", "save", "add", "delete", "import"]
FLOORS = [("C floor", "bare_window_c")]

# What the program is held to: start-up as a ratio to the C floor (or in
# seconds at 1M), the three whole-table actions at 1M in milliseconds, and
# the peak memory at 1M after them.
STARTUP_TARGETS = {"no file": ("ratio", 1.10), "100": ("ratio", 1.10),
                   "100k": ("ratio", 1.5), "1M": ("ms", 150.0)}
ACTION_TARGETS = {"calculate": 150.0, "sort": 150.0, "save": 150.0}
PEAK_TARGET_MB = 200
# The holdings file as made, beside the one that the runs save over.
PRISTINE = "made.csv"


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


def spread(values, unit="", digits=1):
    """The median with the lowest and highest value: 84.0 [80.2-91.5]."""
    f = f"{{:.{digits}f}}"
    return (f"{f.format(statistics.median(values))}{unit} "
            f"[{f.format(min(values))}-{f.format(max(values))}]")


def verdict(value, limit):
    return "holds" if value <= limit else "MISSED"


def measure_startup(build, dirs, repeats):
    """The floors and the program alternate, so that all see the same load."""
    floors = [(name, os.path.join(build, "tests/bench", target)) for name, target in FLOORS
              if os.path.exists(os.path.join(build, "tests/bench", target))]
    times = {}
    for (shape, label), d in dirs.items():
        key = (shape, label)
        times[key] = {name: [] for name, _ in floors}
        times[key]["Haruvest"] = []
        for _ in range(repeats if label != "1M" else max(3, repeats // 2)):
            for name, program in floors:
                times[key][name].append(time_to_map(build, program))
            times[key]["Haruvest"].append(time_to_map(build, os.path.join(d, "haruvest")))
    return [name for name, _ in floors], times


def print_startup(floor_names, times):
    print("Start-up to the mapped window, ms, median [lowest-highest]; each ratio is the"
          " median of the runs' own ratios to the floor run beside them")
    columns = floor_names + ["Haruvest"]
    print(f"{'table':<22}" + "".join(f"{name:>24}" for name in columns)
          + "".join(f"{'vs ' + name.split()[0]:>22}" for name in floor_names) + "   target")
    for (shape, label), series in times.items():
        cells = "".join(f"{spread(series[name]):>24}" for name in columns)
        ratios = {name: [p / f for p, f in zip(series["Haruvest"], series[name])]
                  for name in floor_names}
        cells += "".join(f"{spread(ratios[name], 'x', 2):>22}" for name in floor_names)
        kind, limit = STARTUP_TARGETS[label]
        if kind == "ratio" and floor_names and floor_names[0] == "C floor":
            target = f"<= {limit:.2f}x: {verdict(statistics.median(ratios['C floor']), limit)}"
        elif kind == "ms":
            target = (f"<= {limit / 1000:.2f} s: "
                      f"{verdict(statistics.median(series['Haruvest']), limit)}")
        else:
            target = "(no C floor built)"
        print(f"{shape + ' ' + label:<22}{cells}   {target}")


def fresh_start(d):
    """The table as made, before a run: a run saves over the file it started
    from, and a table already sorted by the column would sort as nothing."""
    shutil.copy(os.path.join(d, PRISTINE), os.path.join(d, "Dorvanta.csv"))
    shutil.rmtree(os.path.join(d, "backup"), ignore_errors=True)


def measure_actions(bench, dirs, broker, repeats, shape):
    runs = {}
    for label, _ in SIZES:
        count = repeats if label == "100" else max(3, repeats // 2)
        runs[label] = []
        for _ in range(count):
            fresh_start(dirs[shape, label])
            runs[label].append(figures(run([bench, "run", dirs[shape, label], broker])))
    return runs


def print_actions(runs, shape):
    series = lambda label, key: [r[key] for r in runs[label]]
    header = "".join(f"{label:>22}" for label, _ in SIZES)
    print(f"Actions on the window, {shape} table, ms from the click until the window has"
          " handled every event and redrawn, median [lowest-highest]")
    print(f"{'action':<17}{header}{'1M/100k':>9}{'1M/pass':>9}   target at 1M")
    for action in ["open", "table_pass"] + ACTIONS:
        cells = "".join(f"{spread(series(label, action)):>22}" for label, _ in SIZES)
        growth = statistics.median(series("1M", action)) / statistics.median(series("100k", action))
        over_pass = statistics.median(
            [r[action] / r["table_pass"] for r in runs["1M"]])
        target = ""
        if action in ACTION_TARGETS:
            limit = ACTION_TARGETS[action]
            target = f"<= {limit:.0f} ms: {verdict(statistics.median(series('1M', action)), limit)}"
        print(f"{action:<17}{cells}{growth:>8.1f}x{over_pass:>8.1f}x   {target}")
    cells = "".join(f"{spread(series(label, 'save_floor')):>22}" for label, _ in SIZES)
    print(f"{'(write+fsync)':<17}{cells}")
    cells = "".join(
        f"{spread([r['save'] / r['save_floor'] for r in runs[label]], 'x', 2):>22}"
        for label, _ in SIZES)
    print(f"{'save / floor':<17}{cells}")
    print()
    print(f"Peak RSS, {shape} table, MB, after each step, median [lowest-highest]")
    print(f"{'after':<17}{header}{'1M/100k':>9}   target at 1M")
    for step in ["open"] + ACTIONS:
        key = "rss_after_" + step
        cells = "".join(f"{spread(series(label, key), '', 0):>22}" for label, _ in SIZES)
        growth = statistics.median(series("1M", key)) / statistics.median(series("100k", key))
        # Calculate, sort and save come first; the peak after the save is
        # the peak after all three.
        target = ""
        if step == "save":
            peak = statistics.median(series("1M", key))
            target = f"<= {PEAK_TARGET_MB} MB after calculate, sort, save: {verdict(peak, PEAK_TARGET_MB)}"
        print(f"{step:<17}{cells}{growth:>8.1f}x   {target}")


def main():
    build, scratch = sys.argv[1], sys.argv[2]
    repeats = int(os.environ.get("BENCH_REPEATS", "5"))
    bench = os.path.join(build, "tests/bench/window_actions_benchmark")
    broker = os.path.join(scratch, "broker.csv")

    rows_of = dict([("no file", 0)] + SIZES)
    dirs = {}
    for shape, labels in SHAPES.items():
        for label in labels:
            rows = rows_of[label]
            d = os.path.join(scratch, shape + "-" + label.replace(" ", "-"))
            os.makedirs(d, exist_ok=True)
            shutil.copy(os.path.join(build, "haruvest"), d)
            run([bench, "make", d, str(rows), broker, str(BROKER_LINES), shape])
            if rows:
                shutil.copy(os.path.join(d, "Dorvanta.csv"), os.path.join(d, PRISTINE))
            dirs[shape, label] = d

    floor_names, times = measure_startup(build, dirs, repeats)
    print_startup(floor_names, times)
    if os.environ.get("BENCH_STARTUP_ONLY"):
        return
    for shape in ACTION_SHAPES:
        print()
        print_actions(measure_actions(bench, dirs, broker, repeats, shape), shape)


if __name__ == "__main__":
    main()
