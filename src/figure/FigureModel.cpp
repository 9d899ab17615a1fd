#include "figure/FigureModel.h"

#include "base/HugePages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace velquin {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct FiniteExtent {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    bool any() const { return min <= max; }
    void include(double low, double high)
    {
        min = std::min(min, low);
        max = std::max(max, high);
    }
};

FiniteExtent finiteExtent(std::span<const double> values)
{
    FiniteExtent e;
    for (double v : values) {
        if (std::isfinite(v)) {
            e.min = std::min(e.min, v);
            e.max = std::max(e.max, v);
        }
    }
    return e;
}

// How a curve's values become what is drawn: percent of the highest observed intensity, times
// the magnification from its angle on, about a base line (the difference curve's offset).
struct Scaling {
    double factor = 1;  // 100 / the highest observed intensity
    double base = 0;
    std::optional<Magnification> magnification;

    double at(double x, double value) const
    {
        const double magnified = magnification && x >= magnification->from ? magnification->factor : 1.0;
        return value * factor * magnified + base;
    }
};

// The drawn values; anything not finite (or at a non-finite angle) becomes a gap.
std::vector<double> scaled(std::span<const double> x, std::span<const double> values, const Scaling& scaling)
{
    std::vector<double> out;
    reserveOnHugePages(out, values.size());
    out.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        double y = scaling.at(x[i], values[i]);
        out[i] = (std::isfinite(y) && std::isfinite(x[i])) ? y : kNaN;
    }
    return out;
}

// The lowest drawn value of the difference curve, relative to its base line; 0 when it has none.
double lowestDifference(std::span<const double> x, std::span<const double> residual, Scaling scaling)
{
    scaling.base = 0;
    double lowest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < residual.size(); ++i)
        if (std::isfinite(residual[i]))
            lowest = std::min(lowest, scaling.at(i < x.size() ? x[i] : kNaN, residual[i]));
    return std::isfinite(lowest) ? lowest : 0;
}

// The drawn extent of the difference curve about its base line, over the shown angles.
FiniteExtent shownDifference(std::span<const double> x, std::span<const double> residual, Scaling scaling,
                             AxisRange shown)
{
    scaling.base = 0;
    const double from = std::min(shown.lower, shown.upper), to = std::max(shown.lower, shown.upper);
    FiniteExtent e;
    for (std::size_t i = 0; i < residual.size() && i < x.size(); ++i) {
        if (!(x[i] >= from && x[i] <= to))
            continue;
        if (const double y = scaling.at(x[i], residual[i]); std::isfinite(y))
            e.include(y, y);
    }
    return e;
}

// The lowest of the observed and calculated curves over the shown angles.
double lowestCurve(const FigureModel& model)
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

// The automatic offset: the difference curve's highest shown point this far below the lowest
// row of marks (or, without marks, below the curves), so that nothing crosses it.
constexpr double kAutomaticGapOfMarkLength = 0.5;

double automaticOffset(const FigureModel& model, const FiniteExtent& difference)
{
    double floor = lowestCurve(model);
    for (const MarkGroup& group : model.marks)
        floor = std::min(floor, group.bottom);
    if (!std::isfinite(floor))
        floor = kFirstRowTop;
    const double gap = kAutomaticGapOfMarkLength * model.settings.mark_length;
    return floor - gap - (difference.any() ? difference.max : 0);
}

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
bool rowCrossesCurve(const MarkGroup& row, const DataSeries& difference, AxisRange shown, const FiniteExtent& shownBand,
                     bool ascending)
{
    const auto crosses = [&](const FiniteExtent& e) { return e.any() && e.min < row.top && e.max > row.bottom; };
    if (!ascending)
        return crosses(shownBand);
    const double from = std::min(shown.lower, shown.upper), to = std::max(shown.lower, shown.upper);
    const double reach = kMarkReachOfShownRange * (to - from);
    const std::span<const double> x = difference.x;
    for (double mark : row.positions) {
        if (!(mark >= from && mark <= to))
            continue;
        FiniteExtent e;
        for (double end : {mark - reach, mark + reach})
            if (const auto y = lineAt(difference, end))
                e.include(*y, *y);
        const std::size_t first = std::lower_bound(x.begin(), x.end(), mark - reach) - x.begin();
        for (std::size_t i = first; i < x.size() && i < difference.y.size() && x[i] <= mark + reach; ++i)
            if (std::isfinite(difference.y[i]))
                e.include(difference.y[i], difference.y[i]);
        if (crosses(e))
            return true;
    }
    return false;
}

// The rows of marks a fixed difference offset draws the difference curve across.
std::vector<std::string> overlapNotes(const FigureModel& model, double offset, const FiniteExtent& shownBand)
{
    if (!shownBand.any())
        return {};
    const FiniteExtent band{offset + shownBand.min, offset + shownBand.max};
    const std::span<const double> x = model.difference.x;
    const bool ascending = std::is_sorted(x.begin(), x.end()) &&
                           std::all_of(x.begin(), x.end(), [](double v) { return std::isfinite(v); });
    std::string phases;
    int count = 0;
    for (const MarkGroup& group : model.marks) {
        if (!rowCrossesCurve(group, model.difference, model.x_range, band, ascending))
            continue;
        phases += (phases.empty() ? "" : ", ") + std::to_string(group.phase);
        ++count;
    }
    if (count == 0)
        return {};
    return {"the difference curve at " + plainDecimal(offset) + " percent crosses the reflection marks of " +
            (count == 1 ? "phase " : "phases ") + phases +
            "; a Difference Offset of auto (--diff-offset auto) draws it below them"};
}

