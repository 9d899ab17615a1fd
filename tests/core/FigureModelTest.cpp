// SPDX-License-Identifier: GPL-3.0-or-later

#include "ColumnsPattern.h"
#include "figure/FigureModel.h"
#include "figure/LegendPlacement.h"
#include "figure/RowLayout.h"
#include "session/InputChecks.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace velquin;
using velquin::test::makePattern;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

FigureModel build(const PatternData& p, const MainFields& fields = {}, GraphSettings settings = {})
{
    auto result = checkedPatternFigure(p, settings, PlotColors{}, fields);
    if (!result) {
        ADD_FAILURE() << result.error().message();
        return {};
    }
    return std::move(result).value();
}

// A legend of the given size, 10 pixels inside the axes; one row of it is as tall as a third.
LegendRequest legendRequest(const PixelBox& axes, double width, double height)
{
    LegendRequest request;
    request.axes = axes;
    request.stacked = {width, height};
    request.row = {2 * width, height / 3};
    request.pad = 10;
    return request;
}

// A pattern that zigzags from 0 to 100 % and back at every step from 0 to 100 degrees, over a
// difference curve at its offset: no spot inside the axes is free of them.
PatternData flatPattern()
{
    std::vector<double> angle, obs;
    for (int a = 0; a <= 100; ++a) {
        angle.push_back(a);
        obs.push_back(a % 2 == 0 ? 100 : 0);
    }
    return makePattern(angle, obs, obs);
}

}  // namespace

TEST(FigureModel, EmptyFieldsUseTheDataRanges)
{
    const PatternData p = makePattern({20, 30, 40}, {50, 200, 100}, {60, 190, 100});
    const FigureModel m = build(p);
    EXPECT_EQ(m.x_range, (AxisRange{20, 40}));
    // Lowest difference -10 of 200 is -5 %, drawn at -40; the range starts 15 below it.
    EXPECT_DOUBLE_EQ(m.y_range.lower, -55);
    EXPECT_DOUBLE_EQ(m.y_range.upper, 120);
    EXPECT_EQ(m.cmpd, "Experiment");
    EXPECT_EQ(m.observed.y, (std::vector<double>{25, 100, 50}));
    EXPECT_EQ(m.difference.y, (std::vector<double>{-40, -30, -35}));
    EXPECT_EQ(m.y_title, "Residual / a.u.          Intensity / a.u.          ");
}

TEST(FigureModel, FilledFieldsAndReversedOrEqualRanges)
{
    const PatternData p = makePattern({20, 30, 40}, {50, 200, 100}, {60, 190, 100});
    struct Case {
        MainFields fields;
        AxisRange x, y;
    };
    const Case cases[] = {
        {{"", "", "25", " 35 ", "-10", "110"}, {25, 35}, {-10, 110}},
        {{"", "", "35", "25", "110", "-10"}, {35, 25}, {110, -10}},
        {{"", "", "30", "30", "0", "0"}, {28.5, 31.5}, {-0.05, 0.05}},
        {{"", "", "-20", "-20", "", ""}, {-21, -19}, {-55, 120}},
    };
    for (const Case& c : cases) {
        const FigureModel m = build(p, c.fields);
        EXPECT_DOUBLE_EQ(m.x_range.lower, c.x.lower);
        EXPECT_DOUBLE_EQ(m.x_range.upper, c.x.upper);
        EXPECT_DOUBLE_EQ(m.y_range.lower, c.y.lower);
        EXPECT_DOUBLE_EQ(m.y_range.upper, c.y.upper);
    }
}

TEST(FigureModel, OnePointPatternWidensItsAngleRange)
{
    const FigureModel m = build(makePattern({30}, {100}, {90}));
    EXPECT_DOUBLE_EQ(m.x_range.lower, 28.5);
    EXPECT_DOUBLE_EQ(m.x_range.upper, 31.5);
}

TEST(FigureModel, RefusedRangeFieldsNameTheField)
{
    const PatternData p = makePattern({20, 30}, {50, 200}, {60, 190});
    struct Case {
        MainFields fields;
        const char* caption;
    };
    const Case cases[] = {
        {{"", "", "abc", "", "", ""}, "Minimum Angle / deg"},   {{"", "", "", "inf", "", ""}, "Maximum Angle / deg"},
        {{"", "", "", "", "nan", ""}, "Minimum Intensity"},     {{"", "", "", "", "", " "}, "Maximum Intensity"},
        {{"", "", "", "1e300", "", ""}, "Maximum Angle / deg"},
    };
    for (const Case& c : cases) {
        auto result = checkedPatternFigure(p, GraphSettings{}, PlotColors{}, c.fields);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().field, c.caption);
    }
}

