// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"

#include <span>
#include <vector>

namespace velquin {

// The stretch of the series axis a pattern fills, in label units (kelvin, minutes, run numbers).
struct SeriesBand {
    double low = 0;
    double high = 0;

    bool operator==(const SeriesBand&) const = default;
};

// The band of each pattern, for its label value among ascending values: from the midpoint to the
// value below to the midpoint to the value above, so that unevenly spaced temperatures sit at
// their true values. The first and last bands reach out by half the spacing to their one
// neighbour; a series of one value fills value ± 0.5.
//
// Patterns of the same value share that value's band in equal parts, in their order, so that no
// band is empty: the values 10, 20, 20, 30 give [5, 15], [15, 20], [20, 25], [25, 35].
//
// Values that are not finite or not ascending are refused.
Result<std::vector<SeriesBand>> seriesBands(std::span<const double> ascendingValues);

}  // namespace velquin
