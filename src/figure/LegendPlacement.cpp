// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/LegendPlacement.h"

#include "base/AscendingRuns.h"
#include "figure/RowLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace velquin {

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
// Fractions of a figure's height carry rounding errors far below a pixel.
constexpr double kFractionSlack = 1e-9;

// The pixels between the axes' top and the figure's.
double roomAbove(double figureHeight, const AxesFraction& axes)
{
    return figureHeight * (1 - axes.bottom - axes.height);
}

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

// Lowest and highest value of each block of a series' points. A block wholly above or below a
// box neither shows a point in it nor crosses it, so its points are passed over; on ascending
// angles only the points whose column falls within the box are looked at. Both only skip what
// counts nothing: the count is the one a walk over every point gives.
class SeriesBlocks {
public:
    // `ascending`: the series' angles are finite and never decrease.
    SeriesBlocks(const CurvePoints& series, bool ascending)
        : series_(series), ascending_(ascending),
          low_(series.y.size() / kBlock + 1, std::numeric_limits<double>::quiet_NaN()),
          high_(low_.size(), std::numeric_limits<double>::quiet_NaN())
    {
    }

    const CurvePoints& series() const { return series_; }
    bool ascending() const { return ascending_; }

    // The points whose pixel column lies within the box's: all of them unless the angles ascend.
    std::pair<std::size_t, std::size_t> columnBand(const PixelMap& m, const PixelBox& box) const
    {
        const std::size_t n = series_.y.size();
        // A range of one angle or an axes box of no width maps every angle alike.
        const bool monotonic = std::isfinite(m.x.lower) && std::isfinite(m.x.upper) && m.x.lower != m.x.upper &&
                               std::isfinite(m.axes.left) && std::isfinite(m.axes.width) && m.axes.width > 0;
        if (!ascending_ || !monotonic)
            return {0, n};
        const std::span<const double> x = series_.x;
        // The map is monotonic in the angle: rising for an ascending range, falling for a reversed one.
        const bool rising = m.x.upper > m.x.lower;
        const auto before = [&](std::size_t i) { return rising ? m.px(x[i]) < box.left : m.px(x[i]) > box.right(); };
        const auto within = [&](std::size_t i) { return rising ? m.px(x[i]) <= box.right() : m.px(x[i]) >= box.left; };
        const std::size_t begin = firstFailing(0, n, before);
        return {begin, firstFailing(begin, n, within)};
    }

    // Every value of the block holding point i, together with `also` (NaN for nothing), lies
    // above the box or every one below it.
    bool blockClear(const PixelMap& m, const PixelBox& box, std::size_t i, double also) const
    {
        const auto [blockLow, blockHigh] = extremes(i / kBlock);
        double low = blockLow, high = blockHigh;
        if (!std::isnan(also)) {
            low = std::min(low, also);
            high = std::max(high, also);
        }
        if (!(low <= high))
            return true;  // nothing but gaps
        const double p0 = m.py(low), p1 = m.py(high);
        // Only where both extremes map to pixels do the values between them map between them.
        if (!std::isfinite(p0) || !std::isfinite(p1))
            return false;
        return std::max(p0, p1) < box.top || std::min(p0, p1) > box.bottom();
    }

    static constexpr std::size_t kBlock = 64;

private:
    // Made when a box first needs them: most boxes look at a few columns of the figure.
    std::pair<double, double> extremes(std::size_t block) const
    {
        if (std::isnan(low_[block])) {
            const std::size_t start = block * kBlock, end = std::min(series_.y.size(), start + kBlock);
            double low = std::numeric_limits<double>::infinity(), high = -low;
            for (std::size_t i = start; i < end; ++i) {
                // NaN compares false both ways: gaps stay out.
                low = series_.y[i] < low ? series_.y[i] : low;
                high = series_.y[i] > high ? series_.y[i] : high;
            }
            low_[block] = low;
            high_[block] = high;
        }
        return {low_[block], high_[block]};
    }

    // The first index in [from, to) where `holds` fails; it holds on a prefix.
    template <class Holds>
    static std::size_t firstFailing(std::size_t from, std::size_t to, const Holds& holds)
    {
        while (from < to) {
            const std::size_t mid = from + (to - from) / 2;
            if (holds(mid))
                from = mid + 1;
            else
                to = mid;
        }
        return from;
    }