TEST(FigureModel, NonFiniteDataLeavesGapsAndKeepsTheScale)
{
    const double inf = std::numeric_limits<double>::infinity();
    const PatternData p = makePattern({kNaN, 20, 30, 40}, {500, 100, inf, 50}, {1, 90, 10, kNaN});
    const FigureModel m = build(p);
    EXPECT_DOUBLE_EQ(m.i_max, 500);  // the point at a NaN angle still sets no range...
    EXPECT_EQ(m.x_range, (AxisRange{20, 40}));
    EXPECT_TRUE(std::isnan(m.observed.y[0]));  // ...and is not drawn
    EXPECT_TRUE(std::isnan(m.observed.y[2]));
    EXPECT_TRUE(std::isnan(m.calculated.y[3]));
    EXPECT_DOUBLE_EQ(m.observed.y[1], 20);
}

TEST(FigureModel, NoPositiveIntensityIsRefused)
{
    for (const auto& obs : {std::vector<double>{0, 0}, {-5, -1}, {kNaN, kNaN}}) {
        auto result = checkedPatternFigure(makePattern({20, 30}, obs, {0, 0}), GraphSettings{}, PlotColors{}, {});
        ASSERT_FALSE(result);
        EXPECT_NE(result.error().message().find("positive"), std::string::npos);
    }
}

TEST(FigureModel, MarksGroupByPhaseWithRowsAndColours)
{
    PatternData p = makePattern({20, 30, 40}, {50, 200, 100}, {60, 190, 100});
    p.reflections = {25, 35, 26, 45};
    p.phase = {1, 4, 1, 7};
    const FigureModel m = build(p);
    ASSERT_EQ(m.marks.size(), 3u);
    EXPECT_EQ(m.marks[0].phase, 1);
    EXPECT_EQ(m.marks[0].positions, (std::vector<double>{25, 26}));
    EXPECT_DOUBLE_EQ(m.marks[0].bottom, -12);
    EXPECT_DOUBLE_EQ(m.marks[0].top, -2);
    EXPECT_DOUBLE_EQ(m.marks[1].bottom, -42);
    EXPECT_EQ(m.marks[1].color, "#0000ff");
    EXPECT_EQ(m.marks[2].color, "#0000ff");
    EXPECT_DOUBLE_EQ(m.marks[2].top, -62);
}

TEST(FigureModel, OffsetAndMagnificationMoveTheCurvesAsDrawn)
{
    // Maximum 200: every value is half its percent.
    const PatternData p = makePattern({20, 30, 40, 50}, {50, 200, 100, 20}, {60, 190, 100, 30});
    GraphSettings settings;
    settings.diff_offset.setText("-50");
    settings.magnify_from.setText("40");
    settings.magnify_factor.setText("4");
    const FigureModel m = build(p, {}, settings);
    EXPECT_EQ(m.observed.y, (std::vector<double>{25, 100, 200, 40}));
    EXPECT_EQ(m.calculated.y, (std::vector<double>{30, 95, 200, 60}));
    // The difference is magnified about its own zero line.
    EXPECT_EQ(m.difference.y, (std::vector<double>{-55, -45, -50, -70}));
    // The automatic range reaches below the lowest difference as drawn.
    EXPECT_DOUBLE_EQ(m.y_range.lower, -85);

    // No angle, or a factor of 1: nothing is magnified.
    settings.magnify_from.setText("");
    EXPECT_EQ(build(p, {}, settings).observed.y, (std::vector<double>{25, 100, 50, 10}));
    settings.magnify_from.setText("40");
    settings.magnify_factor.setText("1");
    EXPECT_EQ(build(p, {}, settings).observed.y, (std::vector<double>{25, 100, 50, 10}));
}

