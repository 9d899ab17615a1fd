// SPDX-License-Identifier: GPL-3.0-or-later

#include "series/LabelThinning.h"
#include "series/ReadableColor.h"
#include "series/SeriesFigure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace velquin;

namespace {

// A pattern of `points` points from 10 to 80 degrees on a background of 10, with one peak of
// `height` at `peakAt`; the calculated curve is 1 lower everywhere.
PatternData peakPattern(std::size_t points, double peakAt, double height)
{
    PatternData p;
    for (std::size_t i = 0; i < points; ++i) {
        const double angle = 10.0 + 70.0 * double(i) / double(points - 1);
        const double observed = 10 + height * std::exp(-std::pow((angle - peakAt) / 0.5, 2));
        p.angle.push_back(angle);
        p.intensity.push_back(observed);
        p.intensity_ref.push_back(observed - 1);
        p.residual.push_back(1);
    }
    return p;
}

std::vector<SeriesMember> members(const std::vector<std::pair<double, double>>& positionAndHeight,
                                  SeriesValue value = SeriesValue::Observed)
{
    std::vector<SeriesMember> out;
    for (const auto& [position, height] : positionAndHeight)
        out.push_back({SeriesPattern{"p" + std::to_string(int(position)) + ".txt", {}, position},
                       std::make_shared<const SeriesProfile>(profileOf(peakPattern(701, 40, height), value, true))});
    return out;
}

FigureSettings figure()
{
    FigureSettings f;
    f.width_px = 1000;
    f.height_px = 600;
    return f;
}

}  // namespace

TEST(SeriesProfile, ALongPatternKeepsItsPeaksInOrderWithinTheBound)
{
    const PatternData p = peakPattern(100001, 40, 990);
    const SeriesProfile kept = profileOf(p, SeriesValue::Observed, false, 1000);
    EXPECT_LE(kept.value.size(), 1000u);
    EXPECT_GE(kept.value.size(), 500u);
    EXPECT_TRUE(std::is_sorted(kept.angle.begin(), kept.angle.end()));
    const double highest = *std::max_element(p.intensity.begin(), p.intensity.end());
    EXPECT_EQ(*std::max_element(kept.value.begin(), kept.value.end()), highest);
    EXPECT_EQ(*std::min_element(kept.value.begin(), kept.value.end()), 10);
    EXPECT_EQ(kept.reference, highest);
    EXPECT_TRUE(kept.calculated.empty());

    const PatternData shorter = peakPattern(500, 40, 90);
    const SeriesProfile whole = profileOf(shorter, SeriesValue::Difference, true, 1000);
    EXPECT_EQ(whole.value, std::vector<double>(500, 1.0));
    EXPECT_EQ(whole.calculated, shorter.intensity_ref);
    // The observed intensity's highest point, whatever is shown.
    EXPECT_EQ(whole.reference, *std::max_element(shorter.intensity.begin(), shorter.intensity.end()));
}

TEST(SeriesFigure, AMapFillsEachLabelsBandAndScalesEachPatternOrTheSeries)
{
    // Uneven temperatures: each band reaches halfway to its neighbours.
    const auto built =
        buildSeriesFigure(members({{100, 90}, {200, 190}, {400, 390}}), figure(), SeriesSettings{}, PlotRanges{});
    ASSERT_TRUE(built) << built.error().message();
    const SeriesFigureModel& m = *built;
    EXPECT_EQ(m.y_range, (AxisRange{50, 500}));
    EXPECT_EQ(m.entries[1].band, (SeriesBand{150, 300}));
    EXPECT_EQ(m.x_range, (AxisRange{10, 80}));
    // Each pattern's own highest point is the top of the scale.
    for (const SeriesEntry& e : m.entries)
        EXPECT_DOUBLE_EQ(m.level(e, e.member.profile->reference), 1.0);

    SeriesSettings global;
    global.scale = SeriesScale::Global;
    global.intensity = SeriesIntensity::SquareRoot;
    const auto one = buildSeriesFigure(members({{100, 90}, {200, 390}}), figure(), global, PlotRanges{});
    ASSERT_TRUE(one);
    // 100 of the series' 400 is 25 %: half of the root scale.
    EXPECT_DOUBLE_EQ(one->level(one->entries[0], 100), 0.5);
    EXPECT_DOUBLE_EQ(one->level(one->entries[1], 400), 1.0);
    EXPECT_TRUE(std::isnan(one->level(one->entries[0], std::nan(""))));

    // The difference is coloured either way of zero.
    SeriesSettings difference;
    difference.value = SeriesValue::Difference;
    const auto diff =
        buildSeriesFigure(members({{1, 90}}, SeriesValue::Difference), figure(), difference, PlotRanges{});
    ASSERT_TRUE(diff);
    EXPECT_EQ(diff->levels, (AxisRange{-1, 1}));
    EXPECT_EQ(diff->entries[0].band, (SeriesBand{0.5, 1.5}));
}

