// SPDX-License-Identifier: GPL-3.0-or-later

#include "series/SeriesProfile.h"

#include "base/HugePages.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velquin {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::span<const double> column(const PointBlock& block, SeriesValue value)
{
    switch (value) {
    case SeriesValue::Observed: return block.intensity;
    case SeriesValue::Calculated: return block.intensityRef;
    case SeriesValue::Difference: return block.residual;
    }
    return block.intensity;
}

}  // namespace

SeriesProfile profileOf(const PatternData& pattern, SeriesValue value, bool withCalculated, std::size_t maxPoints)
{
    const std::size_t n = std::min(
        {pattern.angle.size(), pattern.intensity.size(), pattern.intensity_ref.size(), pattern.residual.size()});
    ProfileCutter cutter(value, withCalculated, maxPoints);
    cutter.begin(n);
    cutter.take({std::span(pattern.angle).first(n), std::span(pattern.intensity).first(n),
                 std::span(pattern.intensity_ref).first(n), std::span(pattern.residual).first(n)});
    return cutter.finish();
}

ProfileCutter::ProfileCutter(SeriesValue value, bool withCalculated, std::size_t maxPoints)
    : value_(value), withCalculated_(withCalculated), maxPoints_(maxPoints)
{
}

void ProfileCutter::begin(std::size_t points)
{
    // A longer pattern keeps the lowest and the highest of each of maxPoints / 2 equal runs.
    runs_ = std::max<std::size_t>(maxPoints_ / 2, 1);
    announced_ = points;
    keepsAll_ = points <= maxPoints_;
    step_ = points / runs_;
    stepRemainder_ = points % runs_;
    // The first point starts the first run, which moves the end to n / runs.
    runEnd_ = 0;
    remainder_ = 0;
    makeRoom(keepsAll_ ? points : 2 * runs_);
}

void ProfileCutter::makeRoom(std::size_t points)
{
    // Sized once and written through kept_; cut back to what was kept at the end.
    const std::size_t size = kept_ + points + 2;
    if (size <= profile_.angle.size())
        return;
    for (std::vector<double>* column : {&profile_.angle, &profile_.value, &profile_.calculated}) {
        if (column == &profile_.calculated && !withCalculated_)
            continue;
        column->reserve(size);
        populatePages(column->data() + column->size(), (size - column->size()) * sizeof(double));
        column->resize(size);
    }
}

void ProfileCutter::keepAll(const PointBlock& block, const double* chosen)
{
    const std::size_t n = block.angle.size();
    std::copy_n(block.angle.data(), n, profile_.angle.data() + kept_);
    std::copy_n(chosen, n, profile_.value.data() + kept_);
    if (withCalculated_)
        std::copy_n(block.intensityRef.data(), n, profile_.calculated.data() + kept_);
    kept_ += n;
}

// Each point may start a run, which then keeps the run before: its candidates are written ahead
// at every point and counted only where a run starts. Nothing waits on a branch that cannot be
// foreseen: runs are a few points long, and which point of a run is lowest is anyone's guess.
void ProfileCutter::keepRunExtremes(const PointBlock& block, const double* chosen)
{
    const std::size_t n = block.angle.size();
    const double* angle = block.angle.data();
    const double* calculated = block.intensityRef.data();
    double* keptAngle = profile_.angle.data();
    double* keptValue = profile_.value.data();
    double* keptCalculated = withCalculated_ ? profile_.calculated.data() : nullptr;
    Candidate low = low_, high = high_;
    std::size_t kept = kept_, taken = taken_, runEnd = runEnd_, remainder = remainder_;
    bool open = runOpen_;
    for (std::size_t i = 0; i < n; ++i, ++taken) {
        const bool starts = taken == runEnd;
        const bool lowFirst = low.index <= high.index;
        const Candidate& first = lowFirst ? low : high;
        const Candidate& second = lowFirst ? high : low;
        keptAngle[kept] = first.angle;
        keptValue[kept] = first.value;
        keptAngle[kept + 1] = second.angle;
        keptValue[kept + 1] = second.value;
        if (keptCalculated) {
            keptCalculated[kept] = first.calculated;
            keptCalculated[kept + 1] = second.calculated;
        }
        kept += (starts && open) ? (low.index == high.index ? 1 : 2) : 0;
        open = true;
        const std::size_t sum = remainder + (starts ? stepRemainder_ : 0);
        const bool carries = sum >= runs_;
        remainder = carries ? sum - runs_ : sum;
        runEnd += (starts ? step_ : 0) + (carries ? 1 : 0);

        // A run starts from NaN, so that its first point is taken as both. A gap (NaN) is kept
        // only when the whole run is one.
        const double lowest = starts ? kNaN : low.value;
        const double highest = starts ? kNaN : high.value;
        const double v = chosen[i];
        const bool lower = std::isnan(lowest) || v < lowest;
        const bool higher = std::isnan(highest) || v > highest;
        low.index = lower ? taken : low.index;
        low.angle = lower ? angle[i] : low.angle;
        low.value = lower ? v : lowest;
        low.calculated = lower ? calculated[i] : low.calculated;
        high.index = higher ? taken : high.index;
        high.angle = higher ? angle[i] : high.angle;
        high.value = higher ? v : highest;
        high.calculated = higher ? calculated[i] : high.calculated;
    }
    low_ = low;
    high_ = high;
    kept_ = kept;
    taken_ = taken;
    runEnd_ = runEnd;
    remainder_ = remainder;
    runOpen_ = open;
}

void ProfileCutter::closeRun()
{
    if (!runOpen_)
        return;
    const bool lowFirst = low_.index <= high_.index;
    const Candidate& first = lowFirst ? low_ : high_;
    const Candidate& second = lowFirst ? high_ : low_;
    for (const Candidate* c : {&first, &second}) {
        profile_.angle[kept_] = c->angle;
        profile_.value[kept_] = c->value;
        if (withCalculated_)
            profile_.calculated[kept_] = c->calculated;
        ++kept_;
        if (low_.index == high_.index)
            break;
    }
    runOpen_ = false;
}

void ProfileCutter::take(const PointBlock& block)
{
    const std::size_t n = block.angle.size();
    const double* chosen = column(block, value_).data();
    angles_ = merged(angles_, finiteExtent(block.angle));
    highestObserved_ = std::max(highestObserved_, finiteExtent(block.intensity).high);
    if (keepsAll_) {
        if (taken_ + n > announced_)
            makeRoom(n);
        keepAll(block, chosen);
        taken_ += n;
        return;
    }
    // Points beyond those announced start runs the room was not made for: each could be one.
    if (taken_ + n > announced_)
        makeRoom(2 * n);
    keepRunExtremes(block, chosen);
}

SeriesProfile ProfileCutter::finish()
{
    closeRun();
    profile_.angle.resize(kept_);
    profile_.value.resize(kept_);
    if (withCalculated_)
        profile_.calculated.resize(kept_);
    profile_.reference = highestObserved_ > 0 ? highestObserved_ : 1;
    return std::move(profile_);
}

}  // namespace velquin
