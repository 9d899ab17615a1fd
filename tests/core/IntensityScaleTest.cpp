// SPDX-License-Identifier: GPL-3.0-or-later

#include "ColumnsPattern.h"
#include "figure/IntensityScale.h"
#include "session/InputChecks.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace velquin;
using velquin::test::makePattern;

namespace {

// Checks how intensities, as percentages of the strongest one, become heights on a linear, square
// root or logarithmic axis. The first tests call the scale functions directly: the mapping and its
// inverse, the choice of lowest decade, and the ticks. The last sends a small pattern through
// checkedPatternFigure by way of build, which sets nothing but the scale and leaves the other
// inputs at their defaults. If the figure is refused, build records a failure and returns a
// default model, so the test runs on without touching a missing value.
FigureModel build(const PatternData& p, const char* scale)
{
    GraphSettings s;
    s.y_scale.setText(scale);
    auto model = checkedPatternFigure(p, s, PlotColors{}, MainFields{});
    if (!model) {
        ADD_FAILURE() << model.error().message();
        return {};
    }
    return std::move(model).value();
}

// Unlabelled ticks stay in as empty strings, so the result has one entry for each tick; the log
// test has to filter them out.
std::vector<std::string> labels(const std::vector<ScaleTick>& ticks)
{
    std::vector<std::string> out;
    for (const ScaleTick& tick : ticks)
        out.push_back(tick.label);
    return out;
}

}  // namespace

TEST(IntensityScale, HeightsOfEachScaleKeepTheTopAtAHundred)
{
    struct Case {
        IntensityScale scale;
        double percent;
        double height;
    };
    // Square root heights are ten times the root of the percentage, with its sign: -4 gives -20.
    // Log heights are the share of the decades between the lowest and 100 %: with the lowest at
    // -1, 10 % is two decades up out of three, so 66.7.
    const Case cases[] = {
        {{YScale::Linear, 0}, 37.5, 37.5}, {{YScale::Linear, 0}, -20, -20},        {{YScale::Sqrt, 0}, 100, 100},
        {{YScale::Sqrt, 0}, 25, 50},                                      // a quarter of the top stands half-way up
        {{YScale::Sqrt, 0}, 1, 10},        {{YScale::Sqrt, 0}, -4, -20},  // negative intensities keep their sign
        {{YScale::Sqrt, 0}, 0, 0},         {{YScale::Log, -2}, 100, 100},          {{YScale::Log, -2}, 1, 50},
        {{YScale::Log, -2}, 0.01, 0},      {{YScale::Log, -1}, 10, 100.0 * 2 / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.scale.scale)) + " " + std::to_string(c.percent));
        EXPECT_NEAR(c.scale.height(c.percent), c.height, 1e-12);
        // Each row is also run backwards, so the mapping and its inverse cannot drift apart.
        EXPECT_NEAR(c.scale.percentAt(c.height), c.percent, 1e-12);
    }
    // These have no logarithm and must give NaN, not minus infinity or a height at the bottom that
    // would look like a real point.
    for (double percent : {0.0, -1.0, std::nan("")})
        EXPECT_TRUE(std::isnan((IntensityScale{YScale::Log, -2}.height(percent))));
}

TEST(IntensityScale, ALogScaleReachesDownToTheDecadeOfItsSmallestValue)
{
    // The exponent is rounded down: log10 of 0.035 is about -1.46, which gives -2. An exact power
    // such as 0.01 stays in its own decade.
    EXPECT_EQ(fittedScale(YScale::Log, 0.035).lowestDecade, -2);
    EXPECT_EQ(fittedScale(YScale::Log, 0.01).lowestDecade, -2);
    EXPECT_EQ(fittedScale(YScale::Log, 7).lowestDecade, 0);
    // Rounding down alone would give 2, the decade of the top itself, leaving an axis of no height
    // to divide by.
    EXPECT_EQ(fittedScale(YScale::Log, 100).lowestDecade, 1);  // below the top, always
    EXPECT_EQ(fittedScale(YScale::Log, 1e-30).lowestDecade, kLowestLogDecade);
    // Infinity has no decade, so the scale falls back to 0 and runs from 1 to 100 %.
    EXPECT_EQ(fittedScale(YScale::Log, std::numeric_limits<double>::infinity()).lowestDecade, 0);
    EXPECT_EQ(fittedScale(YScale::Sqrt, 0.035), (IntensityScale{YScale::Sqrt, 0}));
}

