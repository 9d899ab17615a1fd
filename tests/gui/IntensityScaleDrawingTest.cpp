// SPDX-License-Identifier: GPL-3.0-or-later
// Square-root and log intensity as drawn: a quarter of the top half-way up the strip, the
// difference linear below it, the ticks at round percents.
#include "TestSupport.h"

#include "draw/FigureBuilder.h"
#include "draw/FigureCanvas.h"
#include "draw/FontResolver.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velquin;
using namespace velquin::test;

namespace {

// Peaks of 400 at 30 degrees and of 100 (25 % of the top) at 50 on a background of 4 (1 %).
PatternData twoPeaks()
{
    PatternData p;
    for (int i = 0; i <= 700; ++i) {
        const double angle = 10.0 + 0.1 * i;
        const double peak = 396.0 * std::exp(-std::pow((angle - 30) / 0.4, 2)) +
                            96.0 * std::exp(-std::pow((angle - 50) / 0.4, 2));
        p.angle.push_back(angle);
        p.intensity.push_back(4 + peak);
        p.intensity_ref.push_back(4 + 0.98 * peak);
        p.residual.push_back(p.intensity.back() - p.intensity_ref.back());
    }
    return p;
}

std::unique_ptr<FigureCanvas> drawn(const PatternData& p, const char* scale)
{
    GraphSettings s;
    s.y_scale.setText(scale);
    s.legend.setText("none");
    auto model = checkedPatternFigure(p, s, PlotColors{}, MainFields{});
    if (!model)
        return nullptr;
    auto canvas = std::make_unique<FigureCanvas>();
    buildFigure(std::move(model).value(), *canvas);
    canvas->replot();
    return canvas;
}

}  // namespace

TEST(IntensityScaleDrawing, AQuarterOfTheTopStandsHalfWayUpOnASquareRootScale)
{
    const PatternData p = twoPeaks();
    auto canvas = drawn(p, "sqrt");
    ASSERT_TRUE(canvas);
    const QImage image = renderFigure(*canvas);
    const auto row = [&](double height) { return canvas->yAxis->coordToPixel(height); };
    const int column = qRound(canvas->xAxis->coordToPixel(50));
    // Half-way between the strip's bottom (0 %) and its top (100 %), measured in pixels.
    const int halfWay = qRound((row(0) + row(100)) / 2);
    // The highest marker of the peak, not a quarter of the way up as a linear scale draws it.
    int highest = -1;
    for (int y = qRound(row(100)); y < qRound(row(0)) && highest < 0; ++y)
        if (countColor(image, Qt::black, QRect(column - 4, y, 9, 1), 100) > 0)
            highest = y;
    // A "+" marker reaches half its size above its point.
    EXPECT_NEAR(highest, halfWay - pointsToFigurePixels(std::sqrt(kDefaultMarkerArea)) / 2, 3);

    // The ticks: 0, 25 and 100 % in the strip, the difference's own below the rows' strip.
    auto ticker = canvas->yAxis->ticker().dynamicCast<QCPAxisTickerText>();
    ASSERT_TRUE(ticker);
    const QMap<double, QString> ticks = ticker->ticks();
    EXPECT_EQ(ticks.value(50), "25");
    EXPECT_EQ(ticks.value(100), "100");
    EXPECT_EQ(ticks.value(0), "0");
    const auto below = std::count_if(ticks.keyBegin(), ticks.keyEnd(), [](double h) { return h < 0; });
    EXPECT_GE(below, 1) << "the difference's zero line";

    // The difference curve runs below the strip, as auto places it, in its linear percent.
    auto linear = drawn(p, "linear");
    ASSERT_TRUE(linear);
    EXPECT_FALSE(linear->yAxis->ticker().dynamicCast<QCPAxisTickerText>()) << "a linear axis ticks as always";
}

TEST(IntensityScaleDrawing, ALogScaleTicksAtDecades)
{
    auto canvas = drawn(twoPeaks(), "log");
    ASSERT_TRUE(canvas);
    auto ticker = canvas->yAxis->ticker().dynamicCast<QCPAxisTickerText>();
    ASSERT_TRUE(ticker);
    QStringList decades;
    const QMap<double, QString> ticks = ticker->ticks();
    for (auto tick = ticks.begin(); tick != ticks.end(); ++tick)
        if (tick.key() >= 0 && !tick.value().isEmpty())
            decades << tick.value();
    EXPECT_EQ(decades, (QStringList{"1", "10", "100"}));
    // 25 % at 50 log10(25) of the strip: the 50-degree peak's top.
    const QImage image = renderFigure(*canvas);
    const int column = qRound(canvas->xAxis->coordToPixel(50));
    const int top = qRound(canvas->yAxis->coordToPixel(50 * std::log10(25.0)));
    EXPECT_GT(countColor(image, Qt::black, QRect(column - 4, top - 4, 9, 9), 100), 0);
}
