// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/DifferencePlacement.h"

#include "base/FiniteExtent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace velquin {

namespace {

// How far either side of a mark the difference curve counts as touching it: a pixel or a few
// of the axes' width, from a journal column to the screen.
constexpr double kMarkReachOfShownRange = 0.005;

// The drawn line of a curve at an angle between two of its points; nothing outside them or
// beside a gap. The angles must ascend.
std::optional<double> lineAt(const DataSeries& curve, double angle)
{
    const std::span<const double> x = curve.x;
    const std::size_t j = std::upper_bound(x.begin(), x.end(), angle) - x.begin();
    if (j == 0 || j >= x.size() || j >= curve.y.size() || !std::isfinite(curve.y[j - 1]) || !std::isfinite(curve.y[j]))
        return std::nullopt;
    const double t = (angle - x[j - 1]) / (x[j] - x[j - 1]);
    return curve.y[j - 1] + t * (curve.y[j] - curve.y[j - 1]);
}

// Whether a row of marks crosses the drawn difference curve: the curve's line within reach of
// one of its shown marks reaches into the row. Angles out of order are judged by the curve's
// whole shown band.
bool rowCrossesCurve(const MarkGroup& row, const DataSeries& difference, AxisRange shown, const FiniteExtent& band,
                     bool ascending)
{
    const auto crosses = [&](const FiniteExtent& e) { return e.any() && e.low < row.top && e.high > row.bottom; };
    if (!ascending)
        return crosses(band);
    const double from = std::min(shown.lower, shown.upper), to = std::max(shown.lower, shown.upper);
    const double reach = kMarkReachOfShownRange * (to - from);
    const std::span<const double> x = difference.x;
    for (double mark : row.positions) {
        if (!(mark >= from && mark <= to))
            continue;
        FiniteExtent e;
        for (double end : {mark - reach, mark + reach})
            if (const auto y = lineAt(difference, end))
                e.include(*y);
        const std::size_t first = std::lower_bound(x.begin(), x.end(), mark - reach) - x.begin();
        for (std::size_t i = first; i < x.size() && i < difference.y.size() && x[i] <= mark + reach; ++i)
            if (std::isfinite(difference.y[i]))
                e.include(difference.y[i]);
        if (crosses(e))
            return true;
    }
    return false;
}

}  // namespace

double lowestShownCurve(const FigureModel& model)
{
    const double from = std::min(model.x_range.lower, model.x_range.upper);
    const double to = std::max(model.x_range.lower, model.x_range.upper);
    double lowest = std::numeric_limits<double>::infinity();
    for (const DataSeries* series : {&model.observed, &model.calculated})
        for (std::size_t i = 0; i < series->y.size() && i < series->x.size(); ++i)
            if (series->x[i] >= from && series->x[i] <= to && std::isfinite(series->y[i]))
                lowest = std::min(lowest, series->y[i]);
    return lowest;
}

std::optional<std::string> differenceCrossingNote(const FigureModel& model, double offset, double lowest,
                                                  double highest)
{
    const std::span<const double> x = model.difference.x;
    const bool ascending = std::is_sorted(x.begin(), x.end()) &&
                           std::all_of(x.begin(), x.end(), [](double v) { return std::isfinite(v); });
    std::string phases;
    int count = 0;
    for (const MarkGroup& group : model.marks) {
        if (!rowCrossesCurve(group, model.difference, model.x_range, {lowest, highest}, ascending))
            continue;
        phases += (phases.empty() ? "" : ", ") + std::to_string(group.phase);
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    return "the difference curve at " + plainDecimal(offset) + " percent crosses the reflection marks of " +
           (count == 1 ? "phase " : "phases ") + phases +
           "; a Difference Offset of auto (--diff-offset auto) draws it below them";
}

}  // namespace velquin