// What the settings ask for that this pattern gives nothing to draw: a magnified region past its
// last angle, a name for a phase without reflections.
std::vector<std::string> unusedSettings(const FigureSettings& settings, const FiniteExtent& angles,
                                        const std::map<int, MarkGroup>& groups)
{
    std::vector<std::string> notes;
    if (settings.magnification && angles.any() && settings.magnification->from > angles.max)
        notes.push_back("the magnified region from " + plainDecimal(settings.magnification->from) +
                        " degrees starts beyond the pattern's last angle, " + plainDecimal(angles.max) +
                        " degrees: nothing is magnified");
    for (const auto& [phase, name] : settings.phase_names)
        if (!name.empty() && !groups.contains(phase))
            notes.push_back("the pattern has no reflections of phase " + std::to_string(phase) + ": its name '" + name +
                            "' is not drawn");
    return notes;
}

}  // namespace

std::string yAxisTitle(int blanks)
{
    const std::string gap(static_cast<std::size_t>(std::max(blanks, 0)), ' ');
    return "Residual / a.u." + gap + "Intensity / a.u." + gap;
}

AxisRange widenIfEmpty(AxisRange range)
{
    if (range.lower != range.upper)
        return range;
    if (range.lower == 0)
        return {-0.05, 0.05};
    const double delta = std::abs(range.lower) * 0.05;
    return {range.lower - delta, range.upper + delta};
}

FigureModel buildEmptyFigure(const FigureSettings& settings)
{
    FigureModel model;
    model.settings = settings;
    model.x_title = settings.x_title;
    return model;
}

FigureModel buildPatternFigure(const PatternData& pattern, const FigureSettings& settings, const PlotColors& colors,
                               const PlotRanges& ranges)
{
    const std::span<const double> angle(pattern.angle);
    const FiniteExtent angles = finiteExtent(angle);
    const FiniteExtent observed = finiteExtent(pattern.intensity);
    // A pattern that cannot be scaled is refused before it gets here; 1 keeps the arithmetic finite.
    const double iMax = observed.any() && observed.max > 0 ? observed.max : 1.0;

    FigureModel model;
    model.settings = settings;
    model.cmpd = ranges.compound.empty() ? std::string(kDefaultCompound) : ranges.compound;
    const double minAngle = ranges.minAngle.value_or(angles.any() ? angles.min : 0);
    const double maxAngle = ranges.maxAngle.value_or(angles.any() ? angles.max : 0);
    const Scaling curve{100.0 / iMax, 0, settings.magnification};

    model.has_pattern = true;
    model.i_max = iMax;
    model.x_title = settings.x_title;
    model.y_title = settings.y_title.empty() ? yAxisTitle(model.settings.space_y_axis) : settings.y_title;
    model.x_range = widenIfEmpty({minAngle, maxAngle});

    model.observed = {angle, scaled(angle, pattern.intensity, curve), colors.color_code_experiment};
    model.calculated = {angle, scaled(angle, pattern.intensity_ref, curve), colors.color_code};

    std::map<int, MarkGroup> groups;
    for (std::size_t i = 0; i < pattern.reflections.size(); ++i) {
        const int p = pattern.phase[i];
        auto [it, inserted] = groups.try_emplace(p);
        MarkGroup& g = it->second;
        if (inserted) {
            g.phase = p;
            g.color = colors.reflectionColor(p);
            g.bottom = kFirstRowTop - settings.row_pitch * p;
            g.top = g.bottom + settings.mark_length;
            if (auto name = settings.phase_names.find(p); name != settings.phase_names.end())
                g.name = name->second;
        }
        if (std::isfinite(pattern.reflections[i]))
            g.positions.push_back(pattern.reflections[i]);
    }
    for (auto& [phase, group] : groups)
        model.marks.push_back(std::move(group));
    model.notes = unusedSettings(settings, angles, groups);

    const FiniteExtent shown = shownDifference(angle, pattern.residual, curve, model.x_range);
    const double offset = settings.difference_offset.value_or(automaticOffset(model, shown));
    const Scaling difference{100.0 / iMax, offset, settings.magnification};
    model.difference = {angle, scaled(angle, pattern.residual, difference), colors.color_code_residual};
    if (settings.difference_offset)
        for (std::string& note : overlapNotes(model, offset, shown))
            model.notes.push_back(std::move(note));

    // Whatever the difference offset, the automatic range holds the observed points, the
    // difference curve and every row of marks. The calculated curve follows the observed one;
    // where it overshoots, the room left above the observed maximum is what it gets.
    FiniteExtent drawn;
    const double lowestOfDifference = offset + lowestDifference(angle, pattern.residual, difference);
    drawn.include(lowestOfDifference, lowestOfDifference);
    for (const DataSeries* series : {&model.observed, &model.difference})
        if (const FiniteExtent e = finiteExtent(series->y); e.any())
            drawn.include(e.min, e.max);
    for (const MarkGroup& group : model.marks)
        drawn.include(group.bottom, group.top);
    const double minIntensity = ranges.minIntensity.value_or(drawn.min - kDefaultMinIntensityBelowDifference);
    const double top = drawn.max < kDefaultMaxIntensity ? kDefaultMaxIntensity
                                                        : drawn.max + kDefaultMaxIntensityAboveData;
    const double maxIntensity = ranges.maxIntensity.value_or(top);
    model.y_range = widenIfEmpty({minIntensity, maxIntensity});
    return model;
}

}  // namespace velquin
