// SPDX-License-Identifier: GPL-3.0-or-later
// What a paper's figure adds to the plain one, seen in pixels: the difference curve where its
// offset puts it, a magnified region, and the phases' names beside their rows of marks.
#include "TestSupport.h"

#include "draw/FigureBuilder.h"
#include "draw/FigureCanvas.h"
#include "draw/FigureItems.h"
#include "session/Session.h"
#include "tools/PaperSettingsWindow.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace velquin;
using namespace velquin::test;

namespace {

const QColor kCalculated(0xff, 0x00, 0x00);
const QColor kDifference(0x00, 0xff, 0x00);
const QColor kPhase1(0x00, 0x00, 0xff);
const QColor kPhase2(0xf9, 0x06, 0xb0);

// 701 points from 10 to 80 degrees on a flat background of 10, with peaks of 40 at 30 and 60
// degrees and one of 200 at 20; the calculated curve follows them, the difference is a small ripple.
PatternData twoEqualPeaks()
{
    PatternData p;
    for (int i = 0; i <= 700; ++i) {
        const double angle = 10.0 + 0.1 * i;
        const auto peak = [&](double at, double height) { return height * std::exp(-std::pow((angle - at) / 0.3, 2)); };
        const double calc = 10 + peak(20, 200) + peak(30, 40) + peak(60, 40);
        p.angle.push_back(angle);
        p.intensity.push_back(calc + (i % 2 ? 0.5 : -0.5));
        p.intensity_ref.push_back(calc);
        p.residual.push_back(p.intensity.back() - calc);
    }
    return p;
}

struct Drawn {
    std::unique_ptr<FigureCanvas> canvas = std::make_unique<FigureCanvas>();
    QImage image;
    int px(double x) const { return qRound(canvas->xAxis->coordToPixel(x)); }
    int py(double y) const { return qRound(canvas->yAxis->coordToPixel(y)); }
};

// The pattern drawn as the window draws it, on a fixed intensity range of -100 to 120.
Drawn draw(const PatternData& pattern, const GraphSettings& settings)
{
    MainFields fields;
    fields.minIntensity = "-100";
    fields.maxIntensity = "120";
    Drawn d;
    auto model = checkedPatternFigure(pattern, settings, PlotColors{}, fields);
    EXPECT_TRUE(model) << model.error().message();
    if (!model)
        return d;
    buildFigure(std::move(model).value(), *d.canvas);
    d.canvas->replot();
    d.image = renderFigure(*d.canvas);
    return d;
}

// The highest pixel row of a colour in the columns around x; -1 when there is none.
int topOfColor(const Drawn& d, const QColor& color, double x)
{
    for (int y = 0; y < d.image.height(); ++y)
        if (countColor(d.image, color, QRect(d.px(x) - 3, y, 7, 1)) > 0)
            return y;
    return -1;
}

// Pixels inside a rectangle of `color` laid on white with at least a third of its strength: thin
// antialiased lines and small text count, other colours and white do not.
int tinted(const QImage& image, const QColor& color, const QRect& rect)
{
    const int c[3] = {color.red(), color.green(), color.blue()};
    int k = 0;
    for (int j = 1; j < 3; ++j)
        if (c[j] < c[k])
            k = j;
    int n = 0;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb rgb = image.pixel(x, y);
            const int p[3] = {qRed(rgb), qGreen(rgb), qBlue(rgb)};
            const double strength = double(255 - p[k]) / (255 - c[k]);
            bool alike = strength > 0.33 && strength < 1.1;
            for (int j = 0; j < 3 && alike; ++j)
                alike = std::abs(p[j] - (255 - strength * (255 - c[j]))) < 40;
            n += alike ? 1 : 0;
        }
    }
    return n;
}

// Pixels darker than mid-grey inside a rectangle: text and lines in black.
int inkIn(const QImage& image, const QRect& rect)
{
    int n = 0;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return n;
}

}  // namespace

