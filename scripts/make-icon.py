#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later

"""Draws the Velquin program icon and writes it as a multi-size .ico.

The motif is a small refined powder pattern on a light tile: sharp peaks over
a flat baseline, one row of reflection marks per phase and, at the larger
sizes, a difference trace. Everything is rasterised here with the standard
library only, so the icon can be rebuilt anywhere Python 3 runs; the output is
the same bytes on every run.

    python3 scripts/make-icon.py                       # resources/icon_spb.ico
    python3 scripts/make-icon.py --png-dir build/icons # also velquin-<size>.png
"""

import argparse
import math
import os
import struct
import sys
import zlib

ICO_SIZES = (16, 24, 32, 48, 64, 128, 256)
# Sizes up to this one go into the .ico as classic 32-bit bitmaps, larger ones
# as PNG: every reader understands the former, and PNG keeps the file small.
LARGEST_BMP_ENTRY = 48


def hex_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


# Palette built around the window colour #f1a5c1 and the button colour #763d4c.
TILE_TOP = hex_colour("#fffafc")
TILE_BOTTOM = hex_colour("#fbe4ec")
TILE_BORDER = hex_colour("#763d4c")
AREA_FILL = hex_colour("#f1a5c1")
PATTERN_LINE = hex_colour("#3a1b25")
MARKS_PHASE1 = hex_colour("#d23a6e")
MARKS_PHASE2 = hex_colour("#1f8a8a")
DIFFERENCE = hex_colour("#8c5a9e")
SHADOW = (0.18, 0.06, 0.10)

# The pattern in plot units: x and y run from 0 to 1 across the plot area, y
# upwards. Each peak: position, height, width (FWHM) and the phase whose mark
# sits under it. The tallest peak sits off-centre as in a real pattern; the
# tiny ones are reflections too weak to see, which real patterns have as well.
PEAKS = (
    (0.08, 0.40, 0.018, 1),
    (0.17, 0.05, 0.018, 2),
    (0.24, 1.00, 0.016, 1),
    (0.39, 0.58, 0.017, 1),
    (0.50, 0.30, 0.018, 2),
    (0.66, 0.74, 0.018, 1),
    (0.78, 0.20, 0.019, 2),
    (0.86, 0.26, 0.020, 1),
    (0.95, 0.36, 0.020, 2),
)
# Fewer, relatively wider peaks for the sizes where each is only a few pixels.
SMALL_PEAKS = (
    (0.06, 0.48, 0.03, 1),
    (0.30, 1.00, 0.03, 1),
    (0.52, 0.36, 0.03, 2),
    (0.70, 0.70, 0.03, 1),
    (0.94, 0.30, 0.03, 2),
)
TINY_PEAKS = (
    (0.12, 0.60, 0.08, 1),
    (0.42, 1.00, 0.08, 1),
    (0.75, 0.50, 0.08, 2),
)
PHASE_COLOURS = {1: MARKS_PHASE1, 2: MARKS_PHASE2}


def clamp01(v):
    return 0.0 if v < 0.0 else (1.0 if v > 1.0 else v)


