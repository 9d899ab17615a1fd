/*
 * Works out what a pattern figure shows, without drawing it: intensities in percent of the largest
 * observed one, axis ranges, titles and reflection marks grouped by phase. buildPatternFigure
 * checks the pattern first, then the range fields, then the settings, and returns the first
 * refusal as an InputError. Values that are not finite do not stop the figure: they are left out
 * of the extents and the marks and become gaps in the series.
 */
#include "plot/FigureModel.h"

#include "pattern/HugePages.h"
#include "pattern/NumberParse.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace velquin {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLargestRangeEnd = 1e250;

// Starts inverted, with min above max, so any() stays false until a finite value has been seen. A
// single value gives min == max, which counts.
struct FiniteExtent {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    bool any() const { return min <= max; }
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

// A range field: empty means "use the default"; anything else must be a finite number.
Checked<double> resolveField(const std::string& caption, const std::string& text, double fallback)
{
    if (text.empty())
        return fallback;
    auto v = parseFiniteField(text);
    if (!v)
        return InputError{caption, text, "is not a number"};
    // The axes take no range end beyond this and would silently keep their old range.
    if (std::abs(*v) > kLargestRangeEnd)
        return InputError{caption, text, "is out of range"};
    return *v;
}

// Scales to percent of iMax, shifted; anything not finite (or at a non-finite angle) becomes a gap.
std::vector<double> scaled(std::span<const double> x, std::span<const double> values, double iMax, double shift)
{
    std::vector<double> out;
    // Has to come before the resize, which would otherwise allocate the storage itself.
    reserveOnHugePages(out, values.size());
    out.resize(values.size());
    // iMax must be positive; buildPatternFigure refuses the pattern otherwise. With iMax 2000 and
    // no shift, a value of 500 becomes 25.
    const double factor = 100.0 / iMax;
    for (std::size_t i = 0; i < values.size(); ++i) {
        double y = values[i] * factor + shift;
        // Tested after scaling, so a product that overflows becomes a gap too.
        out[i] = (std::isfinite(y) && std::isfinite(x[i])) ? y : kNaN;
    }
    return out;
}

}  // namespace

std::string yAxisTitle(int blanks)
{
    // A negative count is taken as 0, since the cast to size_t would turn it into a huge length.
    const std::string gap(static_cast<std::size_t>(std::max(blanks, 0)), ' ');
    return "Residual / a.u." + gap + "Intensity / a.u." + gap;
}

// Only equal ends are widened; a range typed from high to low passes unchanged and keeps its
// direction.
AxisRange widenIfEmpty(AxisRange range)
{
    if (range.lower != range.upper)
        return range;
    if (range.lower == 0)
        return {-0.05, 0.05};
    // The absolute value keeps lower below upper for negative ends: 10 becomes 9.5 to 10.5, and
    // -50 becomes -52.5 to -47.5.
    const double delta = std::abs(range.lower) * 0.05;
    return {range.lower - delta, range.upper + delta};
}

// Only the settings can be refused here; the rest of the model keeps its defaults.
Checked<FigureModel> buildEmptyFigure(const GraphSettings& settings)
{
    auto resolved = settings.resolve(GraphSettings::Use::EmptyPlot);
    if (auto* e = std::get_if<InputError>(&resolved))
        return *e;
    FigureModel model;
    model.settings = std::get<FigureSettings>(resolved);
    return model;
}

Checked<FigureModel> buildPatternFigure(const PatternData& pattern, const GraphSettings& settings,
                                        const PlotColors& colors, const RangeFields& fields)
{
    const std::span<const double> angle(pattern.angle);
    // Taken before the isLoaded() check, which is fine for empty columns: their extents just
    // report any() as false.
    const FiniteExtent angles = finiteExtent(angle);
    const FiniteExtent observed = finiteExtent(pattern.intensity);
    const FiniteExtent residual = finiteExtent(pattern.residual);

    if (!pattern.isLoaded())
        return InputError{"", "", "No pattern is loaded."};
    // Guards the divisions by iMax below: zero would give no finite scale, and a negative maximum
    // would turn the curves upside down.
    if (!observed.any() || observed.max <= 0)
        return InputError{"", "", "The pattern has no finite positive observed intensity to scale to."};
    const double iMax = observed.max;

    // Range resolution, in the order the fields appear on the main window.
    const double defaultMinAngle = angles.any() ? angles.min : 0;
    const double defaultMaxAngle = angles.any() ? angles.max : 0;
    // The lowest residual in percent is added to -50: with iMax 2000 and a lowest residual of -100
    // the axis starts at -55.
    const double defaultMinIntensity = -50.0 + (residual.any() ? residual.min / iMax * 100.0 : 0);

    FigureModel model;
    double minAngle = 0, maxAngle = 0, minIntensity = 0, maxIntensity = 0;
    // `text` and `out` are references, so the loop below writes straight into the four local
    // variables, even through a const Field.
    struct Field {
        const char* caption;
        const std::string& text;
        double fallback;
        double& out;
    };
    const Field rangeFields[] = {
        {"Minimum Angle / deg", fields.minAngle, defaultMinAngle, minAngle},
        {"Maximum Angle / deg", fields.maxAngle, defaultMaxAngle, maxAngle},
        {"Minimum Intensity", fields.minIntensity, defaultMinIntensity, minIntensity},
        {"Maximum Intensity", fields.maxIntensity, 120.0, maxIntensity},
    };
    for (const Field& f : rangeFields) {
        auto v = resolveField(f.caption, f.text, f.fallback);
        if (auto* e = std::get_if<InputError>(&v))
            return *e;
        f.out = std::get<double>(v);
    }
    model.cmpd = fields.compound.empty() ? std::string(kDefaultCompound) : fields.compound;

    auto resolved = settings.resolve(GraphSettings::Use::PatternPlot);
    if (auto* e = std::get_if<InputError>(&resolved))
        return *e;
    model.settings = std::get<FigureSettings>(resolved);

    model.has_pattern = true;
    model.i_max = iMax;
    model.y_title = yAxisTitle(model.settings.space_y_axis);
    model.x_range = widenIfEmpty({minAngle, maxAngle});
    model.y_range = widenIfEmpty({minIntensity, maxIntensity});

    model.observed = {angle, scaled(angle, pattern.intensity, iMax, 0), colors.color_code_experiment};
    model.calculated = {angle, scaled(angle, pattern.intensity_ref, iMax, 0), colors.color_code};
    model.difference = {angle, scaled(angle, pattern.residual, iMax, kDifferenceOffset), colors.color_code_residual};

    // Keyed by phase, so the groups come out in ascending phase number whatever the order in the
    // file. `phase` must hold an entry for each reflection.
    std::map<int, MarkGroup> groups;
    for (std::size_t i = 0; i < pattern.reflections.size(); ++i) {
        const int p = pattern.phase[i];
        auto [it, inserted] = groups.try_emplace(p);
        MarkGroup& g = it->second;
        if (inserted) {
            g.phase = p;
            g.color = colors.reflectionColor(p);
            // Each phase gets a band 10 percent high, stacked downwards without a gap: phase 0
            // spans -2 to 8, phase 1 spans -12 to -2.
            g.bottom = -2.0 - 10.0 * p;
            g.top = 8.0 - 10.0 * p;
        }
        // The group exists by now, so a phase without a finite position still yields a group, with
        // no marks in it.
        if (std::isfinite(pattern.reflections[i]))
            g.positions.push_back(pattern.reflections[i]);
    }
    for (auto& [phase, group] : groups)
        model.marks.push_back(std::move(group));
    return model;
}

}  // namespace velquin
