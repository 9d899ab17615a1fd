#pragma once

#include "figure/FigureModel.h"

#include <array>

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
};

// Where a legend of the given size sits for a spot, `pad` pixels inside the axes box.
PixelBox legendBox(LegendSpot spot, const PixelBox& axes, double width, double height, double pad);

// How much a legend box would hide: observed points and curve vertices inside it, plus curve
// and mark segments that cross it, and the line where a magnified part starts.
long legendBadness(const FigureModel& model, const PixelBox& axes, const PixelBox& box);

// The first spot that hides nothing, otherwise the one that hides least.
LegendSpot chooseLegendSpot(const FigureModel& model, const PixelBox& axes, double width, double height, double pad);

}  // namespace velquin
