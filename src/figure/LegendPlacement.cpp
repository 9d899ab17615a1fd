#include "figure/LegendPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace velquin {

double phaseNameLeft(double leftmostMark, double rightmostMark, double width, const PixelBox& axes, double gap)
{
    if (rightmostMark + gap + width <= axes.right() - gap)
        return rightmostMark + gap;
    if (leftmostMark - gap - width >= axes.left + gap)
        return leftmostMark - gap - width;
    return axes.left + gap;
}

PixelBox magnificationLabelBox(double lineX, bool rightwards, TextSize size, const PixelBox& axes, double gap)
{
    return {rightwards ? lineX + gap : lineX - gap - size.width, axes.top + gap / 2, size.width, size.height};
}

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

// Hiding where the magnified part starts, its factor or a phase's name counts as much as hiding
// this many points.
constexpr long kTextWeight = 20;
// The automatic top may rise until the intensity range is this many times as tall as it was;
// beyond that the pattern would shrink too much, and the legend goes above the axes.
constexpr double kMostRangeGrowth = 2.0;
constexpr int kGrowthSteps = 30;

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

// The factor's text when none was measured: a few characters of the legend's size.
constexpr double kMagnificationLabelEms = 3.0;

PixelBox magnificationLabel(const FigureModel& model, const PixelMap& m, const LegendRequest* request)
{
    const Magnification& magnification = *model.settings.magnification;
    const bool rightwards = model.x_range.lower <= model.x_range.upper;
    const double shownLow = std::min(model.x_range.lower, model.x_range.upper);
    const double lineX = m.px(std::max(magnification.from, shownLow));
    if (request && request->magnificationLabel.width > 0)
        return magnificationLabelBox(lineX, rightwards, request->magnificationLabel, m.axes, request->labelGap);
    // Without measured text, a box a few characters wide on either side of the line.
    const double em = model.settings.font_size_legend * kFigureDpi / kPointsPerInch;
    const double reach = kMagnificationLabelEms * em;
    return {lineX - reach, m.axes.top, 2 * reach, 1.5 * em};
}

// The drawn phase names, as PhaseLabels places them.
std::vector<PixelBox> phaseNameBoxes(const FigureModel& model, const PixelMap& m, const LegendRequest& request)
{
    std::vector<PixelBox> boxes;
    const double shownLow = std::min(model.x_range.lower, model.x_range.upper);
    const double shownHigh = std::max(model.x_range.lower, model.x_range.upper);
    std::size_t named = 0;
    for (const MarkGroup& g : model.marks) {
        if (g.name.empty())
            continue;
        if (named >= request.phaseNames.size())
            break;
        const TextSize size = request.phaseNames[named++];
        double leftmost = std::numeric_limits<double>::infinity();
        double rightmost = -leftmost;
        for (double position : g.positions) {
            if (position < shownLow || position > shownHigh)
                continue;
            leftmost = std::min(leftmost, m.px(position));
            rightmost = std::max(rightmost, m.px(position));
        }
        const double left = phaseNameLeft(leftmost, rightmost, size.width, m.axes, request.labelGap);
        const double middle = (m.py(g.bottom) + m.py(g.top)) / 2;
        boxes.push_back({left, middle - size.height / 2, size.width, size.height});
    }
    return boxes;
}

long badnessAt(const FigureModel& model, const PixelMap& m, const PixelBox& box, const LegendRequest* request)
{
    // Markers and lines are drawn wider than their points: a point just outside the box still
    // reaches into it.
    const PixelBox reached = box.grownBy(request ? request->reach : 0);
    long badness = pointsInside(m, model.observed, reached);
    badness += curveBadness(m, model.calculated, reached);
    badness += curveBadness(m, model.difference, reached);
    if (model.settings.magnification) {
        // The dashed line and the factor beside its top are read, not just seen.
        const double px = m.px(model.settings.magnification->from);
        const bool lineShown = px > m.axes.left && px < m.axes.right();
        if (box.overlaps(magnificationLabel(model, m, request)) ||
            (lineShown && segmentHitsBox(px, m.axes.top, px, m.axes.bottom(), reached)))
            badness += kTextWeight;
    }
    for (const MarkGroup& g : model.marks) {
        const double y0 = m.py(g.bottom), y1 = m.py(g.top);
        for (double x : g.positions) {
            const double px = m.px(x);
            if (segmentHitsBox(px, y0, px, y1, reached))
                ++badness;
        }
    }
    if (request)
        for (const PixelBox& name : phaseNameBoxes(model, m, *request))
            if (box.overlaps(name))
                badness += kTextWeight;
    return badness;
}