TEST(FigureModel, AutomaticIntensityRangeHoldsEverythingDrawnAtEveryOffset)
{
    // A difference of +-20 % about its zero line and three rows of marks, down to -32.
    PatternData p = makePattern({20, 30, 40, 50}, {50, 200, 100, 20}, {90, 160, 100, 20});
    p.reflections = {25, 35, 45};
    p.phase = {1, 2, 3};
    struct Case {
        const char* offset;
        AxisRange expected;
    };
    const Case cases[] = {
        {"-500", {-535, 120}}, {"-35", {-70, 120}},  // the default: as it always was, 15 below the lowest difference
        {"0", {-47, 120}},                           // the lowest row of marks is lower than the difference
        {"100", {-47, 140}},                         // the difference reaches 120: the top moves above it
        {"200", {-47, 240}},   {"500", {-47, 540}},
    };
    for (const Case& c : cases) {
        GraphSettings settings;
        settings.diff_offset.setText(c.offset);
        const FigureModel m = build(p, {}, settings);
        SCOPED_TRACE(c.offset);
        EXPECT_DOUBLE_EQ(m.y_range.lower, c.expected.lower);
        EXPECT_DOUBLE_EQ(m.y_range.upper, c.expected.upper);
        ASSERT_LT(m.y_range.lower, m.y_range.upper);
        const auto inside = [&](double y) { return m.y_range.lower < y && y < m.y_range.upper; };
        for (const DataSeries* series : {&m.observed, &m.calculated, &m.difference})
            for (double y : series->y)
                EXPECT_TRUE(inside(y)) << y;
        ASSERT_EQ(m.marks.size(), 3u);
        for (const MarkGroup& row : m.marks)
            EXPECT_TRUE(inside(row.bottom) && inside(row.top)) << row.phase;
    }

    // A typed end stays as typed, even where it cuts the difference off.
    GraphSettings high;
    high.diff_offset.setText("500");
    const FigureModel typed = build(p, {"", "", "", "", "", "110"}, high);
    EXPECT_DOUBLE_EQ(typed.y_range.upper, 110);
}

// 1501 points from 20 to 50 degrees, observed 100 with one 200 at 30 degrees, the calculated
// curve 40 off, alternately below and above: the difference swings from -20 % to +20 % about its
// zero line everywhere, and the curves go no lower than 30 %. Marks of four phases at 25 to 45 degrees.
PatternData fourPhasesMisfit(bool withMarks = true)
{
    std::vector<double> angle, obs, calc;
    for (int i = 0; i <= 1500; ++i) {
        angle.push_back(20 + 0.02 * i);
        obs.push_back(i == 500 ? 200 : 100);
        calc.push_back(obs.back() + (i % 2 ? 40 : -40));
    }
    PatternData p = makePattern(angle, obs, calc);
    if (withMarks) {
        p.reflections = {25, 35, 45, 28};
        p.phase = {1, 2, 3, 4};
    }
    return p;
}

TEST(FigureModel, RowsFollowPitchAndLengthAndAnAutomaticOffsetGoesBelowThem)
{
    struct Case {
        bool marks;
        const char* pitch;
        const char* length;
        const char* offset;
        double lastRowBottom, lastRowTop;
        double differenceTop;  // the difference curve's highest drawn point
    };
    const Case cases[] = {
        {true, "10", "10", "-35", -42, -32, -15},       // the default rows and offset
        {true, "10", "10", "auto", -42, -32, -47},      // half a mark's length below the last row
        {true, "4", "3", "auto", -18, -15, -19.5},      // five phases fit in a fifth of the height
        {true, "25", "5", " AUTO", -102, -97, -104.5},  // and far apart, further down
        {false, "10", "10", "auto", 0, 0, 25},          // without marks, below the curves' lowest 30 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pitch) + " " + c.length + " " + c.offset);
        GraphSettings settings;
        settings.row_pitch.setText(c.pitch);
        settings.mark_length.setText(c.length);
        settings.diff_offset.setText(c.offset);
        const FigureModel m = build(fourPhasesMisfit(c.marks), {}, settings);
        ASSERT_EQ(m.marks.size(), c.marks ? 4u : 0u);
        if (c.marks) {
            EXPECT_DOUBLE_EQ(m.marks[0].bottom, -2 - std::stod(c.pitch));
            EXPECT_DOUBLE_EQ(m.marks.back().bottom, c.lastRowBottom);
            EXPECT_DOUBLE_EQ(m.marks.back().top, c.lastRowTop);
        }
        EXPECT_DOUBLE_EQ(*std::max_element(m.difference.y.begin(), m.difference.y.end()), c.differenceTop);
        // The automatic range still holds everything.
        EXPECT_LT(m.y_range.lower, *std::min_element(m.difference.y.begin(), m.difference.y.end()));
    }
}

