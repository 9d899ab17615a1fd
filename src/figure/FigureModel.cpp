// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/FigureModel.h"

#include "base/FiniteExtent.h"
#include "base/HugePages.h"
#include "figure/DifferencePlacement.h"
#include "figure/RowLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace velquin {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// How a curve's values become what is drawn: percent of the highest observed intensity, times
// the magnification from its angle on, about a base line (the difference curve's offset).
struct Scaling {
    double factor = 1;  // 100 / the highest observed intensity
    double base = 0;
    std::optional<Magnification> magnification;
    IntensityScale shape;  // of the observed and calculated curves; the difference stays linear

    double at(double x, double value) const
    {
        const double magnified = magnification && magnification->covers(x) ? magnification->factor : 1.0;
        return shape.height(value * factor * magnified) + base;
    }
};

// The smallest percent above zero of the curves as drawn, linearly: the bottom a log scale
// reaches down to; infinite for none.
double smallestPositive(std::span<const double> x, std::span<const double> values, const Scaling& linear)
{
    double smallest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < values.size() && i < x.size(); ++i)
        if (const double y = linear.at(x[i], values[i]); y > 0 && std::isfinite(x[i]))
            smallest = std::min(smallest, y);
    return smallest;
}

// "3 observed points and 2 points of the calculated curve at or below 0 are not drawn on the log scale".
std::optional<std::string> belowLogNote(std::span<const double> x, std::span<const double> observed,
                                        std::span<const double> calculated, const Scaling& linear)
{
    const auto count = [&](std::span<const double> values) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < values.size() && i < x.size(); ++i)
            if (const double y = linear.at(x[i], values[i]); y <= 0 && std::isfinite(x[i]))
                ++n;
        return n;
    };
    const std::size_t points = count(observed), curve = count(calculated);
    if (points == 0 && curve == 0)
        return std::nullopt;
    std::string what;
    if (points > 0)
        what = std::to_string(points) + (points == 1 ? " observed point" : " observed points");
    if (curve > 0)
        what += (what.empty() ? "" : " and ") + std::to_string(curve) + (curve == 1 ? " point" : " points") +
                " of the calculated curve";
    return what + " at or below 0 " + (points + curve == 1 ? "is" : "are") + " not drawn on the log scale";
}

// The drawn values; anything not finite (or at a non-finite angle) becomes a gap. `drawn`
// takes in the extent of the values drawn, so that they are not walked again for it.
std::vector<double> scaled(std::span<const double> x, std::span<const double> values, const Scaling& scaling,
                           FiniteExtent* drawn = nullptr)
{
    std::vector<double> out;
    reserveOnHugePages(out, values.size());
    // Appended, not resized and overwritten: the values are written once.
    FiniteExtent e;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double y = scaling.at(x[i], values[i]);
        if (std::isfinite(y) && std::isfinite(x[i])) {
            out.push_back(y);
            e.include(y);
        } else {
            out.push_back(kNaN);
        }
    }
    if (drawn)
        *drawn = e;
    return out;
}

// The difference curve about its base line: its lowest value (0 when it has none), and the
// extent of the values drawn, at finite angles. Adding the base line to these gives exactly
// what adding it to each value does.
struct DifferenceExtent {
    double lowest = 0;
    FiniteExtent drawn;
};

DifferenceExtent differenceAboutBase(std::span<const double> x, std::span<const double> residual, Scaling scaling)
{
    scaling.base = 0;
    DifferenceExtent e;
    double lowest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < residual.size(); ++i) {
        if (!std::isfinite(residual[i]))
            continue;
        const double angle = i < x.size() ? x[i] : kNaN;
        const double y = scaling.at(angle, residual[i]);
        lowest = std::min(lowest, y);
        if (std::isfinite(y) && std::isfinite(angle))
            e.drawn.include(y);
    }
    e.lowest = std::isfinite(lowest) ? lowest : 0;
    return e;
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
            e.include(y);
    }
    return e;
}

