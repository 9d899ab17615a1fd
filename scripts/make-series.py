#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes a synthetic temperature series of refined pattern files, for trying and timing series
figures: FOLDER/series_<T>K.txt for COUNT temperatures from 10 K to 1000 K, each of POINTS points
from 10 to 90 degrees. Its peaks shift to lower angles as the lattice expands with temperature,
and one of them splits in two above 600 K, as at a phase transition.

usage: make-series.py FOLDER [COUNT [POINTS]]   (defaults: 60 patterns of 4000 points)
"""
import math
import os
import random
import sys


def pattern(temperature, points, rng):
    expansion = 1 + 2.5e-5 * temperature  # lattice grows: every peak moves to a lower angle
    peaks = [(28.4, 900), (32.9, 450), (47.3, 600), (56.1, 350), (58.8, 160), (69.1, 120), (76.4, 200)]
    if temperature > 600:  # above the transition the peak at 47.3 splits
        share = min(1.0, (temperature - 600) / 200)
        peaks = [p for p in peaks if p[0] != 47.3]
        peaks += [(47.3 - 0.4 * share, 600 * (1 - share / 2)), (47.3 + 0.4 * share, 300 * share)]
    width = 0.08 + 0.0001 * temperature
    lines = ["2theta Iobs Icalc"]
    for i in range(points):
        angle = 10 + 80 * i / (points - 1)
        calc = 40 + 15 * math.exp(-angle / 30)
        for position, height in peaks:
            calc += height * math.exp(-(((angle - position / expansion) / width) ** 2))
        observed = calc + rng.gauss(0, math.sqrt(calc) * 0.5)
        lines.append(f"{angle:.4f} {observed:.2f} {calc:.2f}")
    return "\n".join(lines) + "\n"


def main():
    arguments = sys.argv[1:]
    if arguments and arguments[0] in ("-h", "--help"):
        print(__doc__.strip())
        return
    # An option is never taken for a folder: "--help" or "-x" must not make one.
    if not 1 <= len(arguments) <= 3 or any(a.startswith("-") for a in arguments):
        sys.exit(__doc__.strip())
    folder = arguments[0]
    try:
        count = int(arguments[1]) if len(arguments) > 1 else 60
        points = int(arguments[2]) if len(arguments) > 2 else 4000
    except ValueError:
        sys.exit("make-series.py: COUNT and POINTS are whole numbers\n\n" + __doc__.strip())
    if count < 1 or points < 2:
        sys.exit("make-series.py: COUNT must be at least 1 and POINTS at least 2")
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(7)
    for k in range(count):
        # Two decimals keep the names of up to 10,000 temperatures apart.
        temperature = round(10 + (1000 - 10) * k / max(count - 1, 1), 2)
        with open(os.path.join(folder, f"series_{temperature:g}K.txt"), "w") as out:
            out.write(pattern(temperature, points, rng))


if __name__ == "__main__":
    main()
