// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/FiniteExtent.h"
#include "pattern/PatternData.h"
#include "pattern/PatternReader.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace velquin {

// What a series figure shows of each pattern.
enum class SeriesValue { Observed, Calculated, Difference };

// One pattern of a series as its figure needs it: the chosen curve over angle, cut down as the
// pattern is read, so that a series of thousands of long patterns fits in memory.
struct SeriesProfile {
    std::vector<double> angle;
    std::vector<double> value;       // the chosen curve
    std::vector<double> calculated;  // the calculated curve at the same angles, when asked for
    double reference = 1;            // the highest finite observed intensity: 100 % of this pattern
};

// Enough points to show a pattern at full detail on any figure Velquin draws.
inline constexpr std::size_t kSeriesProfilePoints = 8192;

// The pattern's curve, kept whole up to `maxPoints` points; a longer one keeps the lowest and the
// highest of each of maxPoints / 2 equal runs of points, in their order, so that no peak or dip
// is lost at the resolution the kept points can show. The pattern must be drawable (a finite
// observed intensity above zero).
SeriesProfile profileOf(const PatternData& pattern, SeriesValue value, bool withCalculated,
                        std::size_t maxPoints = kSeriesProfilePoints);

// The same profile cut from the points as the reader hands them on, without the whole pattern
// ever held; it also keeps what a member's checks need of the points it did not keep.
class ProfileCutter : public PointSink {
public:
    ProfileCutter(SeriesValue value, bool withCalculated, std::size_t maxPoints = kSeriesProfilePoints);

    void begin(std::size_t points) override;
    void take(const PointBlock& block) override;

    std::size_t points() const { return taken_; }
    const FiniteExtent& angles() const { return angles_; }
    // -inf where no observed intensity is finite.
    double highestObserved() const { return highestObserved_; }

    // The profile of the points taken; points beyond those announced are kept as further runs.
    SeriesProfile finish();

private:
    // The lowest or the highest point of the current run so far.
    struct Candidate {
        std::size_t index = 0;
        double angle = 0;
        double value = 0;
        double calculated = 0;
    };
    // Room for `points` more kept points, and the two the run loop writes ahead.
    void makeRoom(std::size_t points);
    void keepAll(const PointBlock& block, const double* chosen);
    void keepRunExtremes(const PointBlock& block, const double* chosen);
    void closeRun();

    SeriesValue value_;
    bool withCalculated_;
    std::size_t maxPoints_;
    SeriesProfile profile_;
    std::size_t announced_ = 0;
    std::size_t taken_ = 0;
    std::size_t kept_ = 0;
    FiniteExtent angles_;
    double highestObserved_ = -std::numeric_limits<double>::infinity();
    bool keepsAll_ = true;
    // The current run ends before point runEnd_; the next end is runEnd_ + step_ (+ 1 where the
    // remainders carry), which is n * (r + 1) / runs without a division per run.
    std::size_t runs_ = 1;
    std::size_t runEnd_ = 0;
    std::size_t step_ = 0;
    std::size_t stepRemainder_ = 0;
    std::size_t remainder_ = 0;
    bool runOpen_ = false;
    Candidate low_, high_;
};

}  // namespace velquin
