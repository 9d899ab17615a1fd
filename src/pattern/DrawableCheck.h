// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "pattern/PatternData.h"

#include <cstddef>

namespace velquin {

// A pattern that can be drawn: at least one point, and an observed intensity above zero to scale to.
// It sits with the pattern so that the series reader and the session share it.
Result<void> checkDrawable(const PatternData& pattern);
// The same of a pattern known by its number of points and its highest finite observed intensity
// (-inf where it has none).
Result<void> checkDrawable(std::size_t points, double highestFiniteObserved);

}  // namespace velquin
