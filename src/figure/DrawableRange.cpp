#include "figure/DrawableRange.h"

#include <cmath>
#include <sstream>

namespace velquin {

namespace {

// A bound as a user would type it: "1e+200".
std::string shown(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

RangeFault rangeFault(AxisRange range)
{
    const double span = std::abs(range.upper - range.lower);
    if (!std::isfinite(span) || span > 2 * kLargestRangeEnd)
        return RangeFault::TooWide;
    if (span < kNarrowestRange)
        return RangeFault::TooNarrow;
    return RangeFault::None;
}

std::string narrowerThanDrawable()
{
    return "narrower than " + shown(kNarrowestRange) + ", too narrow to draw";
}

Result<void> checkDataRange(const std::string& fileName, DataAxis axis, AxisRange range)
{
    const RangeFault fault = rangeFault(range);
    if (fault == RangeFault::None)
        return {};
    const std::string whose = fileName.empty() ? "The pattern's " : fileName + ": its ";
    const char* values = axis == DataAxis::Angle ? "angles give an angle" : "intensities give an intensity";
    return Error::plain(Error::Kind::Input,
                        whose + values + " range from " + shown(range.lower) + " to " + shown(range.upper) + ", " +
                            (fault == RangeFault::TooWide ? "too wide to draw" : narrowerThanDrawable()));
}

}  // namespace velquin
