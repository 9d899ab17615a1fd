// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>

namespace velquin {

// The lowest and highest finite values taken in; low > high while there is none.
struct FiniteExtent {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();

    bool any() const { return low <= high; }
    // A value that is not finite is left out.
    void include(double v)
    {
        if (std::isfinite(v)) {
            low = v < low ? v : low;
            high = v > high ? v : high;
        }
    }
    void include(const FiniteExtent& other)
    {
        low = other.low < low ? other.low : low;
        high = other.high > high ? other.high : high;
    }
};

// Kept in four lanes, so that each comparison need not wait for the one before: a series reads
// this of every pattern, and one chain of comparisons took longer than reading the numbers.
inline FiniteExtent finiteExtent(std::span<const double> values)
{
    constexpr std::size_t kLanes = 4;
    std::array<FiniteExtent, kLanes> lanes{};
    const auto take = [](FiniteExtent& lane, double v) {
        const bool finite = std::isfinite(v);
        lane.low = finite && v < lane.low ? v : lane.low;
        lane.high = finite && v > lane.high ? v : lane.high;
    };
    std::size_t i = 0;
    for (; i + kLanes <= values.size(); i += kLanes)
        for (std::size_t k = 0; k < kLanes; ++k)
            take(lanes[k], values[i + k]);
    for (; i < values.size(); ++i)
        take(lanes[0], values[i]);
    FiniteExtent extent;
    for (const FiniteExtent& lane : lanes) {
        extent.low = lane.low < extent.low ? lane.low : extent.low;
        extent.high = lane.high > extent.high ? lane.high : extent.high;
    }
    return extent;
}

// The extent of both.
inline FiniteExtent merged(FiniteExtent a, const FiniteExtent& b)
{
    a.include(b);
    return a;
}

}  // namespace velquin
