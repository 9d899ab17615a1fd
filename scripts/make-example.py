#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes a synthetic refined powder pattern in the file format Velquin reads.

The pattern is computed, not measured: Cu Ka1 radiation, one to three cubic
phases described by lattice constant, centring and atom sites, pseudo-Voigt
peaks whose width grows with angle, a smooth background, and counting noise.
The "calculated" column is the same model with a small misfit (zero shift,
width and scale errors), so the difference curve shows something, as after a
real refinement. Same arguments give the same file, byte for byte.

    python3 scripts/make-example.py -o examples/example-two-phases.txt
    python3 scripts/make-example.py --points 1000000 --phases 3 -o /tmp/big.txt

Output: a header line, then one line per point, "2theta Iobs Icalc"; the
first M lines also carry one reflection each, "refl_2theta phase", phase by
phase in increasing angle.
"""

import argparse
import itertools
import math
import operator
import random
import sys
import time
from array import array

WAVELENGTH = 1.5406  # Cu Ka1, angstrom
TWO_THETA_MIN = 10.0
TWO_THETA_MAX = 90.0

# Each phase: lattice constant (angstrom), centring, atom sites
# (atomic number, x, y, z; expanded with the full cubic point group),
# isotropic displacement B (angstrom^2), strongest peak as a fraction of
# the pattern's strongest, and a width factor for sample broadening.
PHASES = (
    dict(name="rock salt", a=5.64, centring="F",
         sites=((11, 0.0, 0.0, 0.0), (17, 0.5, 0.5, 0.5)), b_iso=1.3,
         strength=1.0, broadening=1.0),
    dict(name="fcc metal", a=4.05, centring="F",
         sites=((13, 0.0, 0.0, 0.0),), b_iso=0.8,
         strength=0.55, broadening=0.85),
    # A large body-centred cell (garnet-sized): many weak reflections, which is
    # what makes three-phase files reach about a hundred reflections.
    dict(name="large bcc cell", a=11.95, centring="I",
         sites=((26, 0.0, 0.0, 0.0), (39, 0.25, 0.0, 0.0),
                (8, 0.1, 0.1, 0.1), (8, 0.3, 0.12, 0.0)), b_iso=0.6,
         strength=0.4, broadening=1.25),
)

# Instrument: Caglioti widths in degrees^2, Lorentzian share of the
# pseudo-Voigt rising with angle.
CAGLIOTI_U, CAGLIOTI_V, CAGLIOTI_W = 0.020, -0.010, 0.010
ETA_LOW, ETA_SLOPE = 0.30, 0.004
STRONGEST_PEAK = 15000.0  # counts above background

# The misfit the "refinement" leaves: zero shift (degrees), width and scale
# errors of the calculated pattern.
CALC_ZERO_SHIFT = 0.004
CALC_WIDTH_FACTOR = 0.97
CALC_SCALE = (1.0, 0.985, 1.01)

# Peaks are cut this many FWHM from their centre; the cut value is subtracted
# so the Lorentzian tail ends at zero instead of in a step.
WINDOW_FWHM = 20.0
# Inside this many FWHM the Gaussian part still counts.
GAUSS_FWHM = 3.0

GAUSS_NORM = math.sqrt(4.0 * math.log(2.0) / math.pi)
GAUSS_K = 4.0 * math.log(2.0)


def scattering_factor(z, s):
    """Falls from Z at s = sin(theta)/lambda = 0 to about half Z at s = 0.5."""
    s2 = s * s
    return z * (0.6 * math.exp(-6.0 * s2) + 0.4 * math.exp(-0.6 * s2))


def cubic_orbit(x, y, z):
    """Positions equivalent to (x, y, z) under the 48 operations of m-3m."""
    seen = set()
    for perm in itertools.permutations((x, y, z)):
        for signs in itertools.product((1, -1), repeat=3):
            p = tuple(round((sg * c) % 1.0, 6) % 1.0 for sg, c in zip(signs, perm))
            seen.add(p)
    return sorted(seen)


def allowed(centring, h, k, l):
    if centring == "F":
        return h % 2 == k % 2 == l % 2
    if centring == "I":
        return (h + k + l) % 2 == 0
    return True


def multiplicity(h, k, l):
    return len({tuple(sg * c for sg, c in zip(signs, perm))
                for perm in itertools.permutations((h, k, l))
                for signs in itertools.product((1, -1), repeat=3)})


def reflections(phase):
    """(2theta, integrated intensity before scaling, h, k, l) of every allowed
    reflection family in range, by increasing angle."""
    a = phase["a"]
    lattice_points = {"F": 4, "I": 2}.get(phase["centring"], 1)
    orbits = [(zn, cubic_orbit(x, y, z)) for zn, x, y, z in phase["sites"]]
    n_max = int((2.0 * a / WAVELENGTH) ** 2)
    h_max = int(math.isqrt(n_max))
    out = []
    for h in range(h_max + 1):
        for k in range(h + 1):
            for l in range(k + 1):
                n = h * h + k * k + l * l
                if n == 0 or n > n_max or not allowed(phase["centring"], h, k, l):
                    continue
                sin_theta = WAVELENGTH * math.sqrt(n) / (2.0 * a)
                two_theta = 2.0 * math.degrees(math.asin(sin_theta))
                if not TWO_THETA_MIN <= two_theta <= TWO_THETA_MAX:
                    continue
                s = sin_theta / WAVELENGTH
                # Centrosymmetric sites: the structure factor is real.
                f_hkl = 0.0
                for zn, orbit in orbits:
                    f = scattering_factor(zn, s)
                    f_hkl += f * sum(math.cos(2.0 * math.pi * (h * px + k * py + l * pz))
                                     for px, py, pz in orbit)
                f_hkl *= lattice_points
                theta = math.asin(sin_theta)
                cos_2t = math.cos(2.0 * theta)
                lorentz_pol = (1.0 + cos_2t * cos_2t) / (sin_theta * sin_theta * math.cos(theta))
                debye_waller = math.exp(-2.0 * phase["b_iso"] * s * s)
                intensity = multiplicity(h, k, l) * f_hkl * f_hkl * lorentz_pol * debye_waller
                if intensity > 1e-9:
                    out.append((two_theta, intensity, h, k, l))
    out.sort()
    return out


def fwhm_at(two_theta, broadening):
    t = math.tan(math.radians(two_theta / 2.0))
    return broadening * math.sqrt(CAGLIOTI_U * t * t + CAGLIOTI_V * t + CAGLIOTI_W)


def eta_at(two_theta):
    return min(0.9, ETA_LOW + ETA_SLOPE * two_theta)


def peak_height(area, fwhm, eta):
    return area * (eta * 2.0 / (math.pi * fwhm) + (1.0 - eta) * GAUSS_NORM / fwhm)


def build_peaks(n_phases):
    """Peaks of the true and of the calculated pattern, and the reflection list.
    Each phase is scaled so its strongest peak has its share of STRONGEST_PEAK."""
    true_peaks, calc_peaks, listed = [], [], []
    for index, phase in enumerate(PHASES[:n_phases]):
        refl = reflections(phase)
        if not refl:
            continue
        heights = [peak_height(i, fwhm_at(t, phase["broadening"]), eta_at(t)) for t, i, *_ in refl]
        scale = phase["strength"] * STRONGEST_PEAK / max(heights)
        for two_theta, intensity, *_ in refl:
            area = intensity * scale
            fwhm = fwhm_at(two_theta, phase["broadening"])
            eta = eta_at(two_theta)
            true_peaks.append((two_theta, area, fwhm, eta))
            calc_centre = two_theta + CALC_ZERO_SHIFT
            calc_peaks.append((calc_centre, area * CALC_SCALE[index],
                               fwhm * CALC_WIDTH_FACTOR, eta))
            listed.append((calc_centre, index + 1))
    return true_peaks, calc_peaks, listed


def background(n, step):
    """Smooth background: a gentle polynomial, a 1/x rise towards low angle
    (air scatter) and a broad hump from an amorphous sample holder."""
    out = array("d", bytes(8 * n))
    for i in range(n):
        x = TWO_THETA_MIN + i * step
        t = (x - 50.0) / 40.0
        u = (x - 24.0) / 6.0
        out[i] = 380.0 + 60.0 * t - 40.0 * t * t + 3200.0 / (x - 3.0) + 90.0 * math.exp(-u * u)
    return out


def add_peaks(acc, peaks, step):
    """Adds area-normalised pseudo-Voigt peaks into acc, each only over its
    window; the work per peak is list comprehensions, which keeps a million
    points fast in plain Python."""
    n = len(acc)
    for centre, area, fwhm, eta in peaks:
        half_window = WINDOW_FWHM * fwhm
        i0 = max(0, int(math.ceil((centre - half_window - TWO_THETA_MIN) / step)))
        i1 = min(n, int(math.floor((centre + half_window - TWO_THETA_MIN) / step)) + 1)
        if i0 >= i1:
            continue
        lor = area * eta * 2.0 / (math.pi * fwhm)
        k_lor = 4.0 / (fwhm * fwhm)
        lor_cut = lor / (1.0 + k_lor * half_window * half_window)
        x0 = TWO_THETA_MIN - centre
        vals = [lor / (1.0 + k_lor * d * d) - lor_cut
                for d in [x0 + i * step for i in range(i0, i1)]]
        # The Gaussian part only near the centre, where it is not negligible.
        g0 = max(i0, int(math.ceil((centre - GAUSS_FWHM * fwhm - TWO_THETA_MIN) / step)))
        g1 = min(i1, int(math.floor((centre + GAUSS_FWHM * fwhm - TWO_THETA_MIN) / step)) + 1)
        if g0 < g1:
            gau = area * (1.0 - eta) * GAUSS_NORM / fwhm
            k_gau = GAUSS_K / (fwhm * fwhm)
            exp = math.exp
            gvals = [gau * exp(-k_gau * d * d) for d in [x0 + i * step for i in range(g0, g1)]]
            vals[g0 - i0:g1 - i0] = map(operator.add, vals[g0 - i0:g1 - i0], gvals)
        acc[i0:i1] = array("d", map(operator.add, acc[i0:i1], vals))


def decimals_for(step):
    """Enough decimals that the printed angles stay evenly spaced."""
    return max(3, int(math.ceil(-math.log10(step))) + 2)


def write_pattern(points, peaks, seed, out):
    """Computes the pattern on `points` evenly spaced angles and writes it."""
    true_peaks, calc_peaks, listed = peaks
    step = (TWO_THETA_MAX - TWO_THETA_MIN) / (points - 1)
    bg = background(points, step)
    obs_model = array("d", bg)
    calc = array("d", bg)
    add_peaks(obs_model, true_peaks, step)
    add_peaks(calc, calc_peaks, step)

    # Counting noise: Gaussian with variance = mean is Poisson enough at
    # hundreds of counts and more, which the background guarantees.
    rng = random.Random(seed)
    gauss, sqrt = rng.gauss, math.sqrt
    obs = [max(0, int(round(gauss(m, sqrt(m))))) for m in obs_model]

    digits = decimals_for(step)
    out.write("2theta Iobs Icalc refl_2theta phase\n")
    chunk = 65536
    for start in range(0, points, chunk):
        stop = min(points, start + chunk)
        lines = ["%.*f %d %.2f" % (digits, TWO_THETA_MIN + i * step, obs[i], calc[i])
                 for i in range(start, stop)]
        for i in range(start, min(stop, len(listed))):
            lines[i - start] += " %.4f %d" % listed[i]
        lines.append("")
        out.write("\n".join(lines))


def point_count(text):
    value = int(text)
    if value < 2:
        raise argparse.ArgumentTypeError("need at least 2 points")
    return value


def main(argv):
    parser = argparse.ArgumentParser(description="Write a synthetic refined powder pattern.")
    parser.add_argument("--points", type=point_count, default=4000,
                        help="number of points from 10 to 90 degrees 2theta (default 4000)")
    parser.add_argument("--phases", type=int, choices=(1, 2, 3), default=2,
                        help="number of cubic phases (default 2)")
    parser.add_argument("--seed", type=int, default=7,
                        help="seed of the counting noise (default 7)")
    parser.add_argument("-o", "--output", required=True, help="file to write, or - for stdout")
    args = parser.parse_args(argv)

    started = time.monotonic()
    peaks = build_peaks(args.phases)
    listed = peaks[2]
    # Every reflection needs a line of its own.
    if len(listed) > args.points:
        parser.error("%d phase(s) give %d reflections: use --points %d or more"
                     % (args.phases, len(listed), len(listed)))
    if args.output == "-":
        write_pattern(args.points, peaks, args.seed, sys.stdout)
    else:
        with open(args.output, "w", encoding="ascii", newline="\n") as f:
            write_pattern(args.points, peaks, args.seed, f)
    per_phase = [sum(1 for _, p in listed if p == k + 1) for k in range(args.phases)]
    print("%s: %d points, %d reflections (%s by phase), %.1f s"
          % (args.output, args.points, len(listed), "/".join(map(str, per_phase)),
             time.monotonic() - started), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
