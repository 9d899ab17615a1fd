// SPDX-License-Identifier: GPL-3.0-or-later

#include "series/SeriesFigure.h"

#include "base/FiniteExtent.h"
#include "figure/SettingTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace velquin {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr const char* kWaterfallIntensityTitle = "Intensity / a.u.";
// Room above the top curve and below the lowest of a waterfall, in percent.
constexpr double kWaterfallMargin = 5.0;

double transformed(const SeriesSettings& series, double percent)
{
    if (series.intensity == SeriesIntensity::Linear)
        return percent;
    return std::copysign(std::sqrt(std::abs(percent)), percent);
}

// Takes a profile's column into `extent` as a walk over every value, scaled by `factor` and
// shifted by `offset`, would: from the column's own extent where that gives the same. Scaling by
// a positive factor and shifting keep the order of values, so the column's lowest and highest
// finite values give the lowest and highest scaled ones, unless scaling takes one of them out of
// the finite range, or one is a zero, whose sign the walk takes from the first zero it meets.
void takeColumn(FiniteExtent& extent, const std::vector<double>& column, const FiniteExtent& own, double factor = 1,
                double offset = 0)
{
    if (own.low > own.high)
        return;  // nothing finite in it
    const double low = own.low * factor + offset;
    const double high = own.high * factor + offset;
    if (std::isfinite(low) && std::isfinite(high) && low != 0 && high != 0) {
        extent.include(low);
        extent.include(high);
        return;
    }
    for (double v : column)
        extent.include(v * factor + offset);
}

// A profile over the x axis' quantity: its angles as Q or d, ascending as the drawing reads
// them (d reversed), without the points that have no value in the quantity; their count goes to
// `undrawable`.
std::shared_ptr<const SeriesProfile> profileInQuantity(const SeriesProfile& profile, const XAxisQuantity& axis,
                                                       std::size_t& undrawable)
{
    auto out = std::make_shared<SeriesProfile>();
    out->reference = profile.reference;
    const bool withCalculated = profile.calculated.size() == profile.angle.size();
    for (std::size_t i = 0; i < profile.angle.size() && i < profile.value.size(); ++i) {
        const double x = axis.fromAngle(profile.angle[i]);
        if (!std::isfinite(x)) {
            undrawable += std::isfinite(profile.angle[i]) ? 1 : 0;
            continue;
        }
        out->angle.push_back(x);
        out->value.push_back(profile.value[i]);
        if (withCalculated)
            out->calculated.push_back(profile.calculated[i]);
    }
    if (axis.descending())
        for (std::vector<double>* column : {&out->angle, &out->value, &out->calculated})
            std::reverse(column->begin(), column->end());
    out->angleExtent = finiteExtent(out->angle);
    out->valueExtent = finiteExtent(out->value);
    out->calculatedExtent = finiteExtent(out->calculated);
    return out;
}

}  // namespace

void useSeriesAxes(GraphSettings& settings)
{
    const std::pair<LiveSetting GraphSettings::*, double> sides[] = {
        {&GraphSettings::size_x_space, kSeriesAxes.left},
        {&GraphSettings::size_y_space, kSeriesAxes.bottom},
        {&GraphSettings::size_x_length, kSeriesAxes.width},
        {&GraphSettings::size_y_length, kSeriesAxes.height},
    };
    const GraphSettings defaults;
    for (const auto& [member, value] : sides)
        if ((settings.*member).text() == (defaults.*member).text())
            (settings.*member).setText(defaultText(describe(member), value));
}

double SeriesFigureModel::level(const SeriesEntry& entry, double value) const
{
    const double v = transformed(series, value * entry.factor);
    if (!std::isfinite(v))
        return kNaN;
    return (v - levels.lower) / (levels.upper - levels.lower);
}

