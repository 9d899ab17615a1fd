// SPDX-License-Identifier: GPL-3.0-or-later
// Q and d on the x axis as drawn: the peaks stand where their d says, d descending to the right.
#include "TestSupport.h"

#include "draw/FigureCanvas.h"
#include "figure/XQuantity.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velquin;
using namespace velquin::test;

namespace {

// The columns in a band of pixel rows where the colour is drawn, from `from` to `to`: their mean,
// or -1 where there is none.
double meanColumn(const QImage& image, const QColor& color, int from, int to, int top, int bottom)
{
    double sum = 0;
    int n = 0;
    for (int x = from; x <= to; ++x)
        if (countColor(image, color, QRect(x, top, 1, bottom - top + 1), 60) > 0) {
            sum += x;
            ++n;
        }
    return n > 0 ? sum / n : -1;
}

}  // namespace

TEST(XAxisQuantity, TheStrongestPeakStandsAtItsDOnADescendingAxis)
{
    GraphSettings s;
    s.x_quantity.setText("d");
    s.wavelength.setText("CuKa1");
    s.legend.setText("none");
    s.magnify_from.setText("2");  // the 55-degree peak (d 1.67) is magnified, the 30-degree one (d 2.98) is not
    s.magnify_factor.setText("1.5");
    auto canvas = patternCanvas(1400, s);
    ASSERT_TRUE(canvas);
    const QImage image = renderFigure(*canvas);
    const XAxisQuantity d{XQuantity::D, 1.5405929};

    // From the largest d (10 degrees) on the left to the smallest (80 degrees) on the right.
    EXPECT_TRUE(canvas->xAxis->rangeReversed());
    EXPECT_DOUBLE_EQ(canvas->xAxis->range().lower, d.fromAngle(80));
    EXPECT_DOUBLE_EQ(canvas->xAxis->range().upper, d.fromAngle(10));

    // Where the peak's d puts it in the axes, measured from their edges, not through the axis.
    const QRect axes = canvas->axisRect()->rect();
    const auto columnOf = [&](double angle) {
        return axes.left() +
               axes.width() * (d.fromAngle(10) - d.fromAngle(angle)) / (d.fromAngle(10) - d.fromAngle(80));
    };
    const QColor calculated(PlotColors{}.color_code.c_str());
    const auto row = [&](double percent) { return qRound(canvas->yAxis->coordToPixel(percent)); };
    // The calculated curve's top, 95 % of the highest point, in the band of its height.
    const double peak = meanColumn(image, calculated, axes.left(), axes.right(), row(96), row(93));
    EXPECT_NEAR(peak, columnOf(30), 2.0) << "30 degrees is d = " << d.fromAngle(30);
    // 2θ would have put it a third of the way across, far from there.
    EXPECT_GT(std::abs(peak - (axes.left() + axes.width() * 20.0 / 70.0)), 100);
    // The 55-degree peak right of it, magnified from 57 % to 85.5 % (0.95 x 60 x 1.5).
    const double magnified = meanColumn(image, calculated, int(columnOf(30)) + 10, axes.right(), row(87), row(84));
    EXPECT_NEAR(magnified, columnOf(55), 2.0);
    // Nothing reaches that high right of the peak but it.
    EXPECT_EQ(meanColumn(image, calculated, int(columnOf(55)) + 10, axes.right(), row(87), row(84)), -1);
}
