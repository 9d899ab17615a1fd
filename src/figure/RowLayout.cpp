// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/RowLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velquin {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The automatic offset leaves this share of a mark's length between the lowest row and the
// difference curve.
constexpr double kAutomaticGapOfMarkLength = 0.5;
// Automatic rows are sized by iteration: each step shrinks the error by the rows' share of the
// range (at most kMostRowsShare), so that this many steps reach the last bits.
constexpr int kMostFitSteps = 200;

// The rows at one pitch and length, the difference curve's zero line under them, and the extent
// of everything drawn.
struct Trial {
    double offset = 0;
    double low = kInfinity;
    double high = -kInfinity;
    void include(double lowest, double highest)
    {
        low = std::min(low, lowest);
        high = std::max(high, highest);
    }
};

Trial tryRows(const RowFit& fit, double pitch, double length)
{
    double rowsLow = kInfinity, rowsHigh = -kInfinity;
    for (int phase : fit.phases) {
        const double bottom = rowBottom(phase, pitch);
        rowsLow = std::min(rowsLow, bottom);
        rowsHigh = std::max(rowsHigh, bottom + length);
    }
    Trial t;
    if (fit.offset) {
        t.offset = *fit.offset;
    } else {
        // The difference curve's highest shown point half a mark's length below the lowest row, or
        // below the curves where they go lower or there are no marks.
        double floor = std::min(fit.lowestShownCurve, rowsLow);
        if (!std::isfinite(floor))
            floor = kFirstRowTop;
        t.offset = floor - kAutomaticGapOfMarkLength * length - fit.highestShownDifference;
    }
    // Whatever the offset, the automatic range holds the observed points, the difference curve
    // and every row of marks. The calculated curve follows the observed one; where it overshoots,
    // the room left above the observed maximum is what it gets.
    t.include(t.offset + fit.lowestDifference, t.offset + fit.lowestDifference);
    if (fit.observedLow <= fit.observedHigh)
        t.include(fit.observedLow, fit.observedHigh);
    if (fit.differenceLow <= fit.differenceHigh)
        t.include(t.offset + fit.differenceLow, t.offset + fit.differenceHigh);
    if (!fit.phases.empty())
        t.include(rowsLow, rowsHigh);
    return t;
}

AxisRange rangeOf(const RowFit& fit, const Trial& t, std::optional<double> top)
{
    const double automaticTop = t.high < kDefaultMaxIntensity ? kDefaultMaxIntensity
                                                              : t.high + kDefaultMaxIntensityAboveData;
    return widenIfEmpty({fit.minIntensity.value_or(t.low - kDefaultMinIntensityBelowDifference),
                         fit.maxIntensity.value_or(top.value_or(automaticTop))});
}

// How much of the range automatic rows take per unit of their shares: the rows reach from the
// lowest phase's to the highest phase's, and the difference curve keeps half a mark below them.
double rowsReach(const RowFit& fit, double pitchShare, double lengthShare)
{
    if (fit.phases.empty())
        return 0;
    const double below = std::max(double(fit.phases.back()), 0.0), above = std::max(-double(fit.phases.front()), 0.0);
    return (fit.pitch ? 0 : pitchShare * (below + above)) +
           (fit.length ? 0 : (1 + kAutomaticGapOfMarkLength) * lengthShare);
}

}  // namespace

double axesHeightPoints(const FigureSettings& settings)
{
    const double h = settings.height_px;
    const double pixels = std::round((settings.axes.bottom + settings.axes.height) * h) -
                          std::round(settings.axes.bottom * h);
    return pixels * kPointsPerInch / kFigureDpi;
}

void askRows(const FigureSettings& settings, RowFit& fit)
{
    fit.pitch = settings.row_pitch;
    fit.length = settings.mark_length;
    const double axesPoints = axesHeightPoints(settings);
    const double em = settings.font_size_legend;
    fit.pitchShare = axesPoints > 0 ? kAutomaticRowPitchEms * em / axesPoints : 0;
    fit.lengthShare = axesPoints > 0 ? kAutomaticMarkLengthEms * em / axesPoints : 0;
    fit.offset = settings.difference_offset;
}

double rowBottom(int phase, double pitch)
{
    return kFirstRowTop - pitch * phase;
}

RowLayout layOutRows(const RowFit& fit, std::optional<double> top)
{
    RowLayout layout;
    double pitchShare = fit.pitchShare, lengthShare = fit.lengthShare;
    if (const double reach = rowsReach(fit, pitchShare, lengthShare); reach > kMostRowsShare) {
        pitchShare *= kMostRowsShare / reach;
        lengthShare *= kMostRowsShare / reach;
        layout.crowded = true;
    }
    // The range's height for automatic rows: the rows sized for a height give the next height,
    // which grows towards the one they fit.
    double height = 0;
    Trial t;
    for (int step = 0; step < kMostFitSteps; ++step) {
        layout.pitch = fit.pitch.value_or(pitchShare * height);
        layout.length = fit.length.value_or(lengthShare * height);
        t = tryRows(fit, layout.pitch, layout.length);
        layout.y_range = rangeOf(fit, t, top);
        const double next = std::abs(layout.y_range.upper - layout.y_range.lower);
        const bool settled = std::abs(next - height) <= 1e-12 * next;
        height = next;
        if (settled || (fit.pitch && fit.length))
            break;
    }
    layout.offset = t.offset;
    return layout;
}

void applyRows(FigureModel& model, const RowLayout& layout)
{
    for (MarkGroup& group : model.marks) {
        group.bottom = rowBottom(group.phase, layout.pitch);
        group.top = group.bottom + layout.length;
    }
    if (const double shift = layout.offset - model.difference_offset; shift != 0) {
        for (double& y : model.difference.y)
            y += shift;
        model.difference_offset = layout.offset;
    }
    model.y_range = layout.y_range;
}

std::optional<std::string> crowdedRowsNote(const RowFit& fit, const RowLayout& layout)
{
    if (!layout.crowded)
        return std::nullopt;
    return "the " + std::to_string(fit.phases.size()) + " rows of reflection marks would take more than " +
           plainDecimal(100 * kMostRowsShare) +
           " percent of the intensity axis at their printed size: they are drawn closer";
}

}  // namespace velquin
