// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/IntensityScale.h"

#include "figure/GraphSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velquin {

namespace {

// Converts percents of the highest observed intensity to axis heights and back, and works out
// where ticks stand on the y axis. A scale is first fitted to the data, which fixes the lowest
// decade that both conversions and the log ticks then rely on. Intensity ticks pass through the
// same height conversion as the curves' values, while difference ticks are spaced linearly about
// their own zero line.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTopPercent = 100.0;
constexpr int kTopDecade = 2;  // 100 %
// Square roots are scaled so that 100 % stands at 100: ten times the root.
constexpr double kRootScale = 10.0;
// The square-root ticks: the squares of these, then of every further multiple of ten.
constexpr std::array<double, 3> kFirstRootTicks{0, 5, 10};
// Ticks stand on a log axis beyond the shown decades no further than this.
constexpr int kHighestLogDecade = 12;

}  // namespace

double IntensityScale::height(double percent) const
{
    switch (scale) {
    case YScale::Linear: return percent;
    case YScale::Sqrt: return std::copysign(kRootScale * std::sqrt(std::abs(percent)), percent);
    case YScale::Log:
        // Written as a negation so that NaN is turned away too, before the logarithm.
        if (!(percent > 0))
            return kNaN;
        // With a lowest decade of -1, 10 % stands at 100 * (1 + 1) / (2 + 1), about 66.7.
        return kTopPercent * (std::log10(percent) - lowestDecade) / (kTopDecade - lowestDecade);
    }
    return kNaN;
}

double IntensityScale::percentAt(double height) const
{
    switch (scale) {
    case YScale::Linear: return height;
    // Squaring loses the sign, so it is put back: -50 gives -25 %.
    case YScale::Sqrt: return std::copysign(std::pow(height / kRootScale, 2), height);
    case YScale::Log: return std::pow(10.0, lowestDecade + height / kTopPercent * (kTopDecade - lowestDecade));
    }
    return kNaN;
}

IntensityScale fittedScale(YScale scale, double smallestPositivePercent)
{
    IntensityScale fitted{scale, 0};
    // 0.03 % has a logarithm of about -1.5 and gives decade -2. The upper clamp keeps the decade
    // below kTopDecade, so the conversions never divide by zero.
    if (scale == YScale::Log && smallestPositivePercent > 0 && std::isfinite(smallestPositivePercent))
        fitted.lowestDecade =
            std::clamp(int(std::floor(std::log10(smallestPositivePercent))), kLowestLogDecade, kTopDecade - 1);
    return fitted;
}

std::string tickPercentText(double percent)
{
    return plainDecimal(percent);
}

std::vector<ScaleTick> intensityTicks(const IntensityScale& scale, double low, double high)
{
    std::vector<ScaleTick> ticks;
    const auto add = [&](double percent, bool labelled) {
        const double h = scale.height(percent);
        // A NaN height fails both comparisons and adds no tick.
        if (h >= low && h <= high)
            ticks.push_back({h, labelled ? tickPercentText(percent) : std::string()});
    };
    switch (scale.scale) {
    case YScale::Linear: break;
    case YScale::Sqrt: {
        for (double root : kFirstRootTicks)
            add(root * root, true);
        for (double root = 20; scale.height(root * root) <= high; root += 10)
            add(root * root, true);
        break;
    }
    case YScale::Log:
        for (int decade = scale.lowestDecade; decade <= kHighestLogDecade; ++decade) {
            const double base = std::pow(10.0, decade);
            // Only the decade itself ends the loop; minor ticks above the range are dropped by
            // add.
            if (scale.height(base) > high)
                break;
            add(base, true);
            for (int multiple = 2; multiple <= 9; ++multiple)
                add(multiple * base, false);
        }
        break;
    }
    return ticks;
}

std::vector<ScaleTick> differenceTicks(double zero, double lowest, double highest, double top, double minStep)
{
    // The floor keeps the logarithm finite when minStep is zero or negative.
    const double least = std::max(minStep, 1e-9);
    const double magnitude = std::pow(10.0, std::floor(std::log10(least)));
    // Kept when even 5 times the magnitude is too small: a least step of 7 gives 10, one of 3
    // gives 5.
    double step = 10 * magnitude;
    for (double multiple : {1.0, 2.0, 5.0})
        if (multiple * magnitude >= least) {
            step = multiple * magnitude;
            break;
        }
    std::vector<ScaleTick> ticks;
    const long first = std::lround(std::ceil((lowest - zero) / step));
    const long last = std::lround(std::floor((highest - zero) / step));
    // Zero is forced into the range, so the zero line is considered even when the curve lies
    // wholly to one side of it.
    for (long k = std::min(first, 0L); k <= std::max(last, 0L); ++k) {
        const double h = zero + double(k) * step;
        if (h < top)
            ticks.push_back({h, tickPercentText(k == 0 ? 0.0 : double(k) * step)});
    }
    return ticks;
}

}  // namespace velquin