// Rows sized in print keep their points at the figure's size whatever the range: a magnified
// region that lifts the top, a fixed or automatic offset, one to eight phases, a column or a page;
// the automatic range makes room for them, and the difference curve keeps below them.
TEST(FigureModel, AutomaticRowsKeepTheirPointsWhateverTheRange)
{
    struct Case {
        const char* preset;
        int phases;
        bool magnified;
        const char* offset;
    };
    const Case cases[] = {
        {"iucr-single", 1, false, "auto"}, {"iucr-single", 2, true, "auto"},   {"iucr-single", 5, true, "auto"},
        {"iucr-single", 8, false, "-35"},  {"nature-double", 8, true, "auto"}, {"acs-single", 3, true, "-200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.preset) + " " + std::to_string(c.phases) + (c.magnified ? " magnified " : " ") +
                     c.offset);
        Session session;
        ASSERT_TRUE(session.applyPreset(c.preset));
        session.settings.diff_offset.setText(c.offset);
        if (c.magnified) {
            session.settings.magnify_from.setText("40");
            session.settings.magnify_factor.setText("5");
        }
        PatternData p = fourPhasesMisfit(false);
        for (int phase = 1; phase <= c.phases; ++phase)
            for (double at : {22.0, 30.0, 41.0, 48.0})
                p.reflections.push_back(at + 0.1 * phase), p.phase.push_back(phase);
        const FigureModel m = build(p, {}, session.settings);
        ASSERT_EQ(m.marks.size(), std::size_t(c.phases));
        const double pointsPerPercent = axesHeightPoints(m.settings) / (m.y_range.upper - m.y_range.lower);
        const double em = m.settings.font_size_legend;
        for (std::size_t i = 0; i < m.marks.size(); ++i) {
            EXPECT_NEAR((m.marks[i].top - m.marks[i].bottom) * pointsPerPercent, kAutomaticMarkLengthEms * em, 1e-6);
            if (i > 0) {
                EXPECT_NEAR((m.marks[i - 1].bottom - m.marks[i].bottom) * pointsPerPercent, kAutomaticRowPitchEms * em,
                            1e-6);
            }
            EXPECT_GT(m.marks[i].bottom, m.y_range.lower);
        }
        EXPECT_GT(*std::min_element(m.difference.y.begin(), m.difference.y.end()), m.y_range.lower);
        // Below the rows where its place is automatic, with nothing to say; a fixed offset may cross them.
        if (std::string_view(c.offset) == "auto") {
            EXPECT_LT(*std::max_element(m.difference.y.begin(), m.difference.y.end()), m.marks.back().bottom);
            EXPECT_TRUE(m.notes.empty()) << m.notes.front();
        }
    }
}

// Rows that would take most of the axes at their printed size are drawn closer, and that is said;
// rows fixed in percent stay where the numbers put them.
TEST(FigureModel, RowsTooManyForTheAxesAreDrawnCloserAndSaid)
{
    Session session;
    ASSERT_TRUE(session.applyPreset("iucr-single"));
    PatternData p = fourPhasesMisfit(false);
    for (int phase = 1; phase <= 30; ++phase)
        p.reflections.push_back(30), p.phase.push_back(phase);
    const FigureModel crowded = build(p, {}, session.settings);
    ASSERT_EQ(crowded.notes.size(), 1u);
    EXPECT_EQ(crowded.notes[0], "the 30 rows of reflection marks would take more than 75 percent of the intensity "
                                "axis at their printed size: they are drawn closer");
    const double height = crowded.y_range.upper - crowded.y_range.lower;
    EXPECT_LE((crowded.marks.front().top - crowded.marks.back().bottom) / height, kMostRowsShare);

    session.settings.row_pitch.setText("2");
    session.settings.mark_length.setText("1");
    const FigureModel fixed = build(p, {}, session.settings);
    EXPECT_TRUE(fixed.notes.empty());
    EXPECT_DOUBLE_EQ(fixed.marks.back().bottom, -2 - 2 * 30);
}

TEST(FigureModel, AFixedOffsetAcrossTheMarksIsNotedAndAutomaticClearsThem)
{
    const PatternData p = fourPhasesMisfit();
    const auto note = [](const char* offset, const char* phases) {
        return std::vector<std::string>{std::string("the difference curve at ") + offset +
                                        " percent crosses the reflection marks of " + phases +
                                        "; a Difference Offset of auto (--diff-offset auto) draws it below them"};
    };
    struct Case {
        const char* offset;
        const char* maxAngle;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"-35", "", note("-35", "phases 2, 3, 4")},  // -55 to -15 reaches the rows down to -42
        {"-22", "", note("-22", "phases 1, 2, 3, 4")},
        {"-22", "30", note("-22", "phases 1, 4")},  // the marks of phases 2 and 3 are not shown
        {"15", "", note("15", "phase 1")},
        {"-62", "", {}},  // its top at -42, just touching the last row
        {"100", "", {}},
        {"auto", "", {}},
    };
    for (const Case& c : cases) {
        GraphSettings settings;
        settings.diff_offset.setText(c.offset);
        MainFields fields;
        fields.maxAngle = c.maxAngle;
        const FigureModel m = build(p, fields, settings);
        EXPECT_EQ(m.notes, c.notes) << c.offset << " " << c.maxAngle;
    }

    // A row counts where the curve near one of its marks reaches it, not anywhere along it.
    PatternData flatAtTheMark = p;
    for (std::size_t i = 0; i < flatAtTheMark.angle.size(); ++i)
        if (flatAtTheMark.angle[i] >= 40)
            flatAtTheMark.residual[i] = 0;
    GraphSettings settings;
    settings.diff_offset.setText("-15");  // the swing reaches -35 to 5, across row 3; flat at -15 at its mark
    EXPECT_EQ(build(flatAtTheMark, {}, settings).notes, note("-15", "phases 1, 2, 4"));
}