// What the settings ask for that this pattern gives nothing to draw: a magnified region past its
// last angle, a name for a phase without reflections.
std::vector<std::string> unusedSettings(const FigureSettings& settings, const FiniteExtent& xs,
                                        const std::map<int, MarkGroup>& groups)
{
    std::vector<std::string> notes;
    const auto& magnification = settings.magnification;
    if (magnification && xs.any() && !magnification->covers(magnification->downward ? xs.low : xs.high)) {
        const std::string unit = " " + xUnitWords(settings.x_axis.quantity);
        notes.push_back("the magnified region from " + plainDecimal(magnification->from) + unit +
                        " starts beyond the pattern's last angle, " +
                        plainDecimal(magnification->downward ? xs.low : xs.high) + unit + ": nothing is magnified");
    }
    for (const auto& [phase, name] : settings.phase_names)
        if (!name.empty() && !groups.contains(phase))
            notes.push_back("the pattern has no reflections of phase " + std::to_string(phase) + ": its name '" + name +
                            "' is not drawn");
    return notes;
}

// Points the figure leaves out without a word otherwise: those with an angle that is no finite
// number, and those whose difference is too large to be a number (1e308 observed against -1e308
// calculated), though both their intensities are.
std::vector<std::string> undrawnPointNotes(const PatternData& pattern)
{
    std::size_t badAngles = 0, hugeDifferences = 0;
    for (std::size_t i = 0; i < pattern.angle.size(); ++i) {
        if (!std::isfinite(pattern.angle[i]))
            ++badAngles;
        else if (!std::isfinite(pattern.residual[i]) && std::isfinite(pattern.intensity[i]) &&
                 std::isfinite(pattern.intensity_ref[i]))
            ++hugeDifferences;
    }
    const auto points = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " point" : " points"); };
    std::vector<std::string> notes;
    if (badAngles > 0)
        notes.push_back(points(badAngles) + " with an angle that is not a finite number " +
                        (badAngles == 1 ? "is" : "are") + " not drawn");
    if (hugeDifferences > 0)
        notes.push_back(points(hugeDifferences) +
                        " with a difference too large to draw (observed minus calculated "
                        "beyond the largest number) " +
                        (hugeDifferences == 1 ? "has" : "have") + " no difference drawn");
    return notes;
}

