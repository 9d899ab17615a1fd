#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""The series figures velquin-render draws with --series, written the way a Python user would
write them with numpy and matplotlib: the yardstick for the series rows of bench/RESULTS.md.

    /usr/bin/python3 bench/reference_series.py map|waterfall PATTERN... -o OUT.png

Each pattern is read with np.loadtxt and labelled with the last number of its file name; the
patterns go by label. The map puts every pattern on one common angle grid (np.interp), scales it
to percent of its own highest point and draws the grid with pcolormesh, with a colour bar; the
waterfall draws each pattern with plot(), shifted up by 30 % per pattern and coloured along
viridis, with its label at its right end.
"""

import argparse
import os
import re

import numpy as np
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (after the backend is chosen)

GRID_POINTS = 4000
WATERFALL_STEP = 30.0


def label_of(path):
    stem = os.path.splitext(os.path.basename(path))[0]
    numbers = re.findall(r"\d+(?:\.\d+)?", stem)
    return float(numbers[-1]) if numbers else 0.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=["map", "waterfall"])
    parser.add_argument("patterns", nargs="+")
    parser.add_argument("-o", "--output", required=True)
    args = parser.parse_args()

    paths = sorted(args.patterns, key=label_of)
    labels = [label_of(p) for p in paths]
    patterns = [np.loadtxt(p, skiprows=1, usecols=(0, 1)) for p in paths]

    fig = plt.figure(figsize=(10, 6), dpi=100)
    ax = fig.add_axes([0.12, 0.15, 0.68, 0.78])
    if args.kind == "map":
        low = min(p[:, 0].min() for p in patterns)
        high = max(p[:, 0].max() for p in patterns)
        grid = np.linspace(low, high, GRID_POINTS)
        rows = np.array([np.interp(grid, p[:, 0], p[:, 1]) * 100.0 / p[:, 1].max() for p in patterns])
        mesh = ax.pcolormesh(grid, labels, rows, shading="nearest", cmap="viridis", vmin=0, vmax=100)
        bar = fig.add_axes([0.82, 0.15, 0.025, 0.78])
        fig.colorbar(mesh, cax=bar, label="Intensity / %")
    else:
        colors = plt.get_cmap("viridis")(np.linspace(0, 1, len(patterns)))
        for i, (pattern, label) in enumerate(zip(patterns, labels)):
            y = pattern[:, 1] * 100.0 / pattern[:, 1].max() + WATERFALL_STEP * i
            ax.plot(pattern[:, 0], y, color=colors[i], linewidth=0.7)
            ax.text(pattern[-1, 0], y[-1], f" {label:g}", color=colors[i], va="center")
        ax.set_ylabel("Intensity / a.u.")
    ax.set_xlabel(r"2$\theta$ / deg.")
    fig.savefig(args.output)


if __name__ == "__main__":
    main()