TEST(FigureModel, NamedPhasesCarryTheirNameToTheirRow)
{
    PatternData p = makePattern({20, 30}, {100, 50}, {90, 60});
    p.reflections = {21, 25, 29};
    p.phase = {1, 2, 3};
    GraphSettings settings;
    settings.phase_names = {{1, "LaB$_6$"}, {3, "Si"}, {7, "absent"}};
    const FigureModel m = build(p, {}, settings);
    ASSERT_EQ(m.marks.size(), 3u);
    EXPECT_EQ(m.marks[0].name, "LaB$_6$");
    EXPECT_EQ(m.marks[1].name, "");
    EXPECT_EQ(m.marks[2].name, "Si");
}

TEST(FigureModel, SettingsThatDrawNothingAreNoted)
{
    PatternData p = makePattern({20, 30, 40}, {100, 50, 80}, {90, 60, 80});
    p.reflections = {21, 25};
    p.phase = {1, 3};
    struct Case {
        const char* magnifyFrom;
        PhaseNames names;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"40", {{1, "A"}, {3, "B"}}, {}},  // the last point is magnified
        {"", {{3, ""}}, {}},               // an empty name draws nothing and asks for nothing
        {"40.5",
         {{2, "Si"}, {1, "A"}},
         {"the magnified region from 40.5 degrees starts beyond the pattern's last angle, 40 degrees: nothing is "
          "magnified",
          "the pattern has no reflections of phase 2: its name 'Si' is not drawn"}},
    };
    for (const Case& c : cases) {
        GraphSettings settings;
        settings.magnify_from.setText(c.magnifyFrom);
        settings.magnify_factor.setText("3");
        settings.phase_names = c.names;
        EXPECT_EQ(build(p, {}, settings).notes, c.notes) << c.magnifyFrom;
    }
}

TEST(FigureModel, EmptyPlotHasFixedRanges)
{
    const FigureModel m = buildEmptyFigure(*checkGraphSettings(GraphSettings{}, DrawingKind::EmptyPlot));
    EXPECT_EQ(m.x_range, (AxisRange{10, 80}));
    EXPECT_EQ(m.y_range, (AxisRange{0, 1}));
    EXPECT_EQ(m.x_title, "2$\\theta$ / deg.");
    EXPECT_TRUE(m.y_title.empty());
    EXPECT_FALSE(m.has_pattern);
}

TEST(LegendPlacement, AvoidsTheData)
{
    const PixelBox axes{0, 0, 1000, 600};
    const struct {
        const char* what;
        double (*observed)(int angle);
        MainFields fields;
        const char* magnifyFrom;  // empty: nothing magnified
        LegendSpot spot;
    } cases[] = {
        // A tall peak in the right half and a flat line low down: upper left is free.
        {"peak on the right",
         [](int a) { return a > 60 && a < 90 ? 100.0 : 10.0; },
         {"", "", "", "", "0", "110"},
         "",
         LegendSpot::UpperLeft},
        // Data everywhere high: the lower spots win over the upper ones.
        {"high everywhere", [](int) { return 100.0; }, {"", "", "", "", "-150", "110"}, "", LegendSpot::LowerLeft},
        // Data low down; the magnified part's line passes left of the upper right spot, but the
        // "×2" beside the line's top reaches into it.
        {"factor beside the line",
         [](int) { return 10.0; },
         {"", "", "", "", "0", "1000"},
         "77",
         LegendSpot::UpperLeft},
    };
    for (const auto& c : cases) {
        std::vector<double> angle, obs;
        for (int a = 0; a <= 100; ++a) {
            angle.push_back(a);
            obs.push_back(c.observed(a));
        }
        GraphSettings settings;
        if (*c.magnifyFrom != '\0') {
            settings.magnify_from.setText(c.magnifyFrom);
            settings.magnify_factor.setText("2");
        }
        const PatternData p = makePattern(angle, obs, obs);  // the model's angles point into it
        const FigureModel m = build(p, c.fields, settings);
        EXPECT_EQ(placeLegend(m, legendRequest(axes, 200, 80)).spot, c.spot) << c.what;
    }
}

