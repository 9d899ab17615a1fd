// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/DrawableRange.h"

#include <cmath>
#include <sstream>

namespace velquin {

// Judges whether an axis range can be drawn and words the refusal: checkDataRange takes its
// verdict from rangeFault and puts the range's ends, printed by shownBound, into the error.
std::string shownBound(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

RangeFault rangeFault(AxisRange range)
{
    // Absolute, so that a range running downwards is judged by its width too.
    const double span = std::abs(range.upper - range.lower);
    // A NaN end or an overflowing difference, as from -1e308 to 1e308, leaves no finite span and
    // counts as too wide. The limit is doubled because ends at -1e200 and 1e200 lie 2e200 apart.
    if (!std::isfinite(span) || span > 2 * kLargestRangeEnd)
        return RangeFault::TooWide;
    if (span < kNarrowestRange)
        return RangeFault::TooNarrow;
    return RangeFault::None;
}

std::string narrowerThanDrawable()
{
    return "narrower than " + shownBound(kNarrowestRange) + ", too narrow to draw";
}

Result<void> checkDataRange(const std::string& fileName, DataAxis axis, AxisRange range)
{
    const RangeFault fault = rangeFault(range);
    if (fault == RangeFault::None)
        return {};
    const std::string whose = fileName.empty() ? "The pattern's " : fileName + ": its ";
    const char* values = axis == DataAxis::Angle ? "angles give an angle" : "intensities give an intensity";
    return Error::plain(Error::Kind::Input,
                        whose + values + " range from " + shownBound(range.lower) + " to " + shownBound(range.upper) +
                            ", " + (fault == RangeFault::TooWide ? "too wide to draw" : narrowerThanDrawable()));
}

}  // namespace velquin