TEST(IntensityScale, TicksStandAtRoundPercents)
{
    // Square root: 0, 25, 100, then 400, 900 as the range reaches them.
    const auto root = intensityTicks({YScale::Sqrt, 0}, 0, 120);
    // The limits are heights, not percentages: 400 % stands at height 200, beyond 120. With the
    // limit at 310 below, 900 % fits at 300 and 1600 % at 400 does not.
    EXPECT_EQ(labels(root), (std::vector<std::string>{"0", "25", "100"}));
    EXPECT_EQ(root[1].height, 50);
    EXPECT_EQ(labels(intensityTicks({YScale::Sqrt, 0}, 0, 310)),
              (std::vector<std::string>{"0", "25", "100", "400", "900"}));
    // Log: a labelled tick at each decade, unlabelled ones at 2 to 9 times it.
    const auto log = intensityTicks({YScale::Log, -1}, 0, 120);
    std::vector<std::string> labelled;
    for (const ScaleTick& tick : log)
        if (!tick.label.empty())
            labelled.push_back(tick.label);
    EXPECT_EQ(labelled, (std::vector<std::string>{"0.1", "1", "10", "100"}));
    // With three decades up to 100 %, 300 % stands at about 115.9 and 400 % at about 120.07, so
    // just two minor ticks fit above the top.
    EXPECT_EQ(log.size(), 4u + 8u * 3u + 2u) << "the minor ticks of three decades, and 200 and 300 % below 120";
    EXPECT_TRUE(std::is_sorted(log.begin(), log.end(), [](auto& a, auto& b) { return a.height < b.height; }));
    EXPECT_TRUE(intensityTicks({YScale::Linear, 0}, 0, 120).empty());
    // The difference: its zero line and round steps either way of it, below the intensity strip.
    EXPECT_EQ(labels(differenceTicks(-40, -52, -31, -12, 8)), (std::vector<std::string>{"-10", "0"}));
    // The zero line is at height -40, so a difference of 5 stands at -35, while 10 would be at
    // -30, above the limit of -31. The last argument sets the closest spacing, raised to a round
    // step: 4 gives 5, 8 gives 10 and 15 gives 20.
    EXPECT_EQ(labels(differenceTicks(-40, -52, -31, -12, 4)), (std::vector<std::string>{"-10", "-5", "0", "5"}));
    EXPECT_EQ(labels(differenceTicks(-40, -45, -20, -10, 15)), (std::vector<std::string>{"0", "20"}));
    // -40 + 20 lands exactly on the upper limit, which still counts as inside.
    EXPECT_EQ(differenceTicks(-40, -45, -20, -10, 15)[1].height, -20);
    // Only the fourth argument differs from the call before: the strip now reaches down to -25,
    // and the tick at -20 would lie within it.
    EXPECT_EQ(labels(differenceTicks(-40, -45, -20, -25, 15)), (std::vector<std::string>{"0"})) << "20 is in the strip";
    EXPECT_EQ(labels(differenceTicks(-40, -42, -37, -10, 13)), (std::vector<std::string>{"0"})) << "too close to label";
}

TEST(IntensityScale, TheFigureDrawsItsCurvesScaledAndCountsWhatLogCannotShow)
{
    // 400 is the top; 100 of it is 25 %, 4 is 1 %, 0 and -8 have no logarithm.
    const PatternData p = makePattern({10, 20, 30, 40, 50}, {400, 100, 4, 0, -8}, {400, 100, 4, 4, 4});
    const FigureModel root = build(p, "sqrt");
    // -8 is -2 % of the top, so its height is -10 times the root of 2, about -14.1.
    EXPECT_EQ(root.observed.y, (std::vector<double>{100, 50, 10, 0, -std::sqrt(2.0) * 10}));
    // The difference stays linear, below the strip, as auto places it.
    EXPECT_DOUBLE_EQ(root.difference.y[4] - root.difference.y[0], -3.0);
    // The lowest observed point is below 0 here, so the difference has to start lower than that
    // point, not merely below 0.
    EXPECT_LT(root.difference_offset + 0, root.observed.y[4]);
    EXPECT_FALSE(root.settings.difference_offset) << "laid out as auto";
    EXPECT_TRUE(root.notes.empty());

    const FigureModel log = build(p, "log");
    // The smallest positive value, 1 %, sets the decade; 0 and -8 take no part in it.
    EXPECT_EQ(log.intensity_scale, (IntensityScale{YScale::Log, 0}));  // down to 1 %
    EXPECT_DOUBLE_EQ(log.observed.y[0], 100);
    // 100 % is two decades above the bottom, so a height is 50 times log10 of the percentage: 25 %
    // stands at about 69.9.
    EXPECT_DOUBLE_EQ(log.observed.y[1], 50 * std::log10(25.0));
    EXPECT_DOUBLE_EQ(log.observed.y[2], 0);
    // Points that cannot be shown stay in the list as NaN, so indexes still match the angles.
    EXPECT_TRUE(std::isnan(log.observed.y[3]));
    EXPECT_TRUE(std::isnan(log.observed.y[4]));
    EXPECT_EQ(log.notes, (std::vector<std::string>{"2 observed points at or below 0 are not drawn on the log scale"}));

    // However high the background stands, the difference keeps below the strip's bottom, 0.
    const FigureModel high = build(makePattern({10, 20, 30}, {400, 100, 100}, {400, 100, 100}), "sqrt");
    EXPECT_EQ(high.observed.y, (std::vector<double>{100, 50, 50}));
    // No point comes lower than 50 here, yet the offset may not rise into the empty space beneath
    // the curve.
    EXPECT_LT(high.difference_offset, 0);

    const FigureModel linear = build(p, "linear");
    EXPECT_EQ(linear.observed.y, (std::vector<double>{100, 25, 1, 0, -2}));
    // The linear scale takes the fixed default offset, even though this pattern has a point below
    // 0.
    EXPECT_EQ(linear.difference_offset, kDefaultDifferenceOffset);
}