TEST(LegendPlacement, CountsPointsInsideAndSegmentsCrossing)
{
    const PatternData p = makePattern({0, 100}, {100, 100}, {0, 100});
    const FigureModel m = build(p, {"", "", "", "", "0", "100"});
    const PixelBox axes{0, 0, 100, 100};
    // The calculated curve crosses the middle box diagonally; no vertex is inside.
    EXPECT_EQ(legendBadness(m, axes, PixelBox{40, 40, 20, 20}), 1);
    // The upper right corner holds an observed point and a curve vertex, and the curve's segment ends there.
    EXPECT_GE(legendBadness(m, axes, PixelBox{95, -5, 10, 10}), 3);
}

// What the legend hides, counted over every point: observed points in the box, curve vertices
// in it, and curve segments that cross it.
long badnessOfEveryPoint(const FigureModel& m, const PixelBox& axes, const PixelBox& box)
{
    const auto px = [&](double x) {
        return axes.left + (x - m.x_range.lower) / (m.x_range.upper - m.x_range.lower) * axes.width;
    };
    const auto py = [&](double y) {
        return axes.bottom() - (y - m.y_range.lower) / (m.y_range.upper - m.y_range.lower) * axes.height;
    };
    long n = 0;
    for (std::size_t i = 0; i < m.observed.y.size(); ++i)
        n += !std::isnan(m.observed.y[i]) && box.contains(px(m.observed.x[i]), py(m.observed.y[i]));
    for (const DataSeries* s : {&m.calculated, &m.difference})
        for (std::size_t i = 0; i < s->y.size(); ++i) {
            if (std::isnan(s->y[i]))
                continue;
            const double x1 = px(s->x[i]), y1 = py(s->y[i]);
            n += box.contains(x1, y1);
            if (i == 0 || std::isnan(s->y[i - 1]))
                continue;
            const double x0 = px(s->x[i - 1]), y0 = py(s->y[i - 1]);
            // Crossing: an end inside, or the segment crossing one of the box's sides.
            const auto side = [](double ax, double ay, double bx, double by, double cx, double cy) {
                const double cross = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
                return (cross > 0) - (cross < 0);
            };
            const auto crosses = [&](double ax, double ay, double bx, double by) {
                return side(x0, y0, x1, y1, ax, ay) != side(x0, y0, x1, y1, bx, by) &&
                       side(ax, ay, bx, by, x0, y0) != side(ax, ay, bx, by, x1, y1);
            };
            const bool hits = box.contains(x0, y0) || box.contains(x1, y1) ||
                              crosses(box.left, box.top, box.right(), box.top) ||
                              crosses(box.left, box.bottom(), box.right(), box.bottom()) ||
                              crosses(box.left, box.top, box.left, box.bottom()) ||
                              crosses(box.right(), box.top, box.right(), box.bottom());
            n += hits;
        }
    return n;
}

TEST(LegendPlacement, CountsWhatAWalkOverEveryPointCounts)
{
    // Noise with tall narrow peaks and gaps, over 5000 points: the count skips stretches that lie
    // wholly above or below a box, and on ascending angles looks only at the box's columns.
    const std::size_t count = 5000;
    std::vector<double> ascending(count), shuffled(count), obs(count), calc(count), diff(count);
    unsigned seed = 12345;
    const auto next = [&] { return (seed = seed * 1103515245u + 12345u) / 65536 % 32768 / 32768.0; };
    for (std::size_t i = 0; i < count; ++i) {
        ascending[i] = 10 + 70.0 * double(i / 3) / double(count / 3);  // runs of equal angles
        shuffled[i] = 10 + 70 * next();
        const bool peak = i % 700 < 8;
        obs[i] = (peak ? 95 : 20) + 5 * next();
        calc[i] = (peak ? 90 : 20) + next();
        diff[i] = -20 + 3 * next();
    }
    for (std::size_t gap : {std::size_t(63), std::size_t(64), std::size_t(1500), std::size_t(1501), count - 1}) {
        obs[gap] = kNaN;
        calc[gap] = kNaN;
        diff[gap + 1 < count ? gap + 1 : 0] = kNaN;
    }
    const PixelBox axes{50, 20, 1000, 600};
    const struct {
        const char* what;
        const std::vector<double>* angles;
        AxisRange x;
        AxisRange y;
    } cases[] = {
        {"ascending", &ascending, {10, 80}, {-40, 120}},
        {"reversed", &ascending, {80, 10}, {-40, 120}},
        {"zoomed in", &ascending, {30, 31}, {-40, 120}},
        {"intensities upside down", &ascending, {10, 80}, {120, -40}},
        {"angles in no order", &shuffled, {10, 80}, {-40, 120}},
    };
    const PixelBox boxes[] = {
        {830, 30, 200, 80},    // upper right
        {60, 30, 200, 80},     // upper left
        {60, 520, 200, 90},    // low down, on the difference curve
        {400, 200, 250, 150},  // over the peaks' flanks
        {-300, 30, 200, 80},   // left of the axes
        {500, 30, 0.5, 600},   // narrower than a column
    };
    for (const auto& c : cases) {
        FigureModel m;
        m.has_pattern = true;
        m.x_range = c.x;
        m.y_range = c.y;
        m.observed = {*c.angles, obs, ""};
        m.calculated = {*c.angles, calc, ""};
        m.difference = {*c.angles, diff, ""};
        for (const PixelBox& box : boxes)
            EXPECT_EQ(legendBadness(m, axes, box), badnessOfEveryPoint(m, axes, box))
                << c.what << ", box at " << box.left << ", " << box.top;
    }
}