    const CurvePoints& series_;
    bool ascending_;
    mutable std::vector<double> low_, high_;  // NaN until made
};

// Each count below stops once it reaches `limit`: past it the caller's decision is made.
long pointsInside(const PixelMap& m, const SeriesBlocks& blocks, const PixelBox& box, long limit)
{
    const CurvePoints& s = blocks.series();
    const auto [begin, end] = blocks.columnBand(m, box);
    long n = 0;
    for (std::size_t i = begin; i < end && n < limit; ++i) {
        if (i % SeriesBlocks::kBlock == 0 || i == begin) {
            if (blocks.blockClear(m, box, i, std::numeric_limits<double>::quiet_NaN())) {
                i = (i / SeriesBlocks::kBlock + 1) * SeriesBlocks::kBlock - 1;
                continue;
            }
        }
        if (std::isnan(s.y[i]))
            continue;
        if (box.contains(m.px(s.x[i]), m.py(s.y[i])))
            ++n;
    }
    return n;
}

// Curve vertices inside the box plus segments that cross it; a gap (NaN) breaks the curve.
long curveBadness(const PixelMap& m, const SeriesBlocks& blocks, const PixelBox& box, long limit)
{
    const CurvePoints& s = blocks.series();
    const std::size_t count = s.y.size();
    if (count == 0)
        return 0;
    // Vertices inside lie in the band; a crossing segment has an end in it or spans it, so it
    // ends at most one point past it.
    const auto [begin, end] = blocks.columnBand(m, box);
    const std::size_t last = std::min(end, count - 1);
    long n = 0;
    for (std::size_t i = begin; i <= last && n < limit; ++i) {
        if (i % SeriesBlocks::kBlock == 0 || i == begin) {
            // The block's segments start at the point before it.
            const double before = i > 0 ? s.y[i - 1] : std::numeric_limits<double>::quiet_NaN();
            if (blocks.blockClear(m, box, i, before)) {
                i = (i / SeriesBlocks::kBlock + 1) * SeriesBlocks::kBlock - 1;
                continue;
            }
        }
        if (std::isnan(s.y[i]))
            continue;
        const double px = m.px(s.x[i]), py = m.py(s.y[i]);
        if (i < end && box.contains(px, py))
            ++n;
        if (i == 0 || std::isnan(s.y[i - 1]))
            continue;
        const double px0 = m.px(s.x[i - 1]), py0 = m.py(s.y[i - 1]);
        // Cheap reject before the exact test: both ends on one side of the box.
        const bool apart = (px < box.left && px0 < box.left) || (px > box.right() && px0 > box.right()) ||
                           (py < box.top && py0 < box.top) || (py > box.bottom() && py0 > box.bottom());
        if (!apart && segmentHitsBox(px0, py0, px, py, box))
            ++n;
    }
    return n;
}

// The block summaries of the three drawn series, made once for all the boxes tried.
struct DrawnSeries {
    SeriesBlocks observed, calculated, difference;
    explicit DrawnSeries(const LegendScene& model)
        : observed(model.observed, ascends(model.observed)),
          calculated(model.calculated,
                     sameAngles(model.calculated, model.observed) ? observed.ascending() : ascends(model.calculated)),
          difference(model.difference,
                     sameAngles(model.difference, model.observed) ? observed.ascending() : ascends(model.difference))
    {
    }

private:
    static bool ascends(const CurvePoints& s) { return isAscendingFinite(s.x.first(std::min(s.x.size(), s.y.size()))); }
    // The series share their angles (they always do in a pattern's figure): checked once.
    static bool sameAngles(const CurvePoints& a, const CurvePoints& b)
    {
        return a.x.data() == b.x.data() && a.x.size() == b.x.size() && a.y.size() == b.y.size();
    }
};

// The factor's text when none was measured: a few characters of the legend's size.
constexpr double kMagnificationLabelEms = 3.0;

