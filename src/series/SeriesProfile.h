#pragma once

#include "pattern/PatternData.h"

#include <cstddef>
#include <vector>

namespace velquin {

// What a series figure shows of each pattern.
enum class SeriesValue { Observed, Calculated, Difference };

// One pattern of a series as its figure needs it: the chosen curve over angle, cut down as the
// pattern is read, so that a series of thousands of long patterns fits in memory.
struct SeriesProfile {
    std::vector<double> angle;
    std::vector<double> value;       // the chosen curve
    std::vector<double> calculated;  // the calculated curve at the same angles, when asked for
    double reference = 1;            // the highest finite observed intensity: 100 % of this pattern
};

// Enough points to show a pattern at full detail on any figure Velquin draws.
inline constexpr std::size_t kSeriesProfilePoints = 8192;

// The pattern's curve, kept whole up to `maxPoints` points; a longer one keeps the lowest and the
// highest of each of maxPoints / 2 equal runs of points, in their order, so that no peak or dip
// is lost at the resolution the kept points can show. The pattern must be drawable (a finite
// observed intensity above zero).
SeriesProfile profileOf(const PatternData& pattern, SeriesValue value, bool withCalculated,
                        std::size_t maxPoints = kSeriesProfilePoints);

}  // namespace velquin