TEST(LegendPlacement, TheSettingChoosesTheLegendsPlace)
{
    const PatternData p = flatPattern();
    const PixelBox axes{0, 100, 1000, 500};
    const struct {
        LegendPosition position;
        LegendLayout::Place place;
        LegendSpot spot;
    } cases[] = {
        {LegendPosition::None, LegendLayout::Place::Hidden, LegendSpot::UpperRight},
        {LegendPosition::Outside, LegendLayout::Place::Above, LegendSpot::UpperRight},
        {LegendPosition::LowerLeft, LegendLayout::Place::Inside, LegendSpot::LowerLeft},
        {LegendPosition::UpperLeft, LegendLayout::Place::Inside, LegendSpot::UpperLeft},
    };
    for (const auto& c : cases) {
        FigureModel m = build(p);
        m.settings.legend_position = c.position;
        const LegendLayout layout = placeLegend(m, legendRequest(axes, 200, 80));
        EXPECT_EQ(layout.place, c.place);
        if (c.place == LegendLayout::Place::Inside) {
            EXPECT_EQ(layout.spot, c.spot);
        }
        EXPECT_EQ(layout.y_range, m.y_range) << "a chosen place moves no data";
    }
}

// A legend above the axes takes the room it needs from the axes' top, never more than half
// their height, and nothing where it fits as they are.
TEST(LegendPlacement, TheAxesGiveALegendAboveThemTheRoomItNeeds)
{
    FigureSettings s;
    s.height_px = 200;
    s.axes = {0.1, 0.1, 0.8, 0.8};  // 20 px above the axes
    const struct {
        double height, pad;
        std::optional<double> axesHeight;
    } cases[] = {
        {10, 5, std::nullopt},  // 20 px fit exactly
        {30, 5, 0.8 - 20.0 / 200},
        {300, 5, 0.4},  // half the axes at most
        {0, 5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        const auto lowered = axesLoweredForLegend(s, c.height, c.pad);
        ASSERT_EQ(lowered.has_value(), c.axesHeight.has_value());
        if (lowered) {
            EXPECT_NEAR(lowered->height, *c.axesHeight, 1e-12);
            EXPECT_EQ(lowered->bottom, s.axes.bottom) << "the bottom stays";
            EXPECT_EQ(lowered->left, s.axes.left);
            EXPECT_EQ(lowered->width, s.axes.width);
        }
    }
}

TEST(LegendPlacement, AnAutomaticTopRisesJustEnoughToFreeAnUpperSpot)
{
    const PatternData p = flatPattern();
    const PixelBox axes{0, 100, 1000, 500};
    const FigureModel m = build(p);
    ASSERT_TRUE(m.y_top_automatic);
    const LegendRequest request = legendRequest(axes, 200, 80);
    const LegendLayout layout = placeLegend(m, request);
    ASSERT_EQ(layout.place, LegendLayout::Place::Inside);
    ASSERT_GT(layout.y_range.upper, m.y_range.upper);
    EXPECT_EQ(layout.y_range.lower, m.y_range.lower);

    const PixelBox box = legendBox(layout.spot, axes, 200, 80, 10);
    FigureModel grown = m;
    grown.y_range = layout.y_range;
    EXPECT_EQ(legendBadness(grown, axes, box), 0);
    // Just enough: a top one percent lower hides a point again.
    grown.y_range.upper -= 0.01 * (layout.y_range.upper - layout.y_range.lower);
    EXPECT_GT(legendBadness(grown, axes, box), 0);
}

// Peaks of 100 % on the left and of 97 % on the right: the top rises least for the upper right,
// which is where the legend goes.
TEST(LegendPlacement, TheTopRisesForTheUpperSpotThatNeedsLeast)
{
    std::vector<double> angle, obs;
    for (int a = 0; a <= 100; ++a) {
        angle.push_back(a);
        obs.push_back(a % 2 == 1 ? 0 : a < 50 ? 100 : 97);
    }
    const PatternData p = makePattern(angle, obs, obs);  // the model draws its angles
    const FigureModel m = build(p);
    const LegendLayout layout = placeLegend(m, legendRequest({0, 100, 1000, 500}, 200, 80));
    ASSERT_EQ(layout.place, LegendLayout::Place::Inside);
    EXPECT_EQ(layout.spot, LegendSpot::UpperRight);
    EXPECT_GT(layout.y_range.upper, m.y_range.upper);
}

// Only a legend that had to hide part of the drawing is said.
TEST(LegendPlacement, AFixedTopSendsTheLegendAboveTheAxesWhenThereIsRoom)
{
    const PatternData p = flatPattern();
    MainFields fields;
    fields.maxIntensity = "105";
    const FigureModel m = build(p, fields);
    // Room above the axes for one row: above them.
    const LegendLayout above = placeLegend(m, legendRequest({0, 100, 1000, 500}, 200, 80));
    EXPECT_EQ(above.place, LegendLayout::Place::Above);
    EXPECT_FALSE(hiddenByLegendNote(above));
    // None: inside, where it hides least, and said.
    const LegendLayout cramped = placeLegend(m, legendRequest({0, 0, 1000, 500}, 200, 80));
    EXPECT_EQ(cramped.place, LegendLayout::Place::Inside);
    EXPECT_EQ(cramped.y_range, m.y_range);
    EXPECT_TRUE(hiddenByLegendNote(cramped).value_or("").starts_with("the legend hides part of the drawing"));
    // A top that rises to free a place hides nothing.
    EXPECT_FALSE(hiddenByLegendNote(placeLegend(build(p), legendRequest({0, 0, 1000, 500}, 200, 80))));
}

TEST(LegendPlacement, KeepsClearOfPhaseNames)
{
    // Data low on the left and high on the right leave the upper left free, until the name of
    // phase 1, whose only mark is at the left end, is written after that mark across the left.
    std::vector<double> angle, obs;
    for (int a = 0; a <= 100; ++a) {
        angle.push_back(a);
        obs.push_back(a < 50 ? 5 : 100);
    }
    PatternData p = makePattern(angle, obs, obs);
    p.reflections = {0.5};
    p.phase = {1};
    GraphSettings settings;
    settings.phase_names[1] = "a tall phase name";
    const FigureModel m = build(p, {"", "", "", "", "-20", "110"}, settings);
    const PixelBox axes{0, 0, 1000, 600};
    LegendRequest request = legendRequest(axes, 200, 80);
    EXPECT_EQ(placeLegend(m, request).spot, LegendSpot::UpperLeft);
    // Written just right of the mark, on its row.
    request.phaseNames = {{10, {300, 1200}, m.marks[0].bottom, m.marks[0].top}};
    EXPECT_EQ(placeLegend(m, request).spot, LegendSpot::LowerRight);
}

TEST(LegendPlacement, ATallLegendTakesTwoColumnsWhereOneFindsNoRoom)
{
    // A flat pattern at 60 % and its difference curve at -35 % in a fixed range of -40 to 110 %: a
    // legend half the axes tall crosses one of them wherever it stands, one half as tall fits above
    // both.
    std::vector<double> angle, obs;
    for (int a = 0; a <= 100; ++a) {
        angle.push_back(a);
        obs.push_back(a == 0 ? 100 : 60);  // the highest point at the left edge
    }
    const PatternData flat = makePattern(angle, obs, obs);
    const FigureModel m = build(flat, {"", "", "", "", "-40", "110"});
    LegendRequest request = legendRequest({0, 0, 1000, 600}, 200, 300);
    EXPECT_FALSE(placeLegend(m, request).twoColumns);
    request.columns = {400, 150};
    const LegendLayout layout = placeLegend(m, request);
    EXPECT_TRUE(layout.twoColumns);
    EXPECT_EQ(layout.place, LegendLayout::Place::Inside);
    EXPECT_EQ(layout.spot, LegendSpot::UpperRight);
    // Two columns wider than the axes are no choice.
    request.columns = {990, 150};
    EXPECT_FALSE(placeLegend(m, request).twoColumns);
}
