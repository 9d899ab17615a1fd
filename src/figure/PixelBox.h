// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace velquin {

// A rectangle in pixels, y growing downwards.
struct PixelBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    // Points on any of the four edges count as inside.
    bool contains(double x, double y) const { return x >= left && x <= right() && y >= top && y <= bottom(); }
    bool overlaps(const PixelBox& other) const
    {
        // Strict comparisons: boxes that merely share an edge do not overlap. To demand a
        // clearance, grow one box first.
        return left < other.right() && other.left < right() && top < other.bottom() && other.top < bottom();
    }
    PixelBox grownBy(double margin) const
    {
        // The margin goes on each side, so a box 10 wide grown by 2 is 14 wide and starts 2
        // further left.
        return {left - margin, top - margin, width + 2 * margin, height + 2 * margin};
    }
};

struct TextSize {
    double width = 0;
    double height = 0;
};

}  // namespace velquin
