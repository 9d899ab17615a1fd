#include "series/SeriesProfile.h"

#include "series/FiniteExtent.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velquin {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const std::vector<double>& column(const PatternData& pattern, SeriesValue value)
{
    switch (value) {
    case SeriesValue::Observed: return pattern.intensity;
    case SeriesValue::Calculated: return pattern.intensity_ref;
    case SeriesValue::Difference: return pattern.residual;
    }
    return pattern.intensity;
}

}  // namespace

SeriesProfile profileOf(const PatternData& pattern, SeriesValue value, bool withCalculated, std::size_t maxPoints)
{
    const std::vector<double>& chosen = column(pattern, value);
    const std::size_t n = std::min(pattern.angle.size(), chosen.size());
    SeriesProfile profile;
    const double highest = finiteExtent(pattern.intensity).high;
    profile.reference = highest > 0 ? highest : 1;

    const auto keep = [&](std::size_t i) {
        profile.angle.push_back(pattern.angle[i]);
        profile.value.push_back(chosen[i]);
        if (withCalculated)
            profile.calculated.push_back(i < pattern.intensity_ref.size() ? pattern.intensity_ref[i] : kNaN);
    };
    const std::size_t runs = std::max<std::size_t>(maxPoints / 2, 1);
    if (n <= maxPoints) {
        for (std::size_t i = 0; i < n; ++i)
            keep(i);
        return profile;
    }
    profile.angle.reserve(2 * runs);
    profile.value.reserve(2 * runs);
    for (std::size_t r = 0; r < runs; ++r) {
        const std::size_t begin = n * r / runs, end = n * (r + 1) / runs;
        // Chosen without branches: which point of a short run is lowest cannot be foreseen.
        std::size_t low = begin, high = begin;
        double lowest = chosen[begin], highest = chosen[begin];
        for (std::size_t i = begin + 1; i < end; ++i) {
            const double v = chosen[i];
            // A gap (NaN) is kept only when the whole run is one.
            const bool lower = std::isnan(lowest) || v < lowest;
            const bool higher = std::isnan(highest) || v > highest;
            low = lower ? i : low;
            lowest = lower ? v : lowest;
            high = higher ? i : high;
            highest = higher ? v : highest;
        }
        keep(std::min(low, high));
        if (low != high)
            keep(std::max(low, high));
    }
    return profile;
}

}  // namespace velquin
