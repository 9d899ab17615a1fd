#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""Turns the measurements bench/compare.sh collected into one markdown table.

    results_table.py BENCH_JSON PROCESS_TXT WINDOW_TXT RUNS
"""

import json
import statistics
import sys
from collections import defaultdict

SIZES = (10000, 100000, 1000000)
SIZE_NAMES = {10000: "10^4", 100000: "10^5", 1000000: "10^6"}


def verdict(ok):
    return "met" if ok else "**not met**"


def load_bench(path):
    """(benchmark name, points) -> entry; medians of the repeated ones, the single run otherwise;
    the least of the repetitions, where a benchmark gives it, under "NAME:min"."""
    out = {}
    with open(path) as f:
        doc = json.load(f)
    for b in doc["benchmarks"]:
        if b.get("error_occurred"):
            sys.exit("benchmark %s failed: %s" % (b["name"], b.get("error_message", "")))
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") not in ("median", "min"):
            continue
        name, points = b["name"].split("/")[:2]
        if b.get("aggregate_name") == "min":
            name += ":min"
        out[(name, int(points))] = b
    return out


def load_process(path):
    """(size, tool) -> list of (wall s, cpu s, peak KiB), in run order."""
    runs = defaultdict(list)
    with open(path) as f:
        for line in f:
            size, tool, wall, cpu, rss = line.split()
            runs[(int(size), tool)].append((float(wall), float(cpu), int(rss)))
    return runs


def main(bench_json, process_txt, window_txt, count):
    bench = load_bench(bench_json)
    runs = load_process(process_txt)
    with open(window_txt) as f:
        windows = [dict(kv.split("=") for kv in line.split()) for line in f if line.strip()]

    rows = []

    # The reader may use every core, so its verdict is on wall time; the CPU figure beside it is
    # the work of all threads.
    mbs_cpu, mbs_wall = {}, {}
    for n in SIZES:
        b = bench[("BM_ReadPattern", n)]
        mbs_cpu[n] = b["file_MB"] / (b["cpu_time"] / 1e3)
        mbs_wall[n] = b["file_MB"] / (b["real_time"] / 1e3)
    missed = [SIZE_NAMES[n] for n in (100000, 1000000) if mbs_wall[n] < 1000]
    rows.append(("Reader `readPattern`, MB/s: wall (CPU of all threads)",
                 ["%.0f (%.0f)" % (mbs_wall[n], mbs_cpu[n]) for n in SIZES],
                 ">= 1000 MB/s at 10^5 and 10^6",
                 "**not met** at " + ", ".join(missed) if missed else "met"))

    # On one core: the least CPU time of the repetitions, which other work on the machine disturbs
    # least, beside the median wall time.
    one_core = {}
    for n in (100000, 1000000):
        least, median = bench[("BM_ReadPatternOnOneThread:min", n)], bench[("BM_ReadPatternOnOneThread", n)]
        file_mb = bench[("BM_ReadPattern", n)]["file_MB"]
        one_core[n] = (file_mb / (least["cpu_time"] / 1e3), file_mb / (median["real_time"] / 1e3))
    rows.append(("Reader `readPattern` on one thread, MB/s: least CPU of 9 (median wall)",
                 [""] + ["%.0f (%.0f)" % one_core[n] for n in (100000, 1000000)],
                 ">= 1000 MB/s a core at 10^6", verdict(one_core[1000000][0] >= 1000)))

    # A series on one thread: 200 files of 10^4 lines through readSeries, profiles cut as they are read.
    least, median = bench[("BM_ReadSeries:min", 1)], bench[("BM_ReadSeries", 1)]
    series_mb = median["bytes_per_second"] * median["real_time"] / 1e3 / 1e6
    series_cpu, series_wall = series_mb / (least["cpu_time"] / 1e3), series_mb / (median["real_time"] / 1e3)
    rows.append(("Reader of a series (`readSeries`, 200 files of 10^4 lines) on one thread, MB/s: least CPU of 3 "
                 "(median wall)", ["%.0f (%.0f)" % (series_cpu, series_wall), "", ""],
                 ">= 1000 MB/s a core", verdict(series_cpu >= 1000)))

    render = [bench[("BM_BuildAndRenderPng", n)] for n in SIZES]
    rows.append(("In-process model + canvas + 1000x600 PNG, ms: CPU (wall)",
                 ["%.1f (%.1f)" % (b["cpu_time"], b["real_time"]) for b in render], "", ""))

    tools = ("velquin", "floor", "python", "python-plot")
    med = {}
    for n in SIZES:
        for tool in tools:
            r = runs[(n, tool)]
            med[(n, tool)] = (statistics.median(x[0] for x in r), statistics.median(x[1] for x in r),
                              statistics.median(x[2] for x in r))
    names = {"velquin": "`velquin-render`", "floor": "`velquin_floor` (Qt start, file read, blank PNG)",
             "python": "`reference_plot.py` (scatter of \"+\", as drawn)",
             "python-plot": "`reference_plot.py --markers plot` (not the same figure)"}
    for tool in tools:
        rows.append((names[tool] + " whole process, ms: wall (CPU)",
                     ["%.0f (%.0f)" % (med[(n, tool)][0] * 1e3, med[(n, tool)][1] * 1e3) for n in SIZES], "", ""))

    def ratios(a, b):
        """Medians of the run-by-run ratios a / b: wall, CPU."""
        out_wall, out_cpu = {}, {}
        for n in SIZES:
            pairs = list(zip(runs[(n, a)], runs[(n, b)]))
            out_wall[n] = statistics.median(p[0] / v[0] for p, v in pairs)
            out_cpu[n] = statistics.median(p[1] / max(v[1], 1e-3) for p, v in pairs)
        return out_wall, out_cpu

    ratio_wall, ratio_cpu = ratios("python", "velquin")
    rows.append(("Speed-up, script time / velquin-render time: wall (CPU)",
                 ["%.1fx (%.1fx)" % (ratio_wall[n], ratio_cpu[n]) for n in SIZES],
                 ">= 35x at 10^6", verdict(ratio_wall[1000000] >= 35)))
    plot_wall, plot_cpu = ratios("python-plot", "velquin")
    rows.append(("Speed-up against `--markers plot`: wall (CPU)",
                 ["%.1fx (%.1fx)" % (plot_wall[n], plot_cpu[n]) for n in SIZES], "", ""))
    floor_wall, floor_cpu = ratios("velquin", "floor")
    rows.append(("velquin-render time / floor time: wall (CPU)",
                 ["%.2fx (%.2fx)" % (floor_wall[n], floor_cpu[n]) for n in SIZES],
                 "<= 1.5x at 10^6", verdict(floor_wall[1000000] <= 1.5)))

    pan = bench[("BM_PanReplot", 1000000)]
    rows.append(("Pan replot at 10^6, median ms of 50: wall (CPU)",
                 ["", "", "%.1f (%.1f)" % (pan["median_ms"], pan["median_cpu_ms"])],
                 "<= 16 ms", verdict(pan["median_cpu_ms"] <= 16)))

    mb = {n: {t: med[(n, t)][2] * 1024 / 1e6 for t in ("velquin", "python")} for n in SIZES}
    rows.append(("Peak resident memory, MB: velquin-render (script)",
                 ["%.0f (%.0f)" % (mb[n]["velquin"], mb[n]["python"]) for n in SIZES],
                 "<= 150 MB at 10^6", verdict(mb[1000000]["velquin"] <= 150)))

    first = statistics.median(float(w["first_window_ms"]) for w in windows)
    in_main = statistics.median(float(w["main_ms"]) for w in windows)
    cpu = statistics.median(float(w["cpu_ms"]) for w in windows)
    rows.append(("First painted main window, ms since process start: wall (of it after `main`; CPU)",
                 ["", "", "%.0f (%.0f; %.0f)" % (first, in_main, cpu)], "<= 400 ms", verdict(first <= 400)))
    opened = statistics.median(float(w["open_ms"]) for w in windows)
    opened_cpu = statistics.median(float(w["open_cpu_ms"]) for w in windows)
    rows.append(("Opening a pattern in the window to its painted figure, ms: wall (CPU)",
                 ["", "", "%.0f (%.0f)" % (opened, opened_cpu)], "<= 300 ms", verdict(opened <= 300)))

    header = ["Figure"] + [SIZE_NAMES[n] + " points" for n in SIZES] + ["Target", "Target met"]
    print("| " + " | ".join(header) + " |")
    print("|" + "|".join(["---"] + ["---:"] * len(SIZES) + ["---", "---"]) + "|")
    for name, cells, target, met in rows:
        print("| " + " | ".join([name] + cells + [target, met]) + " |")
    print()
    platform = windows[0].get("platform", "?") if windows else "?"
    print("How each figure is taken:")
    print("- Reader: Google Benchmark, median of 5 repetitions; the reader uses every core, so its verdict "
          "is on wall time, and its CPU time counts all its threads. In-process render: the same, with the "
          "whole process's CPU time, as Qt may use pool threads for images. Reader on one thread: the least "
          "CPU time of 9 repetitions, which other work on the machine disturbs least, beside the median wall time.")
    print("- Whole process: %d counted runs of each command after one warm-up, the four alternating; "
          "medians, and each ratio as the median of the run-by-run ratios. Its verdict uses wall time. "
          "The script is Debian's /usr/bin/python3 with numpy and matplotlib (Agg); the verdict is against "
          "the figure velquin-render draws (a scatter of \"+\" markers). The floor, `bench/velquin_floor`, "
          "starts the same Qt application, reads the file into memory and writes a blank PNG of the "
          "figure's size." % count)
    print("- Pan replot: an offscreen canvas at 1000x600 whose x range moves by 0.2 % of its width "
          "before each `replot()`; the verdict uses the CPU median.")
    print("- Peak memory: maximum resident set size from GNU time, median of the whole-process runs.")
    print("- First window: `velquin_first_window` on the %s platform, median of %d runs; process start "
          "is the kernel's start time of the process (/proc/self/stat, 10 ms steps), so it includes "
          "loading the shared libraries; CPU is the process's user + system time until the paint. The "
          "verdict uses wall time. Opening: the same program then loads the 10^6-point file as the open "
          "dialog does once Return is pressed in it (`MainApplication::loadFile`) and waits for the "
          "painted figure." % (platform, len(windows)))


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]))
