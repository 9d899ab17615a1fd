#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""One Python process that draws bench/reference_plot.py's figure of many pattern files in turn,
numpy and matplotlib imported once: the yardstick for velquin-render's batch rendering in
bench/batch.sh.

    /usr/bin/python3 bench/reference_batch.py OUT_DIR PATTERN...

The figure of PATTERN is written to OUT_DIR/<its name without extension>.png.
"""

import os
import sys

import matplotlib.pyplot as plt

import reference_plot


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out_dir, patterns = sys.argv[1], sys.argv[2:]
    for pattern in patterns:
        stem = os.path.splitext(os.path.basename(pattern))[0]
        # The reference script reads its own command line; every figure is closed after it is
        # written, so that memory stays flat over the batch.
        sys.argv = ["reference_plot.py", pattern, "-o", os.path.join(out_dir, stem + ".png")]
        reference_plot.main()
        plt.close("all")


if __name__ == "__main__":
    main()