class Canvas:
    """Premultiplied RGBA float image with 'over' compositing of coverage masks."""

    def __init__(self, size):
        self.size = size
        n = size * size
        self.r = [0.0] * n
        self.g = [0.0] * n
        self.b = [0.0] * n
        self.a = [0.0] * n

    def blend(self, index, colour, alpha):
        if alpha <= 0.0:
            return
        if alpha > 1.0:
            alpha = 1.0
        keep = 1.0 - alpha
        self.r[index] = colour[0] * alpha + self.r[index] * keep
        self.g[index] = colour[1] * alpha + self.g[index] * keep
        self.b[index] = colour[2] * alpha + self.b[index] * keep
        self.a[index] = alpha + self.a[index] * keep

    def fill_sdf(self, sdf, box, colour_at, opacity=1.0, softness=1.0):
        """Fills where the signed distance is negative; the edge is ramped over
        `softness` pixels, which gives the anti-aliasing (or a blur for shadows)."""
        x0, y0, x1, y1 = self.clip(box)
        for py in range(y0, y1):
            cy = py + 0.5
            colour = colour_at(cy)
            row = py * self.size
            for px in range(x0, x1):
                d = sdf(px + 0.5, cy)
                cover = clamp01(0.5 - d / softness)
                if cover > 0.0:
                    self.blend(row + px, colour, cover * opacity)

    def fill_rect(self, x0, y0, x1, y1, colour, opacity=1.0):
        """Axis-aligned rectangle with exact area coverage at its edges."""
        ix0, iy0, ix1, iy1 = self.clip((x0, y0, x1, y1))
        for py in range(iy0, iy1):
            cy = min(py + 1, y1) - max(py, y0)
            if cy <= 0.0:
                continue
            for px in range(ix0, ix1):
                cx = min(px + 1, x1) - max(px, x0)
                if cx > 0.0:
                    self.blend(py * self.size + px, colour, cx * cy * opacity)

    def stroke_polyline(self, points, width, colour, opacity=1.0):
        """Round-jointed polyline: the distance to the nearest segment decides
        the coverage, so joins and overlaps never double the ink."""
        half = width / 2.0
        reach = half + 1.0
        dist = {}
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            x0, y0, x1, y1 = self.clip((min(ax, bx) - reach, min(ay, by) - reach,
                                        max(ax, bx) + reach, max(ay, by) + reach))
            dx, dy = bx - ax, by - ay
            length2 = dx * dx + dy * dy
            for py in range(y0, y1):
                cy = py + 0.5
                for px in range(x0, x1):
                    cx = px + 0.5
                    if length2 > 0.0:
                        t = ((cx - ax) * dx + (cy - ay) * dy) / length2
                        t = 0.0 if t < 0.0 else (1.0 if t > 1.0 else t)
                    else:
                        t = 0.0
                    ex = cx - (ax + t * dx)
                    ey = cy - (ay + t * dy)
                    d = math.sqrt(ex * ex + ey * ey)
                    key = py * self.size + px
                    if d < dist.get(key, reach):
                        dist[key] = d
        for key, d in dist.items():
            cover = clamp01(half + 0.5 - d)
            if cover > 0.0:
                self.blend(key, colour, cover * opacity)

    def clip(self, box):
        x0, y0, x1, y1 = box
        return (max(0, int(math.floor(x0))), max(0, int(math.floor(y0))),
                min(self.size, int(math.ceil(x1))), min(self.size, int(math.ceil(y1))))

    def rgba_bytes(self):
        """Straight (non-premultiplied) 8-bit RGBA, rows top to bottom."""
        out = bytearray()
        for i in range(self.size * self.size):
            a = self.a[i]
            if a <= 0.0:
                out += b"\0\0\0\0"
                continue
            out.append(int(round(clamp01(self.r[i] / a) * 255)))
            out.append(int(round(clamp01(self.g[i] / a) * 255)))
            out.append(int(round(clamp01(self.b[i] / a) * 255)))
            out.append(int(round(clamp01(a) * 255)))
        return bytes(out)


