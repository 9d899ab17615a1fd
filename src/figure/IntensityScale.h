// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace velquin {

// How the observed and calculated intensities stand on the y axis: in proportion, by their square
// root, or by their logarithm, so that weak peaks show beside a strong one. The difference curve
// stays linear on its strip below.
enum class YScale { Linear, Sqrt, Log };
// The words of each scale, in the order of the enum.
inline constexpr std::array<std::string_view, 3> kYScaleWords{"linear", "sqrt", "log"};

// The lowest decade a log scale reaches down to, in percent of the highest observed intensity:
// weaker values are drawn at its bottom's height or below, as the range allows.
inline constexpr int kLowestLogDecade = -6;

// The heights on the axis of percents of the highest observed intensity: 100 % stands at 100
// whatever the scale, 0 (log: the lowest decade) at 0, so that the rows of marks and the
// difference strip below keep their places.
struct IntensityScale {
    YScale scale = YScale::Linear;
    int lowestDecade = 0;  // log: the decade drawn at height 0, below 2 (100 %)

    // The height of a percent; NaN for a value of zero or below on a log scale. Square roots keep
    // the sign: -25 % stands at -50.
    double height(double percent) const;
    // The percent at a height.
    double percentAt(double height) const;
    bool operator==(const IntensityScale&) const = default;
};

// A log scale reaching down to the decade of the smallest value above zero (none: 1 %), within
// kLowestLogDecade; the other scales as they are.
IntensityScale fittedScale(YScale scale, double smallestPositivePercent);

// One tick of the y axis: where it stands, its label ("25", "0.1"; empty for a minor tick).
struct ScaleTick {
    double height = 0;
    std::string label;
    bool operator==(const ScaleTick&) const = default;
};

// The ticks of the intensity strip from height `low` to `high`: square-root scales at the percents
// 0, 25, 100, 400, 900 … (the squares of 0, 5, 10, 20, 30 …), log scales at each decade with minor
// ticks at 2 to 9 times it. None for the linear scale, whose axis ticks as it always has.
std::vector<ScaleTick> intensityTicks(const IntensityScale& scale, double low, double high);

// The ticks of the difference strip: its zero line at `zero` and steps of percent either way over
// the curve's reach from `lowest` to `highest` (heights), labelled in percent about the zero line;
// a step is the smallest round number (1, 2 or 5 times a power of ten) of at least `minStep`, so
// that labels do not touch, and those at or above `top` are left out (they would stand in the
// intensity strip).
std::vector<ScaleTick> differenceTicks(double zero, double lowest, double highest, double top, double minStep);

// "0.01", "25", "1e-06": a tick's percent as its label reads.
std::string tickPercentText(double percent);

}  // namespace velquin