std::vector<double> roundTicks(double low, double high, int most)
{
    if (low > high)
        std::swap(low, high);
    const double range = high - low;
    if (!std::isfinite(range) || range <= 0 || most < 2)
        return {low};
    const double magnitude = std::pow(10.0, std::floor(std::log10(range / (most - 1))));
    double step = 10 * magnitude;
    for (double multiple : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (range / (multiple * magnitude) <= most - 1) {
            step = multiple * magnitude;
            break;
        }
    std::vector<double> ticks;
    // A hair of slack keeps an end that is itself round, such as 100.
    const double slack = step * 1e-9;
    for (double k = std::ceil((low - slack) / step); k * step <= high + slack && int(ticks.size()) < most; ++k)
        ticks.push_back(k == 0 ? 0.0 : k * step);
    return ticks;
}

double SeriesFigureModel::height(const SeriesEntry& entry, double value) const
{
    return scale.height(value * entry.factor) + entry.offset;
}

std::string colorBarTitle(const SeriesSettings& series)
{
    const char* shown = "Intensity";
    if (series.value == SeriesValue::Calculated)
        shown = "Calculated intensity";
    else if (series.value == SeriesValue::Difference)
        shown = "Difference";
    const char* of = series.scale == SeriesScale::Global ? "the series' highest" : "each pattern's highest";
    return std::string(shown) + " / % of " + of;
}

Result<SeriesFigureModel> buildSeriesFigure(std::vector<SeriesMember> members, const FigureSettings& settings,
                                            const SeriesSettings& series, const PlotRanges& ranges)
{
    if (members.empty())
        return Error::plain(Error::Kind::Input, "The series holds no pattern that could be drawn.");
    auto colorMap = ColorMap::named(series.colorMap);
    if (!colorMap)
        return colorMap.error();

    SeriesFigureModel model;
    model.settings = settings;
    model.series = series;
    model.colorMap = *colorMap;
    model.y_title = series.title;

    const XAxisQuantity& axis = settings.x_axis;
    model.x_title = xAxisTitle(model.x_title, axis.quantity);
    std::size_t undrawable = 0;
    if (axis.converts())
        for (SeriesMember& m : members)
            m.profile = profileInQuantity(*m.profile, axis, undrawable);
    if (auto note = undrawableAnglesNote(undrawable, 0, axis.quantity))
        model.notes.push_back(std::move(*note));

    double seriesReference = 0;
    FiniteExtent angles;
    for (const SeriesMember& m : members) {
        seriesReference = std::max(seriesReference, m.profile->reference);
        takeColumn(angles, m.profile->angle, m.profile->angleExtent);
    }
    const double low = ranges.minAngle.value_or(angles.any() ? angles.low : 0);
    const double high = ranges.maxAngle.value_or(angles.any() ? angles.high : 0);
    model.x_range = widenIfEmpty(axis.descending() ? AxisRange{high, low} : AxisRange{low, high});

    std::vector<double> positions;
    positions.reserve(members.size());
    for (const SeriesMember& m : members) {
        positions.push_back(m.pattern.position);
        model.by_name = model.by_name || m.pattern.label.value != m.pattern.position;
    }
    auto bands = seriesBands(positions);
    if (!bands)
        return bands.error();

    const std::size_t n = members.size();
    model.entries.reserve(n);
    FiniteExtent drawn;
    for (std::size_t i = 0; i < n; ++i) {
        SeriesEntry entry;
        entry.member = std::move(members[i]);
        entry.band = (*bands)[i];
        const double reference = series.scale == SeriesScale::Global ? seriesReference
                                                                     : entry.member.profile->reference;
        entry.factor = 100.0 / reference;
        entry.offset = series.kind == SeriesKind::Waterfall ? series.step * double(i) : 0;
        entry.color = model.colorMap->at(n > 1 ? double(i) / double(n - 1) : 0.5);
        model.entries.push_back(std::move(entry));
    }
    if (series.kind == SeriesKind::Waterfall && settings.y_scale != YScale::Linear) {
        // The curves on the square-root or log scale, a log one down to the decade of the
        // weakest value above zero of any of them.
        double smallest = std::numeric_limits<double>::infinity();
        for (const SeriesEntry& entry : model.entries)
            for (const std::vector<double>* column : {&entry.member.profile->value, &entry.member.profile->calculated})
                for (double v : *column)
                    if (v * entry.factor > 0)
                        smallest = std::min(smallest, v * entry.factor);
        model.scale = fittedScale(settings.y_scale, smallest);
    }
    for (const SeriesEntry& entry : model.entries) {
        const SeriesProfile& profile = *entry.member.profile;
        if (model.scale.scale != YScale::Linear) {
            // A walk over the heights: the scale keeps the order of values, not their extents' sums.
            for (double v : profile.value)
                drawn.include(model.height(entry, v));
            if (series.kind == SeriesKind::Waterfall)
                for (double v : profile.calculated)
                    drawn.include(model.height(entry, v));
            continue;
        }
        takeColumn(drawn, profile.value, profile.valueExtent, entry.factor, entry.offset);
        if (series.kind == SeriesKind::Waterfall)
            takeColumn(drawn, profile.calculated, profile.calculatedExtent, entry.factor, entry.offset);
    }

    if (series.kind == SeriesKind::Map) {
        model.y_range = {model.entries.front().band.low, model.entries.back().band.high};
        // Observed and calculated intensity from nothing to the scale's 100 %; the difference
        // either way of zero, as far as it reaches.
        if (series.value == SeriesValue::Difference) {
            const double reach = drawn.any() ? std::max({std::abs(drawn.low), std::abs(drawn.high), 1e-12}) : 1;
            model.levels = {transformed(series, -reach), transformed(series, reach)};
        } else {
            model.levels = {0, transformed(series, 100)};
        }
    } else {
        const double low = drawn.any() ? drawn.low - kWaterfallMargin : 0;
        const double high = drawn.any() ? drawn.high + kWaterfallMargin : 100;
        model.y_range = widenIfEmpty({ranges.minIntensity.value_or(low), ranges.maxIntensity.value_or(high)});
        // The labels stand at the curves' right ends; the axis is the intensity's.
        model.y_title = kWaterfallIntensityTitle;
        if (n > kReadableWaterfallCurves)
            model.notes.push_back(
                std::to_string(n) +
                " curves are too many to read as a waterfall; drawn as asked, they read better as a map");
    }
    return model;
}

}  // namespace velquin