def rounded_rect_sdf(x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    hx, hy = (x1 - x0) / 2.0 - radius, (y1 - y0) / 2.0 - radius

    def sdf(x, y):
        qx = abs(x - cx) - hx
        qy = abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return sdf


def mix(c0, c1, t):
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def pattern_height(x, peaks, eta):
    """Pseudo-Voigt peaks; the Lorentzian share `eta` gives the long feet of
    diffraction peaks, which tiny sizes leave out to keep the baseline clean."""
    total = 0.0
    for centre, height, fwhm in peaks:
        u = (x - centre) / fwhm
        total += height * ((1.0 - eta) * math.exp(-2.772588722 * u * u)
                           + eta / (1.0 + 4.0 * u * u))
    return total


def difference_value(x, peaks):
    """A small misfit at the two strongest peaks, the way a refinement leaves
    it: a slight shift at one, the opposite at the other."""
    strongest = sorted(peaks, key=lambda p: -p[1])[:2]
    total = 0.0
    for (centre, _, fwhm), sign in zip(strongest, (1.0, -0.6)):
        u = (x - centre) / fwhm
        total -= sign * u * math.exp(-u * u)
    return total


def sample_curve(func, x_left, x_right, y_zero, y_scale, step, extra_x=()):
    xs = []
    n = max(2, int(math.ceil((x_right - x_left) / step)))
    for i in range(n + 1):
        xs.append(x_left + (x_right - x_left) * i / n)
    xs.extend(extra_x)
    xs = sorted(set(xs))
    return [(x, y_zero - y_scale * func((x - x_left) / (x_right - x_left))) for x in xs]


def layout(size):
    """Per-size geometry in pixels. Small sizes get their own numbers so that
    strokes land on whole pixels and only what stays legible is drawn."""
    s = float(size)
    if size >= 48:
        # Large sizes: a tile with a drop shadow and the full picture; up to
        # 64 px fewer peaks, and the pixel snapping of the small sizes.
        large = size >= 96
        margin = round(s * 0.055)
        tile = (margin, margin, s - margin, s - margin - round(s * 0.025))
        h = tile[3] - tile[1]
        return dict(tile=tile, radius=s * 0.15, border=max(1.0, round(s * 0.07) / 2),
                    shadow=True, pad=round(s * 0.13), top=tile[1] + round(h * 0.13),
                    base=tile[1] + round(h * 0.55) + (0 if large else 0.5),
                    marks=tile[1] + round(h * 0.62),
                    mark_len=round(h * 0.085), mark_gap=round(h * 0.025),
                    mark_w=max(1.0, round(s * 0.016)), rows=2,
                    diff=tile[1] + round(h * 0.85) + 0.5, diff_amp=h * 0.05,
                    diff_line=max(1.2, s * 0.012), snap=not large,
                    line=max(1.5, s * 0.016), peaks=PEAKS if large else SMALL_PEAKS,
                    min_fwhm=1.6, eta=0.5)
    # Small sizes: hand-placed so that the baseline and the peak tops sit on
    # pixel centres and come out crisp instead of smeared over two pixels.
    tile = (0.0, 0.0, s, s)
    if size >= 32:
        return dict(tile=tile, radius=s * 0.16, border=1.0, shadow=False, pad=3.0,
                    top=4.0, base=20.5, marks=23, mark_len=3, mark_gap=1, mark_w=1.0,
                    rows=2, diff=None, snap=True, line=1.2, peaks=SMALL_PEAKS,
                    min_fwhm=1.4, eta=0.4)
    if size >= 24:
        return dict(tile=tile, radius=4.0, border=1.0, shadow=False, pad=2.0,
                    top=3.0, base=15.5, marks=18, mark_len=3, mark_gap=0, mark_w=1.0,
                    rows=1, diff=None, snap=True, line=1.1, peaks=SMALL_PEAKS,
                    min_fwhm=1.3, eta=0.3)
    return dict(tile=tile, radius=3.0, border=1.0, shadow=False, pad=2.0, top=2.0,
                base=9.5, marks=12, mark_len=2, mark_gap=0, mark_w=1.0, rows=1,
                diff=None, snap=True, line=1.0, peaks=TINY_PEAKS, min_fwhm=1.2, eta=0.0)


def draw_icon(size):
    c = Canvas(size)
    s = float(size)
    g = layout(size)
    tile = g["tile"]
    radius, border = g["radius"], g["border"]

    if g["shadow"]:
        drop, blur = s * 0.02, s * 0.03
        shadow = rounded_rect_sdf(tile[0], tile[1] + drop, tile[2], tile[3] + drop, radius)
        c.fill_sdf(shadow, (0, 0, s, s), lambda y: SHADOW, opacity=0.35, softness=blur)
    c.fill_sdf(rounded_rect_sdf(*tile, radius), tile, lambda y: TILE_BORDER)
    inner = rounded_rect_sdf(tile[0] + border, tile[1] + border, tile[2] - border,
                             tile[3] - border, max(0.5, radius - border))
    h = tile[3] - tile[1]
    c.fill_sdf(inner, tile,
               lambda y: mix(TILE_TOP, TILE_BOTTOM, clamp01((y - tile[1]) / h)))

    x_left, x_right = tile[0] + g["pad"], tile[2] - g["pad"]
    width = x_right - x_left
    base, height = g["base"], g["base"] - g["top"]

    def to_x(u):
        x = x_left + u * width
        return math.floor(x) + 0.5 if g["snap"] else x

    # A peak narrower than a pixel or two reads as a bar, not a peak.
    peaks = [((to_x(u) - x_left) / width, hgt, max(fwhm, g["min_fwhm"] / width))
             for u, hgt, fwhm, _ in g["peaks"]]

    # Light fill under the curve carries the window colour into the icon.
    sub = 4
    for px in range(int(x_left), int(math.ceil(x_right))):
        for k in range(sub):
            x = px + (k + 0.5) / sub
            y = base - height * pattern_height((x - x_left) / width, peaks, g["eta"])
            c.fill_rect(px + k / sub, y, px + (k + 1) / sub, base, AREA_FILL, opacity=0.6)

    step = 0.25
    apexes = [x_left + p[0] * width for p in peaks]
    curve = sample_curve(lambda u: pattern_height(u, peaks, g["eta"]), x_left, x_right,
                         base, height, step, apexes)
    c.stroke_polyline(curve, g["line"], PATTERN_LINE)

    # Reflection marks: one row per phase, or all on one row, told apart by
    # colour, when there is no room for two.
    mark_w = g["mark_w"]
    for (u, _, _), (_, _, _, phase) in zip(peaks, g["peaks"]):
        row = phase - 1 if g["rows"] == 2 else 0
        y = g["marks"] + row * (g["mark_len"] + g["mark_gap"])
        x0 = math.floor(to_x(u) - mark_w / 2 + 0.5)
        c.fill_rect(x0, y, x0 + mark_w, y + g["mark_len"], PHASE_COLOURS[phase])

    if g["diff"] is not None:
        diff = sample_curve(lambda u: difference_value(u, peaks), x_left, x_right,
                            g["diff"], g["diff_amp"], step)
        c.stroke_polyline(diff, g["diff_line"], DIFFERENCE)
    return c


def png_bytes(size, rgba):
    rows = bytearray()
    stride = size * 4
    for y in range(size):
        rows.append(0)
        rows += rgba[y * stride:(y + 1) * stride]

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def bmp_entry_bytes(size, rgba):
    """Icon bitmap: BITMAPINFOHEADER with doubled height, BGRA rows bottom-up,
    then the 1-bit AND mask (set where fully transparent, for old readers)."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            i = (y * size + x) * 4
            r, g, b, a = rgba[i:i + 4]
            pixels += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        row = bytearray(mask_stride)
        for x in range(size):
            if rgba[(y * size + x) * 4 + 3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return header + bytes(pixels) + bytes(mask)


def ico_bytes(images):
    """images: list of (size, entry bytes) in ascending size."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    directory = b""
    for size, data in images:
        dim = 0 if size >= 256 else size
        directory += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + directory + b"".join(data for _, data in images)


def parse_sizes(text):
    # Below 48 px the layout is hand-made for the .ico sizes only.
    sizes = []
    for part in text.split(","):
        value = int(part)
        if value not in ICO_SIZES and not 48 <= value <= 1024:
            raise argparse.ArgumentTypeError(
                "size %d: use %s or any size from 48 to 1024"
                % (value, ", ".join(str(v) for v in ICO_SIZES[:3])))
        sizes.append(value)
    return sizes


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Draw the Velquin icon.")
    parser.add_argument("-o", "--output",
                        default=os.path.join(root, "resources", "icon_spb.ico"),
                        help="icon file to write (default: resources/icon_spb.ico)")
    parser.add_argument("--png-dir",
                        help="also write velquin-<size>.png files into this directory")
    parser.add_argument("--png-sizes", type=parse_sizes, default=list(ICO_SIZES),
                        help="comma-separated sizes for --png-dir (default: the .ico sizes)")
    args = parser.parse_args(argv)

    cache = {}

    def rendered(size):
        if size not in cache:
            cache[size] = draw_icon(size).rgba_bytes()
        return cache[size]

    entries = []
    for size in ICO_SIZES:
        rgba = rendered(size)
        data = bmp_entry_bytes(size, rgba) if size <= LARGEST_BMP_ENTRY else png_bytes(size, rgba)
        entries.append((size, data))
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    with open(args.output, "wb") as f:
        f.write(ico_bytes(entries))

    if args.png_dir:
        os.makedirs(args.png_dir, exist_ok=True)
        for size in args.png_sizes:
            with open(os.path.join(args.png_dir, "velquin-%d.png" % size), "wb") as f:
                f.write(png_bytes(size, rendered(size)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
