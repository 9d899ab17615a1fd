#include "pattern/DrawableCheck.h"

#include <algorithm>
#include <cmath>

namespace velquin {

Result<void> checkDrawable(const PatternData& pattern)
{
    if (!pattern.isLoaded())
        return Error::plain(Error::Kind::Input, "No pattern is loaded.");
    const bool scalable = std::any_of(pattern.intensity.begin(), pattern.intensity.end(),
                                      [](double v) { return std::isfinite(v) && v > 0; });
    if (!scalable)
        return Error::plain(Error::Kind::Input, "The pattern has no finite positive observed intensity to scale to.");
    return {};
}

}  // namespace velquin
