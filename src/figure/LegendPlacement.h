// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "figure/FigureModel.h"

#include <array>
#include <vector>

namespace velquin {

// The usual legend spots, in the order they are tried.
enum class LegendSpot {
    UpperRight,
    UpperLeft,
    LowerLeft,
    LowerRight,
    Right,
    CenterLeft,
    CenterRight,
    LowerCenter,
    UpperCenter,
    Center,
};

inline constexpr std::array<LegendSpot, 10> kLegendSpots{LegendSpot::UpperRight,  LegendSpot::UpperLeft,
                                                         LegendSpot::LowerLeft,   LegendSpot::LowerRight,
                                                         LegendSpot::Right,       LegendSpot::CenterLeft,
                                                         LegendSpot::CenterRight, LegendSpot::LowerCenter,
                                                         LegendSpot::UpperCenter, LegendSpot::Center};

// A rectangle in pixels, y growing downwards.
struct PixelBox {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool contains(double x, double y) const { return x >= left && x <= right() && y >= top && y <= bottom(); }
    bool overlaps(const PixelBox& other) const
    {
        return left < other.right() && other.left < right() && top < other.bottom() && other.top < bottom();
    }
    PixelBox grownBy(double margin) const
    {
        return {left - margin, top - margin, width + 2 * margin, height + 2 * margin};
    }
};

struct TextSize {
    double width = 0;
    double height = 0;
};

// Where a phase's name goes across its row: after the row's rightmost shown mark when it fits
// there, else before its leftmost, else at the axes' left edge. The marks' ends are infinite when
// none is shown. Shared by the drawing and the legend's placement.
double phaseNameLeft(double leftmostMark, double rightmostMark, double width, const PixelBox& axes, double gap);

// Where the magnified part's factor ("×5") goes: beside its line's top, on the magnified side.
PixelBox magnificationLabelBox(double lineX, bool rightwards, TextSize size, const PixelBox& axes, double gap);

// Where a legend of the given size sits for a spot, `pad` pixels inside the axes box.
PixelBox legendBox(LegendSpot spot, const PixelBox& axes, double width, double height, double pad);

// How much a legend box would hide: observed points and curve vertices inside it, plus curve
// and mark segments that cross it, and the line where a magnified part starts.
long legendBadness(const FigureModel& model, const PixelBox& axes, const PixelBox& box);

// What the drawing measured for the legend, in pixels of the figure as laid out.
struct LegendRequest {
    PixelBox axes;
    TextSize stacked;                  // the entries one below the other, as inside the axes
    TextSize row;                      // the entries side by side, as above the axes
    double pad = 0;                    // between the legend and the axes' frame
    double reach = 0;                  // how far a marker or a line is drawn beyond its point
    double labelGap = 0;               // between a text and what it labels
    std::vector<TextSize> phaseNames;  // of the named rows of marks, in the model's order
    TextSize magnificationLabel;       // the factor's text, when a part is magnified
};

// Where the legend is drawn, and the intensity range that leaves it room.
struct LegendLayout {
    enum class Place { Inside, Above, Hidden };
    Place place = Place::Inside;
    LegendSpot spot = LegendSpot::UpperRight;
    AxisRange y_range;
};

// The figure's setting decides: a corner, above the axes, no legend, or automatically the first
// spot inside the axes that hides nothing drawn (points, curves, marks, phase names, the magnified
// part's line and factor). When every spot hides something, an automatic top intensity rises just
// enough to free an upper spot; where it may not, the legend goes above the axes if the figure
// has room there, else to the spot that hides least.
LegendLayout placeLegend(const FigureModel& model, const LegendRequest& request);

}  // namespace velquin