TEST(PaperFigure, TheDifferenceCurveSitsAtItsOffset)
{
    const PatternData pattern = twoEqualPeaks();
    for (const char* offset : {"-35", "-70", "40"}) {
        GraphSettings settings;
        settings.diff_offset.setText(offset);
        const Drawn d = draw(pattern, settings);
        // In a quiet stretch the difference is a flat ripple about its zero line.
        const int expected = d.py(std::stod(offset));
        const QRect band(d.px(40), expected - 2, d.px(50) - d.px(40), 5);
        EXPECT_GT(tinted(d.image, kDifference, band), band.width() / 2) << offset;
        // And nothing of it is left where the default puts it.
        if (std::string(offset) != "-35") {
            EXPECT_EQ(tinted(d.image, kDifference, band.translated(0, d.py(-35) - expected)), 0) << offset;
        }
    }
}

// The rows where any of the colours is drawn inside the axes, top to bottom; -1, -1 for none.
std::pair<int, int> rowsOfColors(const Drawn& d, std::initializer_list<QColor> colors)
{
    const QRect axes = d.canvas->axesPixels().adjusted(2, 2, -2, -2);
    int top = -1, bottom = -1;
    for (int y = axes.top(); y <= axes.bottom(); ++y) {
        const QRect line(axes.left(), y, axes.width(), 1);
        for (const QColor& color : colors) {
            if (tinted(d.image, color, line) > 0) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
    }
    return {top, bottom};
}

TEST(PaperFigure, AnAutomaticOffsetKeepsTheDifferenceBelowFourRowsOfMarks)
{
    // A misfit of a tenth of the calculated curve: a difference reaching 10 % either way.
    PatternData pattern = twoEqualPeaks();
    for (std::size_t i = 0; i < pattern.angle.size(); ++i) {
        pattern.intensity_ref[i] *= i % 2 ? 1.1 : 0.9;
        pattern.residual[i] = pattern.intensity[i] - pattern.intensity_ref[i];
    }
    for (int phase = 1; phase <= 4; ++phase)
        for (double at : {12.0, 25.0, 45.0, 70.0})
            pattern.reflections.push_back(at + phase), pattern.phase.push_back(phase);
    const QColor kPhase3(0xd5, 0xf9, 0x06);

    GraphSettings fixed;
    const Drawn crossing = draw(pattern, fixed);
    GraphSettings automatic;
    automatic.diff_offset.setText("auto");
    const Drawn clear = draw(pattern, automatic);

    const auto [marksTop, marksBottom] = rowsOfColors(clear, {kPhase1, kPhase2, kPhase3});
    const auto [differenceTop, differenceBottom] = rowsOfColors(clear, {kDifference});
    ASSERT_GE(marksTop, 0);
    ASSERT_GE(differenceTop, 0);
    // Every mark above every pixel of the difference curve, with room between.
    EXPECT_LT(marksBottom + 2, differenceTop);
    EXPECT_NEAR(marksBottom, clear.py(-42), 1);
    // At -35 they share rows of pixels.
    const auto [fixedMarksTop, fixedMarksBottom] = rowsOfColors(crossing, {kPhase1, kPhase2, kPhase3});
    EXPECT_GT(fixedMarksBottom, rowsOfColors(crossing, {kDifference}).first);
}

TEST(PaperFigure, RowPitchAndMarkLengthPlaceTheMarks)
{
    PatternData pattern = twoEqualPeaks();
    pattern.reflections = {25, 50};
    pattern.phase = {1, 2};
    GraphSettings settings;
    settings.row_pitch.setText("20");
    settings.mark_length.setText("5");
    const Drawn d = draw(pattern, settings);
    // Phase 2 from -2 - 40 to -37.
    const auto [top, bottom] = rowsOfColors(d, {kPhase2});
    EXPECT_NEAR(top, d.py(-37), 1);
    EXPECT_NEAR(bottom, d.py(-42), 1);
    const auto [top1, bottom1] = rowsOfColors(d, {kPhase1});
    EXPECT_NEAR(top1, d.py(-17), 1);
    EXPECT_NEAR(bottom1, d.py(-22), 1);
}

TEST(PaperFigure, StrokesAndLegendEntriesAreDrawnAsSet)
{
    const PatternData pattern = twoEqualPeaks();
    const Drawn plain = draw(pattern, GraphSettings{});
    GraphSettings settings;
    settings.line_width.setText("2.88");  // 4 pixels at 100 dots per inch
    settings.legend_calculated.setText("");
    settings.legend_difference.setText("Difference");
    const Drawn set = draw(pattern, settings);

    // In a quiet stretch the difference curve is one pixel thick by default, four when set.
    const auto thickness = [](const Drawn& d) {
        const QRect column(d.px(45), d.py(-35) - 8, 1, 17);
        return tinted(d.image, kDifference, column);
    };
    EXPECT_LE(thickness(plain), 2);
    EXPECT_GE(thickness(set), 4);

    // The legend holds the observed entry and the difference's, no calculated one.
    ASSERT_EQ(plain.canvas->legend->itemCount(), 2);
    ASSERT_EQ(set.canvas->legend->itemCount(), 2);
    const QRect box = set.canvas->legend->outerRect().adjusted(2, 2, -2, -2);
    EXPECT_GT(tinted(set.image, kDifference, box), 10);
    EXPECT_EQ(tinted(set.image, kCalculated, box), 0);
    EXPECT_GT(tinted(plain.image, kCalculated, plain.canvas->legend->outerRect()), 10);
}

TEST(PaperFigure, TheMagnifiedPartIsTheFactorHigherWithItsLineAndLabel)
{
    const PatternData pattern = twoEqualPeaks();
    const Drawn plain = draw(pattern, GraphSettings{});
    GraphSettings settings;
    settings.magnify_from.setText("45");
    settings.magnify_factor.setText("3");
    const Drawn magnified = draw(pattern, settings);

    // The peaks at 30 and 60 are equal without magnification, and the one at 60 is three times
    // higher above the zero line with it; the one at 30 stays.
    const auto height = [](const Drawn& d, double x) { return d.py(0) - topOfColor(d, kCalculated, x); };
    EXPECT_NEAR(height(plain, 60), height(plain, 30), 2);
    EXPECT_NEAR(height(magnified, 30), height(plain, 30), 2);
    EXPECT_NEAR(height(magnified, 60), 3.0 * height(plain, 60), 4);

    // A dashed line at 45 degrees across the axes: ink on part of its column, not all of it.
    const QRect axes = magnified.canvas->axesPixels();
    const int line = inkIn(magnified.image, QRect(magnified.px(45) - 1, axes.top() + 2, 3, axes.height() - 4));
    EXPECT_GT(line, axes.height() / 4);
    EXPECT_LT(line, 3 * axes.height() / 2);
    EXPECT_LT(inkIn(plain.image, QRect(plain.px(45) - 1, axes.top() + 2, 3, axes.height() - 4)), axes.height() / 8);
    // "×3" just right of the line's top.
    const QRect label(magnified.px(45) + 2, axes.top() + 1, 40, 30);
    EXPECT_GT(inkIn(magnified.image, label), 15);
    EXPECT_EQ(inkIn(plain.image, label), 0);
}

TEST(PaperFigure, APhaseNameSitsBesideItsRow)
{
    PatternData pattern = twoEqualPeaks();
    pattern.reflections = {20, 25, 40, 60, 79.5};
    pattern.phase = {1, 1, 2, 2, 2};
    GraphSettings settings;
    settings.phase_names = {{1, "MMM"}, {2, "WWW"}};
    const Drawn named = draw(pattern, settings);
    const Drawn plain = draw(pattern, GraphSettings{});

    // Phase 1 ends at 25 degrees: its name follows, in its colour and within its row.
    const QRect rightOfRow1(named.px(25) + 3, named.py(-2), named.px(45) - named.px(25), named.py(-12) - named.py(-2));
    EXPECT_GT(tinted(named.image, kPhase1, rightOfRow1), 20);
    EXPECT_EQ(tinted(plain.image, kPhase1, rightOfRow1), 0);
    // Phase 2 reaches the right end of the axes: its name goes left of its first mark instead.
    const QRect leftOfRow2(named.px(25), named.py(-12), named.px(40) - 3 - named.px(25), named.py(-22) - named.py(-12));
    EXPECT_GT(tinted(named.image, kPhase2, leftOfRow2), 20);
    EXPECT_EQ(tinted(plain.image, kPhase2, leftOfRow2), 0);
    // Nothing of either name outside its row.
    const QRect belowRows(named.px(10), named.py(-25), named.px(80) - named.px(10), named.py(-30) - named.py(-25));
    EXPECT_EQ(tinted(named.image, kPhase1, belowRows) + tinted(named.image, kPhase2, belowRows), 0);
}

TEST(PaperFigure, TheWindowAppliesAPresetAndNamesAPhaseFromThePaperSettings)
{
    LoadedWindowFixture f(1500);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;

    QMenu* presets = nullptr;
    for (QAction* menu : w.menuBar()->actions())
        for (QAction* entry : menu->menu()->actions())
            if (entry->text() == "Style Presets")
                presets = entry->menu();
    ASSERT_NE(presets, nullptr);
    ASSERT_EQ(presets->actions().size(), 13);
    EXPECT_EQ(presets->actions().front()->text(), "iucr-single — IUCr journals, single column, 88.5 mm");
    presets->actions().front()->trigger();
    EXPECT_EQ(w.canvas()->figureSize(), QSize(348, 255));
    EXPECT_EQ(w.statusBar()->currentMessage(), "Style preset iucr-single applied; Arial is not installed; drawn in "
                                               "Liberation Sans, a metric twin (the same widths)");

    // A name typed into the paper settings is drawn at the Close, beside its row.
    w.edit_paper_settings();
    PaperSettingsWindow* top = w.parts().TopPaper;
    ASSERT_NE(top, nullptr);
    const QImage before = renderCanvas(w);
    QTest::keyClicks(top->phaseNameEntries()[0], "LaB$_6$");
    EXPECT_EQ(w.session().settings.phase_names, (PhaseNames{{1, "LaB$_6$"}}));
    top->close_update_graph();
    const QImage after = renderCanvas(w);
    // Right of the row's one mark, at 15 degrees, in the preset's colour of phase 1; the row's
    // height follows the legend's text size in print.
    FigureCanvas& canvas = *w.canvas();
    const MarkGroup* row = nullptr;
    for (QObject* child : canvas.children())
        if (auto* names = dynamic_cast<PhaseLabels*>(child))
            row = &names->row(0);
    ASSERT_NE(row, nullptr);
    const int left = qRound(canvas.xAxis->coordToPixel(15)) + 2;
    const QRect row1(left, qRound(canvas.yAxis->coordToPixel(row->top)), qRound(canvas.xAxis->coordToPixel(40)) - left,
                     qRound(canvas.yAxis->coordToPixel(row->bottom) - canvas.yAxis->coordToPixel(row->top)));
    const QColor phase1(QString::fromStdString(w.session().colors.reflectionColor(1)));
    EXPECT_EQ(tinted(before, phase1, row1), 0);
    EXPECT_GT(tinted(after, phase1, row1), 20);

    // Text too small for print is said, not refused.
    w.session().settings.font_size_ticks.setText("4");
    EXPECT_TRUE(w.presenter().redraw());
    EXPECT_TRUE(w.statusBar()->currentMessage().contains("Font Size Ticks 4 points: text smaller than 5 points"))
        << w.statusBar()->currentMessage().toStdString();
}

TEST(PaperFigure, TheStatusBarSaysWhatTheSettingsDrawNothingFor)
{
    LoadedWindowFixture f(1500);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;

    // The sample pattern has phases 1 to 3 and angles up to 80 degrees.
    w.session().settings.phase_names = {{2, "Si"}, {5, "Al"}};
    w.session().settings.magnify_from.setText("85");
    w.session().settings.magnify_factor.setText("5");
    EXPECT_TRUE(w.presenter().redraw());
    EXPECT_EQ(w.statusBar()->currentMessage(),
              "the magnified region from 85 degrees starts beyond the pattern's last angle, 80 degrees: nothing is "
              "magnified; the pattern has no reflections of phase 5: its name 'Al' is not drawn");

    // Once every setting draws something, nothing is said.
    w.session().settings.phase_names = {{2, "Si"}};
    w.session().settings.magnify_from.setText("60");
    EXPECT_TRUE(w.presenter().redraw());
    EXPECT_EQ(w.statusBar()->currentMessage(), "");
}
