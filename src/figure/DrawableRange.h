// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "figure/FigureModel.h"

#include <string>

namespace velquin {

// The axes draw nothing sensible beyond these: ends within ±kLargestRangeEnd, and a range at
// least kNarrowestRange wide. The range fields, a pattern's own ranges and a series' labels all
// keep to them.
inline constexpr double kLargestRangeEnd = 1e200;
inline constexpr double kNarrowestRange = 1e-200;

// A bound as a user would type it: "0.25", "1e+200".
std::string shownBound(double value);

enum class RangeFault { None, TooWide, TooNarrow };

RangeFault rangeFault(AxisRange range);

// "narrower than 1e-200, too narrow to draw"
std::string narrowerThanDrawable();

// A range an automatic end took from the data: the error blames the file's values, not a field
// left empty: "pattern.txt: its angles give an angle range from -1e+300 to 1e+300, too wide to
// draw". An empty fileName speaks of "the pattern".
enum class DataAxis { Angle, Intensity };
Result<void> checkDataRange(const std::string& fileName, DataAxis axis, AxisRange range);

}  // namespace velquin