PixelBox magnificationLabel(const LegendScene& model, const PixelMap& m, const LegendRequest* request)
{
    const Magnification& magnification = *model.settings->magnification;
    const bool rightwards = model.x_range.lower <= model.x_range.upper;
    const double shownLow = std::min(model.x_range.lower, model.x_range.upper);
    const double lineX = m.px(std::max(magnification.from, shownLow));
    if (request && request->magnificationLabel.width > 0)
        return magnificationLabelBox(lineX, rightwards, request->magnificationLabel, m.axes, request->labelGap);
    // Without measured text, a box a few characters wide on either side of the line.
    const double em = model.settings->font_size_legend * kFigureDpi / kPointsPerInch;
    const double reach = kMagnificationLabelEms * em;
    return {lineX - reach, m.axes.top, 2 * reach, 1.5 * em};
}

// The phases' names written inside the axes, at their rows' heights in this map.
std::vector<PixelBox> phaseNameBoxes(const PixelMap& m, const LegendRequest& request)
{
    std::vector<PixelBox> boxes;
    for (const LegendRequest::RowName& name : request.phaseNames) {
        const double middle = (m.py(name.bottom) + m.py(name.top)) / 2;
        boxes.push_back({name.left, middle - name.size.height / 2, name.size.width, name.size.height});
    }
    return boxes;
}

// How much the box hides; at least `limit` when that is reached, as the callers only compare.
long badnessAt(const LegendScene& model, const DrawnSeries& drawn, const PixelMap& m, const PixelBox& box,
               const LegendRequest* request, long limit)
{
    // Markers and lines are drawn wider than their points: a point just outside the box still
    // reaches into it.
    const PixelBox reached = box.grownBy(request ? request->reach : 0);
    long badness = pointsInside(m, drawn.observed, reached, limit);
    if (badness < limit)
        badness += curveBadness(m, drawn.calculated, reached, limit - badness);
    if (badness < limit)
        badness += curveBadness(m, drawn.difference, reached, limit - badness);
    if (badness >= limit)
        return badness;
    if (model.settings->magnification) {
        // The dashed line and the factor beside its top are read, not just seen.
        const double px = m.px(model.settings->magnification->from);
        const bool lineShown = px > m.axes.left && px < m.axes.right();
        if (box.overlaps(magnificationLabel(model, m, request)) ||
            (lineShown && segmentHitsBox(px, m.axes.top, px, m.axes.bottom(), reached)))
            badness += kTextWeight;
    }
    for (const MarkGroup& g : *model.marks) {
        const double y0 = m.py(g.bottom), y1 = m.py(g.top);
        for (double x : g.positions) {
            const double px = m.px(x);
            if (segmentHitsBox(px, y0, px, y1, reached))
                ++badness;
        }
    }
    if (request)
        for (const PixelBox& name : phaseNameBoxes(m, *request))
            if (box.overlaps(name))
                badness += kTextWeight;
    return badness;
}

struct SpotChoice {
    LegendSpot spot = kLegendSpots.front();
    long badness = std::numeric_limits<long>::max();
};

// The first spot that hides nothing, otherwise the one that hides least, for a legend of `size`.
SpotChoice bestSpot(const LegendScene& model, const DrawnSeries& drawn, const PixelMap& m, const LegendRequest& request,
                    TextSize size)
{
    SpotChoice best;
    for (LegendSpot spot : kLegendSpots) {
        const PixelBox box = legendBox(spot, m.axes, size.width, size.height, request.pad);
        const long badness = badnessAt(model, drawn, m, box, &request, best.badness);
        if (badness < best.badness)
            best = {spot, badness};
        if (badness == 0)
            break;
    }
    return best;
}