TEST(SeriesFigure, AWaterfallStacksCurvesColouredAlongTheSeries)
{
    SeriesSettings waterfall;
    waterfall.kind = SeriesKind::Waterfall;
    waterfall.step = 50;
    PlotRanges ranges;
    ranges.minAngle = 20;
    const auto built = buildSeriesFigure(members({{1, 90}, {2, 90}, {3, 90}}), figure(), waterfall, ranges);
    ASSERT_TRUE(built) << built.error().message();
    const SeriesFigureModel& m = *built;
    EXPECT_EQ(m.x_range, (AxisRange{20, 80}));
    ASSERT_EQ(m.entries.size(), 3u);
    EXPECT_EQ(m.entries[2].offset, 100);
    // From the background of the lowest (10 %, with the calculated curve at 9 %) to the top of
    // the highest (200 %), with room either side.
    EXPECT_DOUBLE_EQ(m.y_range.lower, 9 - 5);
    EXPECT_DOUBLE_EQ(m.y_range.upper, 200 + 5);
    EXPECT_EQ(m.entries.front().color, (Rgb{0x44, 0x01, 0x54}));
    EXPECT_EQ(m.entries.back().color, (Rgb{0xfd, 0xe7, 0x25}));
    EXPECT_TRUE(m.notes.empty());

    std::vector<std::pair<double, double>> many;
    for (int i = 1; i <= int(kReadableWaterfallCurves) + 1; ++i)
        many.push_back({double(i), 90});
    const auto crowded = buildSeriesFigure(members(many), figure(), waterfall, PlotRanges{});
    ASSERT_TRUE(crowded);
    ASSERT_EQ(crowded->notes.size(), 1u);
    EXPECT_NE(crowded->notes[0].find("they read better as a map"), std::string::npos);
}

TEST(SeriesFigure, NothingToDrawAndAnUnknownColourMapAreRefused)
{
    EXPECT_FALSE(buildSeriesFigure({}, figure(), SeriesSettings{}, PlotRanges{}));
    SeriesSettings unknown;
    unknown.colorMap = "jet";
    const auto refused = buildSeriesFigure(members({{1, 90}}), figure(), unknown, PlotRanges{});
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message().find("'jet' is not a colour map"), std::string::npos);
}

TEST(SeriesFigure, TheColourBarSaysWhatItShowsAndOfWhatHighest)
{
    const struct {
        SeriesValue value;
        SeriesScale scale;
        const char* title;
    } cases[] = {
        {SeriesValue::Observed, SeriesScale::EachPattern, "Intensity / % of each pattern's highest"},
        {SeriesValue::Calculated, SeriesScale::EachPattern, "Calculated intensity / % of each pattern's highest"},
        {SeriesValue::Difference, SeriesScale::Global, "Difference / % of the series' highest"},
        {SeriesValue::Observed, SeriesScale::Global, "Intensity / % of the series' highest"},
    };
    for (const auto& c : cases) {
        SeriesSettings series;
        series.value = c.value;
        series.scale = c.scale;
        EXPECT_EQ(colorBarTitle(series), c.title);
    }
}