// The x values of the pattern's angles in the axis' quantity, and how many finite angles have none.
std::pair<std::shared_ptr<std::vector<double>>, std::size_t> convertedAngles(std::span<const double> angles,
                                                                             const XAxisQuantity& axis)
{
    auto x = std::make_shared<std::vector<double>>();
    reserveOnHugePages(*x, angles.size());
    std::size_t undrawable = 0;
    for (double angle : angles) {
        const double value = axis.fromAngle(angle);
        if (std::isfinite(angle) && !std::isfinite(value))
            ++undrawable;
        x->push_back(value);
    }
    return {std::move(x), undrawable};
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
    const XAxisQuantity& axis = settings.x_axis;
    FigureModel model;
    // The curves' x values: the angles themselves, or their Q or d, which the model keeps.
    std::span<const double> angle(pattern.angle);
    std::size_t undrawablePoints = 0;
    if (axis.converts()) {
        auto [x, undrawable] = convertedAngles(pattern.angle, axis);
        angle = *x;
        model.angles = std::move(x);
        undrawablePoints = undrawable;
    }
    model.two_theta = pattern.angle;
    const FiniteExtent angles = finiteExtent(angle);
    const FiniteExtent observed = finiteExtent(pattern.intensity);
    // A pattern that cannot be scaled is refused before it gets here; 1 keeps the arithmetic finite.
    const double iMax = observed.any() && observed.high > 0 ? observed.high : 1.0;

    model.settings = settings;  // before the curves' scale, which may take the rows' settings over
    model.cmpd = ranges.compound.empty() ? std::string(kDefaultCompound) : ranges.compound;
    const double minAngle = ranges.minAngle.value_or(angles.any() ? angles.low : 0);
    const double maxAngle = ranges.maxAngle.value_or(angles.any() ? angles.high : 0);
    // The curves' heights on the chosen scale; the difference and the checks of its place stay linear.
    const Scaling linear{100.0 / iMax, 0, settings.magnification};
    const double smallest = settings.y_scale == YScale::Log
                                ? std::min(smallestPositive(angle, pattern.intensity, linear),
                                           smallestPositive(angle, pattern.intensity_ref, linear))
                                : 0.0;
    const Scaling curve{100.0 / iMax, 0, settings.magnification, fittedScale(settings.y_scale, smallest)};
    model.intensity_scale = curve.shape;
    if (settings.y_scale != YScale::Linear) {
        // The difference and the rows go below the scaled strip, sized in print as auto sizes them.
        model.settings.difference_offset.reset();
        model.settings.row_pitch.reset();
        model.settings.mark_length.reset();
    }

    model.has_pattern = true;
    model.i_max = iMax;
    model.x_title = xAxisTitle(settings.x_title, axis.quantity);
    model.y_title = settings.y_title.empty() ? yAxisTitle(model.settings.space_y_axis) : settings.y_title;
    // d runs from its highest value on the left to its lowest on the right, as the angles rise.
    model.x_range = widenIfEmpty(axis.descending() ? AxisRange{maxAngle, minAngle} : AxisRange{minAngle, maxAngle});

    FiniteExtent observedDrawn;
    model.observed = {angle, scaled(angle, pattern.intensity, curve, &observedDrawn), colors.color_code_experiment};
    model.calculated = {angle, scaled(angle, pattern.intensity_ref, curve), colors.color_code};

    std::map<int, MarkGroup> groups;
    std::size_t undrawableMarks = 0;
    for (std::size_t i = 0; i < pattern.reflections.size(); ++i) {
        const int p = pattern.phase[i];
        auto [it, inserted] = groups.try_emplace(p);
        MarkGroup& g = it->second;
        if (inserted) {
            g.phase = p;
            g.color = colors.reflectionColor(p);
            if (auto name = settings.phase_names.find(p); name != settings.phase_names.end())
                g.name = name->second;
        }
        const double reflection = pattern.reflections[i];
        if (!std::isfinite(reflection))
            continue;
        if (!axis.converts()) {
            g.positions.push_back(reflection);
        } else if (const double x = axis.fromAngle(reflection); std::isfinite(x)) {
            g.positions.push_back(x);
            g.angles.push_back(reflection);
        } else {
            ++undrawableMarks;
        }
    }
    for (auto& [phase, group] : groups) {
        model.rows.phases.push_back(phase);
        model.marks.push_back(std::move(group));
    }
    model.notes = unusedSettings(settings, angles, groups);
    for (std::string& note : undrawnPointNotes(pattern))
        model.notes.push_back(std::move(note));
    if (auto note = undrawableAnglesNote(undrawablePoints, undrawableMarks, axis.quantity))
        model.notes.push_back(std::move(*note));
    if (settings.y_scale == YScale::Log)
        if (auto note = belowLogNote(angle, pattern.intensity, pattern.intensity_ref, linear))
            model.notes.push_back(std::move(*note));

    // What the rows, the difference curve's place and the automatic range are laid out from.
    RowFit& fit = model.rows;
    askRows(model.settings, fit);
    const FiniteExtent shown = shownDifference(angle, pattern.residual, linear, model.x_range);
    fit.lowestShownCurve = lowestShownCurve(model);
    // On a scaled axis the difference keeps to its own strip below the intensities' bottom, 0.
    if (settings.y_scale != YScale::Linear)
        fit.lowestShownCurve = std::min(fit.lowestShownCurve, 0.0);
    fit.highestShownDifference = shown.any() ? shown.high : 0;
    if (observedDrawn.any())
        std::tie(fit.observedLow, fit.observedHigh) = std::pair{observedDrawn.low, observedDrawn.high};
    const DifferenceExtent aboutBase = differenceAboutBase(angle, pattern.residual, linear);
    fit.lowestDifference = aboutBase.lowest;
    if (aboutBase.drawn.any())
        std::tie(fit.differenceLow, fit.differenceHigh) = std::pair{aboutBase.drawn.low, aboutBase.drawn.high};
    fit.minIntensity = ranges.minIntensity;
    fit.maxIntensity = ranges.maxIntensity;
    const RowLayout layout = layOutRows(fit);

    const Scaling difference{100.0 / iMax, layout.offset, settings.magnification};
    model.difference = {angle, scaled(angle, pattern.residual, difference), colors.color_code_residual};
    model.difference_offset = layout.offset;
    applyRows(model, layout);
    model.y_top_automatic = !ranges.maxIntensity;
    if (model.settings.difference_offset && shown.any())
        if (auto note =
                differenceCrossingNote(model, layout.offset, layout.offset + shown.low, layout.offset + shown.high))
            model.notes.push_back(std::move(*note));
    if (auto note = crowdedRowsNote(fit, layout))
        model.notes.push_back(std::move(*note));
    return model;
}

}  // namespace velquin