struct SpotChoice {
    LegendSpot spot = kLegendSpots.front();
    long badness = std::numeric_limits<long>::max();
};

// The first spot that hides nothing, otherwise the one that hides least.
SpotChoice bestSpot(const FigureModel& model, const PixelMap& m, const LegendRequest& request)
{
    SpotChoice best;
    for (LegendSpot spot : kLegendSpots) {
        const PixelBox box = legendBox(spot, m.axes, request.stacked.width, request.stacked.height, request.pad);
        const long badness = badnessAt(model, m, box, &request);
        if (badness < best.badness)
            best = {spot, badness};
        if (badness == 0)
            break;
    }
    return best;
}

// The lowest top of the intensity range at which the spot hides nothing; none within the growth
// allowed. Raising the top moves everything drawn down and away from an upper spot.
std::optional<double> topFreeing(LegendSpot spot, const FigureModel& model, const LegendRequest& request)
{
    const AxisRange y = model.y_range;
    const PixelBox box = legendBox(spot, request.axes, request.stacked.width, request.stacked.height, request.pad);
    const auto freeAt = [&](double top) {
        return badnessAt(model, {request.axes, model.x_range, {y.lower, top}}, box, &request) == 0;
    };
    const double highest = y.lower + kMostRangeGrowth * (y.upper - y.lower);
    if (!freeAt(highest))
        return std::nullopt;
    double blocked = y.upper, free = highest;
    for (int step = 0; step < kGrowthSteps; ++step) {
        const double middle = (blocked + free) / 2;
        (freeAt(middle) ? free : blocked) = middle;
    }
    return free;
}

}  // namespace

long legendBadness(const FigureModel& model, const PixelBox& axes, const PixelBox& box)
{
    if (!model.has_pattern)
        return 0;
    return badnessAt(model, {axes, model.x_range, model.y_range}, box, nullptr);
}

LegendLayout placeLegend(const FigureModel& model, const LegendRequest& request)
{
    LegendLayout layout;
    layout.y_range = model.y_range;
    switch (model.settings.legend_position) {
    case LegendPosition::None: layout.place = LegendLayout::Place::Hidden; return layout;
    case LegendPosition::Outside: layout.place = LegendLayout::Place::Above; return layout;
    case LegendPosition::UpperRight: layout.spot = LegendSpot::UpperRight; return layout;
    case LegendPosition::UpperLeft: layout.spot = LegendSpot::UpperLeft; return layout;
    case LegendPosition::LowerLeft: layout.spot = LegendSpot::LowerLeft; return layout;
    case LegendPosition::LowerRight: layout.spot = LegendSpot::LowerRight; return layout;
    case LegendPosition::Auto: break;
    }
    if (!model.has_pattern)
        return layout;

    const SpotChoice best = bestSpot(model, {request.axes, model.x_range, model.y_range}, request);
    layout.spot = best.spot;
    if (best.badness == 0)
        return layout;

    if (model.y_top_automatic && model.y_range.lower < model.y_range.upper) {
        std::optional<double> lowestTop;
        for (LegendSpot spot : {LegendSpot::UpperRight, LegendSpot::UpperLeft, LegendSpot::UpperCenter}) {
            const auto top = topFreeing(spot, model, request);
            if (top && (!lowestTop || *top < *lowestTop)) {
                lowestTop = top;
                layout.spot = spot;
            }
        }
        if (lowestTop) {
            layout.y_range.upper = *lowestTop;
            return layout;
        }
        layout.spot = best.spot;
    }
    if (request.axes.top - request.pad - request.row.height >= 0 && request.row.width <= request.axes.width)
        layout.place = LegendLayout::Place::Above;
    return layout;
}

}  // namespace velquin