// The lowest top of the intensity range at which the spot hides nothing; none within the growth
// allowed. Raising the top moves everything drawn down and away from an upper spot.
std::optional<double> topFreeing(LegendSpot spot, const LegendScene& model, const DrawnSeries& drawn,
                                 const LegendRequest& request, TextSize size)
{
    const AxisRange y = model.y_range;
    const PixelBox box = legendBox(spot, request.axes, size.width, size.height, request.pad);
    // Rows sized in print take the taller range's new height, and its bottom goes lower with them.
    const auto freeAt = [&](double top) {
        const AxisRange range{layOutRows(*model.rows, top).y_range.lower, top};
        return badnessAt(model, drawn, {request.axes, model.x_range, range}, box, &request, 1) == 0;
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

LegendScene legendScene(const FigureModel& model)
{
    const auto points = [](const DataSeries& s) { return CurvePoints{s.x, s.y}; };
    return {&model.settings,
            model.x_range,
            model.y_range,
            model.y_top_automatic,
            model.has_pattern,
            points(model.observed),
            points(model.calculated),
            points(model.difference),
            &model.marks,
            &model.rows};
}

long legendBadness(const FigureModel& figure, const PixelBox& axes, const PixelBox& box)
{
    const LegendScene model = legendScene(figure);
    if (!model.has_pattern)
        return 0;
    return badnessAt(model, DrawnSeries(model), {axes, model.x_range, model.y_range}, box, nullptr,
                     std::numeric_limits<long>::max());
}

LegendLayout placeLegend(const LegendScene& model, const LegendRequest& request, bool fixedView)
{
    LegendLayout layout;
    layout.y_range = model.y_range;
    switch (model.settings->legend_position) {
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

    const DrawnSeries drawn(model);
    const PixelMap shown{request.axes, model.x_range, model.y_range};
    const SpotChoice best = bestSpot(model, drawn, shown, request, request.stacked);
    layout.spot = best.spot;
    if (best.badness == 0)
        return layout;
    // A tall legend may find room in two columns.
    const bool columns = request.columns.width > 0 && request.columns.width <= request.axes.width - 2 * request.pad;
    if (columns) {
        if (const SpotChoice wide = bestSpot(model, drawn, shown, request, request.columns); wide.badness == 0) {
            layout.spot = wide.spot;
            layout.twoColumns = true;
            return layout;
        }
    }

    if (!fixedView && model.y_top_automatic && model.y_range.lower < model.y_range.upper) {
        std::optional<double> lowestTop;
        for (const bool twoColumns : {false, true}) {
            if (twoColumns && !columns)
                continue;
            for (LegendSpot spot : {LegendSpot::UpperRight, LegendSpot::UpperLeft, LegendSpot::UpperCenter}) {
                const auto top =
                    topFreeing(spot, model, drawn, request, twoColumns ? request.columns : request.stacked);
                if (top && (!lowestTop || *top < *lowestTop)) {
                    lowestTop = top;
                    layout.spot = spot;
                    layout.twoColumns = twoColumns;
                }
            }
        }
        if (lowestTop) {
            layout.y_range = layOutRows(*model.rows, *lowestTop).y_range;
            layout.raisedTop = lowestTop;
            return layout;
        }
        layout.spot = best.spot;
        layout.twoColumns = false;
    }
    if (request.axes.top - request.pad - request.row.height >= 0 && request.row.width <= request.axes.width)
        layout.place = LegendLayout::Place::Above;
    else
        layout.hidesDrawing = true;
    return layout;
}

std::optional<AxesFraction> axesLoweredForLegend(const FigureSettings& settings, double height, double pad)
{
    const double figure = settings.height_px;
    if (!(figure > 0) || !(height > 0))
        return std::nullopt;
    AxesFraction axes = settings.axes;
    const double room = roomAbove(settings.height_px, axes);
    const double needed = height + 2 * pad;
    if (room >= needed - kFractionSlack)
        return std::nullopt;
    axes.height = std::max(axes.height / 2, axes.height - (needed - room) / figure);
    return axes;
}

std::optional<std::string> legendAboveCutNote(const FigureSettings& settings, double height, double pad)
{
    const AxesFraction axes = axesLoweredForLegend(settings, height, pad).value_or(settings.axes);
    if (roomAbove(settings.height_px, axes) >= height + 2 * pad - kFractionSlack)
        return std::nullopt;
    return "the legend above the axes reaches beyond the figure's top: it needs more than half the axes' height; "
           "a taller figure or the legend inside the axes (--legend auto) gives it room";
}

std::optional<std::string> hiddenByLegendNote(const LegendLayout& layout)
{
    if (!layout.hidesDrawing)
        return std::nullopt;
    return "the legend hides part of the drawing: the axes have no place free for it, nor room above them; a "
           "taller figure, a corner or outside (--legend outside) gives it one";
}

}  // namespace velquin
