// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "draw/CurveLayers.h"
#include "draw/FigureBuilder.h"
#include "draw/FigureCanvas.h"
#include "figure/FigureModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace velquin;

namespace {

// 2 x 10^5 points from 10 to 90 degrees: about 250 points per pixel column over the full range,
// wide and narrow peaks, noise, and a residual with dips below its baseline.
PatternData noisyPeaks()
{
    constexpr std::size_t kPoints = 200000;
    PatternData p;
    std::uint32_t seed = 99;
    for (std::size_t i = 0; i < kPoints; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double noise = double(seed >> 9) / double(1u << 23) - 0.5;
        const double angle = 10.0 + 80.0 * double(i) / double(kPoints - 1);
        double calc = 150.0;
        for (int k = 0; k < 12; ++k) {
            const double width = k % 3 == 0 ? 0.4 : 0.05;
            calc += (600.0 + 250.0 * k) * std::exp(-std::pow((angle - (14.0 + 6.3 * k)) / width, 2));
        }
        const double observed = calc * (1.0 + 0.08 * noise) + 30.0 * noise;
        p.angle.push_back(angle);
        p.intensity.push_back(observed);
        p.intensity_ref.push_back(calc);
        p.residual.push_back(observed - calc);
    }
    return p;
}

QImage draw(const PatternData& pattern, const MainFields& fields, bool reduce)
{
    setDataReduction(reduce);
    Result<FigureModel> model = checkedPatternFigure(pattern, GraphSettings{}, PlotColors{}, fields);
    EXPECT_TRUE(model.ok());
    FigureCanvas canvas;
    buildFigure(std::move(model).value(), canvas);
    QImage image = canvas.toPixmap(1000, 600, 1.0).toImage().convertToFormat(QImage::Format_RGB32);
    setDataReduction(true);
    return image;
}

void makeGaps(PatternData& p)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto gap = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            p.intensity[i] = p.intensity_ref[i] = p.residual[i] = nan;
    };
    gap(50000, 60000);  // a wide gap, about 40 pixel columns
    for (std::size_t i = 100000; i < 110000; i += 997)
        gap(i, i + 1);  // single missing points inside a dense stretch
    gap(0, 1);
    gap(p.angle.size() - 1, p.angle.size());
}

struct Case {
    const char* name;
    std::function<void(PatternData&)> change;
    MainFields fields;
    // Few points per column: the reduction keeps nearly every point, so nearly every pixel agrees.
    bool sparse;
};

std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.name;
}

const Case kCases[] = {
    {"FullRange", {}, {}, false},
    {"ZoomedIn", {}, {"", "", "40", "42.5", "", ""}, true},
    {"ReversedAngles", {}, {"", "", "90", "10", "", ""}, false},
    {"ReversedAnglesZoomedIn", {}, {"", "", "47.5", "45", "", ""}, true},
    {"ReversedIntensity", {}, {"", "", "", "", "120", "-60"}, false},
    {"RangeBeyondTheData", {}, {"", "", "-40", "160", "", ""}, false},
    {"DataOffBothSides", {}, {"", "", "30", "31", "", ""}, true},
    {"Gaps", makeGaps, {}, false},
    {"GapsZoomedIn", makeGaps, {"", "", "29", "33", "", ""}, true},
    {"UnsortedAngles",
     [](PatternData& p) {
         for (std::size_t i = 1000; i + 1 < p.angle.size(); i += 5000) {
             std::swap(p.angle[i], p.angle[i + 1]);
         }
     },
     {},
     false},
    {"NonFiniteAngle", [](PatternData& p) { p.angle[70000] = std::numeric_limits<double>::infinity(); }, {}, false},
};

// Rows of the first and last drawn pixel of a column of the axes' inside.
std::pair<int, int> drawnExtent(const QImage& image, int x)
{
    int top = -1, bottom = -1;
    for (int y = 56; y < 460; ++y) {
        if (image.pixel(x, y) != qRgb(255, 255, 255)) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    return {top, bottom};
}

}  // namespace

class ReducedDrawingCases : public ::testing::TestWithParam<Case> {};

INSTANTIATE_TEST_SUITE_P(Cases, ReducedDrawingCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ReducedDrawingCases, AgreesWithDrawingEveryPoint)
{
    PatternData pattern = noisyPeaks();
    if (GetParam().change)
        GetParam().change(pattern);
    const QImage full = draw(pattern, GetParam().fields, false);
    const QImage reduced = draw(pattern, GetParam().fields, true);
    ASSERT_EQ(full.size(), reduced.size());

    long differing = 0;
    for (int y = 0; y < full.height(); ++y) {
        for (int x = 0; x < full.width(); ++x) {
            const QRgb a = full.pixel(x, y), b = reduced.pixel(x, y);
            differing += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                   std::abs(qBlue(a) - qBlue(b))}) > 8;
        }
    }
    // Dense stretches differ in the fringes of their bands, never by whole strokes.
    const double share = double(differing) / double(full.width() * full.height());
    EXPECT_LE(share, GetParam().sparse ? 0.001 : 0.03) << differing << " pixels differ";

    // Nothing is lost or added at the top or bottom of any column: no peak, no dip, no stroke
    // across a gap, no stretch drawn where it does not belong. The full drawing's pile of
    // strokes may reach one faint fringe row further below a dense noisy dip.
    for (int x = 181; x < 959; ++x) {
        const auto [fullTop, fullBottom] = drawnExtent(full, x);
        const auto [top, bottom] = drawnExtent(reduced, x);
        EXPECT_EQ(top, fullTop) << "column " << x;
        EXPECT_NEAR(bottom, fullBottom, 1) << "column " << x;
    }
}
