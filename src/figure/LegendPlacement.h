// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "figure/FigureModel.h"
#include "figure/PixelBox.h"

#include <array>
#include <optional>
#include <span>
#include <string>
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

// Where the magnified part's factor ("×5") goes: beside its line's top, on the magnified side.
PixelBox magnificationLabelBox(double lineX, bool rightwards, TextSize size, const PixelBox& axes, double gap);

// Where a legend of the given size sits for a spot, `pad` pixels inside the axes box.
PixelBox legendBox(LegendSpot spot, const PixelBox& axes, double width, double height, double pad);

// How much a legend box would hide: observed points and curve vertices inside it, plus curve
// and mark segments that cross it, and the line where a magnified part starts.
long legendBadness(const FigureModel& model, const PixelBox& axes, const PixelBox& box);

// A drawn curve: its angles and its values as drawn.
struct CurvePoints {
    std::span<const double> x;
    std::span<const double> y;
};

// What the legend keeps clear of, as a figure draws it: a model's, or a drawn figure's shown
// in a view the user chose. The pointers outlive the placement.
struct LegendScene {
    const FigureSettings* settings = nullptr;
    AxisRange x_range;
    AxisRange y_range;
    bool y_top_automatic = false;
    bool has_pattern = false;
    CurvePoints observed, calculated, difference;
    const std::vector<MarkGroup>* marks = nullptr;
    const RowFit* rows = nullptr;
};
LegendScene legendScene(const FigureModel& model);

// What the drawing measured for the legend, in pixels of the figure as laid out.
struct LegendRequest {
    PixelBox axes;
    TextSize stacked;     // the entries one below the other, as inside the axes
    TextSize columns;     // the entries in two columns; none for a legend of two entries or fewer
    TextSize row;         // the entries side by side, as above the axes
    double pad = 0;       // between the legend and the axes' frame
    double reach = 0;     // how far a marker or a line is drawn beyond its point
    double labelGap = 0;  // between a text and what it labels
    // The phases' names written inside the axes: across their rows where the names' placement
    // put them, and up and down with their rows (in plot units) as the range changes.
    struct RowName {
        double left = 0;
        TextSize size;
        double bottom = 0, top = 0;
    };
    std::vector<RowName> phaseNames;
    TextSize magnificationLabel;  // the factor's text, when a part is magnified
};

// Where the legend is drawn, and the intensity range that leaves it room.
struct LegendLayout {
    enum class Place { Inside, Above, Hidden };
    Place place = Place::Inside;
    LegendSpot spot = LegendSpot::UpperRight;
    AxisRange y_range;
    std::optional<double> raisedTop;  // the automatic top it rose to, when it rose: the rows follow (RowLayout.h)
    bool twoColumns = false;          // inside, its entries in two columns
    bool hidesDrawing = false;        // placed automatically, it hides what no free place could spare
};

// The axes of a figure whose legend goes above them, their top lowered so that a legend `height`
// pixels tall fits between it and the figure's top edge, `pad` pixels from each; none when it
// fits as they are. They keep at least half their height: a legend taller than that reaches
// beyond the figure's top.
std::optional<AxesFraction> axesLoweredForLegend(const FigureSettings& settings, double height, double pad);
// What to say of a legend above the axes that even the lowered axes leave no room for; nothing
// when it is whole.
std::optional<std::string> legendAboveCutNote(const FigureSettings& settings, double height, double pad);

// What to say of a legend that hides part of the drawing; nothing when it hides none.
std::optional<std::string> hiddenByLegendNote(const LegendLayout& layout);

// The figure's setting decides: a corner, above the axes, no legend, or automatically the first
// spot inside the axes that hides nothing drawn (points, curves, marks, phase names, the magnified
// part's line and factor), its entries in one column, else in two. When every spot hides
// something, an automatic top intensity rises just enough to free an upper spot for either
// (rows sized in print taking the range's new height); where it may not, the legend goes above
// the axes if the figure has room there, else to the spot that hides least. A view the user chose
// (`fixedView`) keeps its range: the legend only takes a spot.
LegendLayout placeLegend(const LegendScene& scene, const LegendRequest& request, bool fixedView = false);
inline LegendLayout placeLegend(const FigureModel& model, const LegendRequest& request)
{
    return placeLegend(legendScene(model), request);
}

}  // namespace velquin
