// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern/DrawableCheck.h"

#include <algorithm>
#include <cmath>

namespace velquin {

// Refuses a pattern without points, then one without a finite intensity above zero; the first
// overload scans the data and leaves both refusals to the second.
Result<void> checkDrawable(const PatternData& pattern)
{
    const bool scalable = std::any_of(pattern.intensity.begin(), pattern.intensity.end(),
                                      [](double v) { return std::isfinite(v) && v > 0; });
    // The other overload only compares this with zero, so the true maximum is not needed.
    return checkDrawable(pattern.pointCount(), scalable ? 1.0 : 0.0);
}

Result<void> checkDrawable(std::size_t points, double highestFiniteObserved)
{
    if (points == 0)
        return Error::plain(Error::Kind::Input, "No pattern is loaded.");
    // Negated rather than `<= 0`, so that NaN is refused too, like -inf.
    if (!(highestFiniteObserved > 0))
        return Error::plain(Error::Kind::Input, "The pattern has no finite positive observed intensity to scale to.");
    return {};
}

}  // namespace velquin
