// SPDX-License-Identifier: GPL-3.0-or-later

#include "series/SeriesBands.h"

#include <cmath>
#include <string>

namespace velquin {

namespace {

// The half sum without the sum, which could overflow for values near the largest double.
double midpoint(double a, double b)
{
    return a / 2 + b / 2;
}

constexpr double kLoneValueHalfWidth = 0.5;

}  // namespace

Result<std::vector<SeriesBand>> seriesBands(std::span<const double> ascendingValues)
{
    const std::span<const double> v = ascendingValues;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!std::isfinite(v[i]))
            return Error::plain(Error::Kind::Input,
                                "series value " + std::to_string(i + 1) + " is not a finite number");
        if (i > 0 && v[i] < v[i - 1])
            return Error::plain(Error::Kind::Input,
                                "series value " + std::to_string(i + 1) + " is below the one before it");
    }

    std::vector<SeriesBand> bands;
    bands.reserve(v.size());
    // One run of equal values at a time; `before` and `after` are the values next to the run.
    for (std::size_t first = 0; first < v.size();) {
        std::size_t end = first + 1;
        while (end < v.size() && v[end] == v[first])
            ++end;
        const double value = v[first];
        const bool hasBefore = first > 0;
        const bool hasAfter = end < v.size();
        double low = value - kLoneValueHalfWidth;
        double high = value + kLoneValueHalfWidth;
        if (hasBefore)
            low = midpoint(v[first - 1], value);
        if (hasAfter)
            high = midpoint(value, v[end]);
        if (hasBefore && !hasAfter)
            high = value + (value / 2 - v[first - 1] / 2);
        if (hasAfter && !hasBefore)
            low = value - (v[end] / 2 - value / 2);

        const auto count = static_cast<double>(end - first);
        for (std::size_t i = first; i < end; ++i) {
            const auto share = static_cast<double>(i - first);
            // The last share ends exactly on `high`, without rounding short of it.
            bands.push_back(
                {low + (high - low) * share / count, i + 1 == end ? high : low + (high - low) * (share + 1) / count});
        }
        first = end;
    }
    return bands;
}

}  // namespace velquin
