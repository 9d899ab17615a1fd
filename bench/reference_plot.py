#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""The figure velquin-render draws by default, written the way a Python user would write it
with numpy and matplotlib: the yardstick for bench/compare.sh.

    /usr/bin/python3 bench/reference_plot.py PATTERN -o OUT.png [--markers scatter|plot]

The observed points are a scatter of "+" markers of area 10, as velquin-render draws them
(--markers scatter, the default). --markers plot draws them with plot(..., "+") instead, which
matplotlib draws about three times faster but which is not the figure velquin-render draws.
"""

import argparse

import numpy as np
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (after the backend is chosen)

REFLECTION_COLORS = {1: "#0000ff", 2: "#f906b0", 3: "#d5f906", 4: "#0000ff", 5: "#f906b0"}


def read_pattern(path):
    # Columns 0-2 are on every line; reflections only on the lines with five fields.
    data = np.loadtxt(path, skiprows=1, usecols=(0, 1, 2))
    refl, phase = [], []
    with open(path) as f:
        next(f)
        for line in f:
            fields = line.split()
            if len(fields) == 5:
                refl.append(float(fields[3]))
                phase.append(int(fields[4]))
    return data[:, 0], data[:, 1], data[:, 2], np.array(refl), np.array(phase, dtype=int)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pattern")
    parser.add_argument("-o", "--output", required=True)
    parser.add_argument("--compound", default="Experiment")
    parser.add_argument("--markers", choices=("scatter", "plot"), default="scatter")
    args = parser.parse_args()

    angle, obs, calc, refl, phase = read_pattern(args.pattern)
    i_max = obs.max()
    obs_pct = obs / i_max * 100
    calc_pct = calc / i_max * 100
    diff_pct = (obs - calc) / i_max * 100 - 35

    plt.rcParams["font.family"] = "serif"
    plt.rcParams["font.serif"] = ["Times New Roman", "Liberation Serif", "DejaVu Serif"]
    plt.rcParams["font.size"] = 16

    fig = plt.figure(figsize=(10, 6), dpi=100)
    ax = fig.add_axes([0.18, 0.23, 0.78, 0.68])
    if args.markers == "scatter":
        ax.scatter(angle, obs_pct, marker="+", s=10, color="#000000", linewidths=1, label=args.compound)
    else:
        ax.plot(angle, obs_pct, "+", color="#000000", markersize=np.sqrt(10), label=args.compound)
    ax.plot(angle, calc_pct, "-", color="#FF0000", linewidth=1, label="Refinement")
    ax.plot(angle, diff_pct, "-", color="#00ff00", linewidth=1)
    for p in np.unique(phase):
        ax.vlines(refl[phase == p], -2 - 10 * p, 8 - 10 * p, color=REFLECTION_COLORS.get(p, "#0000ff"),
                  linewidth=1)

    ax.set_xlim(angle.min(), angle.max())
    ax.set_ylim(-50 + (obs - calc).min() / i_max * 100, 120)
    ax.set_xlabel(r"2$\theta$ / deg.")
    ax.set_ylabel("Residual / a.u." + " " * 10 + "Intensity / a.u." + " " * 10)
    ax.legend(loc="best")
    fig.savefig(args.output, dpi=100, format="png")


if __name__ == "__main__":
    main()
