#include "figure/LegendPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velquin {

PixelBox legendBox(LegendSpot spot, const PixelBox& axes, double width, double height, double pad)
{
    const double left = axes.left + pad;
    const double right = axes.right() - pad - width;
    const double hcenter = axes.left + (axes.width - width) / 2;
    const double top = axes.top + pad;
    const double bottom = axes.bottom() - pad - height;
    const double vcenter = axes.top + (axes.height - height) / 2;
    switch (spot) {
    case LegendSpot::UpperRight: return {right, top, width, height};
    case LegendSpot::UpperLeft: return {left, top, width, height};
    case LegendSpot::LowerLeft: return {left, bottom, width, height};
    case LegendSpot::LowerRight: return {right, bottom, width, height};
    case LegendSpot::Right: return {right, vcenter, width, height};
    case LegendSpot::CenterLeft: return {left, vcenter, width, height};
    case LegendSpot::CenterRight: return {right, vcenter, width, height};
    case LegendSpot::LowerCenter: return {hcenter, bottom, width, height};
    case LegendSpot::UpperCenter: return {hcenter, top, width, height};
    case LegendSpot::Center: return {hcenter, vcenter, width, height};
    }
    return {right, top, width, height};
}

namespace {

// Hiding where the magnified part starts counts as much as hiding this many points.
constexpr long kMagnificationMarkerWeight = 20;
constexpr double kMagnificationLabelEms = 3.0;  // "×5" and the room before it

// Maps plot units to pixels of the axes box; reversed ranges map naturally.
struct PixelMap {
    PixelBox axes;
    AxisRange x, y;
    double px(double v) const { return axes.left + (v - x.lower) / (x.upper - x.lower) * axes.width; }
    double py(double v) const { return axes.bottom() - (v - y.lower) / (y.upper - y.lower) * axes.height; }
};

// Liang-Barsky clip test: does the segment touch the box?
bool segmentHitsBox(double x0, double y0, double x1, double y1, const PixelBox& b)
{
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - b.left, b.right() - x0, y0 - b.top, b.bottom() - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
        } else {
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            if (t0 > t1)
                return false;
        }
    }
    return true;
}

long pointsInside(const PixelMap& m, const DataSeries& s, const PixelBox& box)
{
    long n = 0;
    for (std::size_t i = 0; i < s.y.size(); ++i) {
        if (std::isnan(s.y[i]))
            continue;
        if (box.contains(m.px(s.x[i]), m.py(s.y[i])))
            ++n;
    }
    return n;
}

long curveBadness(const PixelMap& m, const DataSeries& s, const PixelBox& box)
{
    long n = 0;
    bool havePrevious = false;
    double px0 = 0, py0 = 0;
    for (std::size_t i = 0; i < s.y.size(); ++i) {
        if (std::isnan(s.y[i])) {
            havePrevious = false;
            continue;
        }
        const double px = m.px(s.x[i]), py = m.py(s.y[i]);
        if (box.contains(px, py))
            ++n;
        if (havePrevious) {
            // Cheap reject before the exact test: both ends on one side of the box.
            const bool apart = (px < box.left && px0 < box.left) || (px > box.right() && px0 > box.right()) ||
                               (py < box.top && py0 < box.top) || (py > box.bottom() && py0 > box.bottom());
            if (!apart && segmentHitsBox(px0, py0, px, py, box))
                ++n;
        }
        px0 = px;
        py0 = py;
        havePrevious = true;
    }
    return n;
}

}  // namespace

long legendBadness(const FigureModel& model, const PixelBox& axes, const PixelBox& box)
{
    if (!model.has_pattern)
        return 0;
    const PixelMap m{axes, model.x_range, model.y_range};
    long badness = pointsInside(m, model.observed, box);
    badness += curveBadness(m, model.calculated, box);
    badness += curveBadness(m, model.difference, box);
    if (const auto& magnification = model.settings.magnification) {
        // The dashed line and the factor beside its top are read, not just seen. The factor's
        // box is reckoned from the legend's font size: a few characters on either side of the
        // line, whichever way the axis runs.
        const double px = m.px(magnification->from);
        const double em = model.settings.font_size_legend * kFigureDpi / kPointsPerInch;
        const double reach = kMagnificationLabelEms * em;
        const PixelBox label{px - reach, axes.top, 2 * reach, 1.5 * em};
        const bool overlaps = box.left < label.right() && label.left < box.right() && box.top < label.bottom() &&
                              label.top < box.bottom();
        if (overlaps || segmentHitsBox(px, axes.top, px, axes.bottom(), box))
            badness += kMagnificationMarkerWeight;
    }
    for (const MarkGroup& g : model.marks) {
        const double y0 = m.py(g.bottom), y1 = m.py(g.top);
        for (double x : g.positions) {
            const double px = m.px(x);
            if (segmentHitsBox(px, y0, px, y1, box))
                ++badness;
        }
    }
    return badness;
}

LegendSpot chooseLegendSpot(const FigureModel& model, const PixelBox& axes, double width, double height, double pad)
{
    LegendSpot best = kLegendSpots.front();
    long bestBadness = std::numeric_limits<long>::max();
    for (LegendSpot spot : kLegendSpots) {
        const long badness = legendBadness(model, axes, legendBox(spot, axes, width, height, pad));
        if (badness == 0)
            return spot;
        if (badness < bestBadness) {
            bestBadness = badness;
            best = spot;
        }
    }
    return best;
}

}  // namespace velquin