TEST(SeriesFigure, ColourBarTicksStandAtRoundNumbers)
{
    const struct {
        double low, high;
        std::vector<double> ticks;
    } cases[] = {
        {0, 100, {0, 25, 50, 75, 100}}, {-5.48, 5.48, {-5, 0, 5}},      {0, 1, {0, 0.25, 0.5, 0.75, 1}},
        {3, 97, {25, 50, 75}},          {100, 0, {0, 25, 50, 75, 100}}, {7, 7, {7}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundTicks(c.low, c.high, 5), c.ticks) << c.low << " to " << c.high;
}

TEST(SeriesFigure, LabelTextReadsOnWhiteInTheCurvesColour)
{
    // Dark enough already: unchanged. The light end of viridis and a pale grey: darkened to the
    // least contrast that reads, keeping the hue.
    const Rgb dark{68, 1, 84};
    EXPECT_EQ(readableOnWhite(dark), dark);
    for (const Rgb light : {Rgb{253, 231, 37}, Rgb{200, 200, 200}, Rgb{255, 255, 255}}) {
        const Rgb text = readableOnWhite(light);
        EXPECT_GE(contrastOnWhite(text), 4.5);
        EXPECT_LT(contrastOnWhite(text), 4.8);
        EXPECT_GE(text.red, text.blue);
        EXPECT_NEAR(double(text.red) / std::max<int>(1, text.green), double(light.red) / light.green, 0.05);
    }
}

TEST(SeriesFigure, CrowdedLabelsAreWrittenEveryNth)
{
    struct Case {
        std::vector<double> positions;
        double height;
        std::size_t stride;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {{0, 20, 40, 60}, 10, 1},           // apart: all
        {{0, 5, 10, 15, 20, 25}, 10, 2},    // half as far apart as a label is high
        {{0, 3, 6, 9, 12, 15, 18}, 10, 4},  // every 4th: 0, 12
        {{0, 5, nan, 15}, 10, 2},           // a label not shown never collides, yet counts
        {{60, 40, 20, 0}, 10, 1},           // counted from the top down
        {{0, 0, 0}, 10, 3},                 // all at one height: the first only
        {{}, 10, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labelStride(c.positions, c.height), c.stride) << c.positions.size();
}

// The figure takes each profile's ranges from the extents kept with it; a walk over every kept
// point, as the figure took them before, gives the same ranges to the last bit, signed zeros and
// values near the end of the finite range included.
TEST(SeriesFigure, RangesFromTheKeptExtentsAreThoseOfAWalkOverEveryPoint)
{
    const double kMax = std::numeric_limits<double>::max();
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::vector<double> angle, observed, calculated;
    } cases[] = {
        {{10, 20, 30}, {1, 5, 2}, {0.5, 4, 3}},           {{-0.0, 0.0, 5}, {3, 1, 2}, {0.0, -0.0, 1}},
        {{0.0, -0.0, 5}, {3, -0.0, 2}, {-0.0, 0.0, 1}},   {{1, 2, 3}, {1e-300, 2, 1}, {kMax, -kMax, 1}},
        {{1, kNaN, 3}, {kNaN, 2, 1}, {kNaN, kNaN, kNaN}}, {{-5, -1, 1e5}, {-3, 7, 0.25}, {-kMax / 2, 1e300, -1e300}},
    };
    for (SeriesValue value : {SeriesValue::Observed, SeriesValue::Calculated, SeriesValue::Difference})
        for (SeriesKind kind : {SeriesKind::Map, SeriesKind::Waterfall})
            for (SeriesScale scale : {SeriesScale::EachPattern, SeriesScale::Global}) {
                std::vector<SeriesMember> kept;
                double position = 0;
                for (const auto& c : cases) {
                    PatternData p;
                    p.angle = c.angle;
                    p.intensity = c.observed;
                    p.intensity_ref = c.calculated;
                    for (std::size_t i = 0; i < c.angle.size(); ++i)
                        p.residual.push_back(c.observed[i] - c.calculated[i]);
                    kept.push_back({SeriesPattern{"p.txt", {}, ++position},
                                    std::make_shared<const SeriesProfile>(profileOf(p, value, true))});
                }
                SeriesSettings series;
                series.value = value;
                series.kind = kind;
                series.scale = scale;
                series.step = 20;
                auto model = buildSeriesFigure(kept, figure(), series, PlotRanges{});
                ASSERT_TRUE(model) << model.error().message();

                // The walk, point by point.
                double lowAngle = std::numeric_limits<double>::infinity(), highAngle = -lowAngle;
                double low = lowAngle, high = highAngle;
                const auto add = [](double& l, double& h, double v) {
                    if (std::isfinite(v)) {
                        l = std::min(l, v);
                        h = std::max(h, v);
                    }
                };
                for (const SeriesEntry& e : model->entries) {
                    for (double a : e.member.profile->angle)
                        add(lowAngle, highAngle, a);
                    for (double v : e.member.profile->value)
                        add(low, high, v * e.factor + e.offset);
                    if (kind == SeriesKind::Waterfall)
                        for (double v : e.member.profile->calculated)
                            add(low, high, v * e.factor + e.offset);
                }
                const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
                EXPECT_EQ(bits(model->x_range.lower), bits(lowAngle));
                EXPECT_EQ(bits(model->x_range.upper), bits(highAngle));
                if (kind == SeriesKind::Waterfall) {
                    EXPECT_EQ(bits(model->y_range.lower), bits(low - 5));
                    EXPECT_EQ(bits(model->y_range.upper), bits(high + 5));
                } else if (value == SeriesValue::Difference) {
                    const double reach = std::max({std::abs(low), std::abs(high), 1e-12});
                    EXPECT_EQ(model->levels.upper, reach);
                }
            }
}

// Patterns of two wavelengths on one Q axis: each pattern's angles become their Q; d runs
// descending, its profile reversed so that the drawing reads it ascending.
TEST(SeriesFigure, MembersTakeTheXAxisQuantity)
{
    FigureSettings settings = figure();
    settings.x_axis = {XQuantity::Q, 1.5406};
    const auto q = buildSeriesFigure(members({{1, 90}, {2, 90}}), settings, SeriesSettings{}, PlotRanges{});
    ASSERT_TRUE(q) << q.error().message();
    EXPECT_DOUBLE_EQ(q->x_range.lower, settings.x_axis.fromAngle(10));
    EXPECT_DOUBLE_EQ(q->x_range.upper, settings.x_axis.fromAngle(80));
    EXPECT_EQ(q->x_title, "Q / Å$^{-1}$");
    const SeriesProfile& first = *q->entries[0].member.profile;
    ASSERT_EQ(first.angle.size(), 701u);
    EXPECT_EQ(first.angle[100], settings.x_axis.fromAngle(20));
    EXPECT_EQ(first.angleExtent.high, settings.x_axis.fromAngle(80));

    settings.x_axis = {XQuantity::D, 1.5406};
    PlotRanges ranges;
    ranges.minAngle = 1.5;  // the smaller d, on the right
    const auto d = buildSeriesFigure(members({{1, 90}}), settings, SeriesSettings{}, ranges);
    ASSERT_TRUE(d) << d.error().message();
    EXPECT_EQ(d->x_range, (AxisRange{settings.x_axis.fromAngle(10), 1.5}));
    const SeriesProfile& reversed = *d->entries[0].member.profile;
    EXPECT_TRUE(std::is_sorted(reversed.angle.begin(), reversed.angle.end()));
    EXPECT_EQ(reversed.angle.front(), settings.x_axis.fromAngle(80));
    // The peak at 40 degrees stays at its angle's d.
    const auto top = std::max_element(reversed.value.begin(), reversed.value.end()) - reversed.value.begin();
    EXPECT_NEAR(settings.x_axis.toAngle(reversed.angle[std::size_t(top)]), 40, 0.1);
}

// A waterfall's curves take the y scale: each curve's percent by its root or logarithm, shifted up by
// its step; a map keeps its own colour scale.
TEST(SeriesFigure, AWaterfallTakesTheYScale)
{
    SeriesSettings waterfall;
    waterfall.kind = SeriesKind::Waterfall;
    waterfall.step = 50;
    FigureSettings settings = figure();
    settings.y_scale = YScale::Sqrt;
    const auto root = buildSeriesFigure(members({{1, 90}, {2, 90}}), settings, waterfall, PlotRanges{});
    ASSERT_TRUE(root) << root.error().message();
    const SeriesEntry& second = root->entries[1];
    // The background of 10 is 10 % of the highest point, 100: its root stands at 31.6, then 50 up.
    EXPECT_DOUBLE_EQ(root->height(second, 10), 10 * std::sqrt(10.0) + 50);
    EXPECT_DOUBLE_EQ(root->height(second, 100), 150);
    // From the lowest calculated background (9 %) to the top of the highest curve, with room either side.
    EXPECT_DOUBLE_EQ(root->y_range.lower, 10 * std::sqrt(9.0) - 5);
    EXPECT_DOUBLE_EQ(root->y_range.upper, 150 + 5);

    settings.y_scale = YScale::Log;
    const auto log = buildSeriesFigure(members({{1, 90}}), settings, waterfall, PlotRanges{});
    ASSERT_TRUE(log);
    EXPECT_EQ(log->scale, (IntensityScale{YScale::Log, 0})) << "down to the decade of 9 %";
    EXPECT_DOUBLE_EQ(log->height(log->entries[0], 100), 100);
    EXPECT_TRUE(std::isnan(log->height(log->entries[0], 0)));

    const auto map = buildSeriesFigure(members({{1, 90}}), settings, SeriesSettings{}, PlotRanges{});
    ASSERT_TRUE(map);
    EXPECT_EQ(map->scale, IntensityScale{});
}
