// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "draw/CurveLayers.h"
#include "draw/FigureBuilder.h"
#include "draw/FigureCanvas.h"
#include "figure/FigureModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace velquin;

namespace {

// A dense synthetic pattern: narrow peaks on a noisy background, 10^5 points.
PatternData densePattern(std::size_t points)
{
    PatternData p;
    std::uint32_t seed = 12345;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1u << 24) - 0.5;
    };
    for (std::size_t i = 0; i < points; ++i) {
        const double angle = 10.0 + 80.0 * double(i) / double(points - 1);
        double peaks = 0;
        for (int k = 0; k < 40; ++k) {
            const double centre = 12.0 + 1.9 * k;
            peaks += (1000.0 + 300.0 * (k % 7)) * std::exp(-std::pow((angle - centre) / 0.03, 2));
        }
        const double calc = 200.0 + peaks;
        p.angle.push_back(angle);
        p.intensity.push_back(calc + 40.0 * noise());
        p.intensity_ref.push_back(calc);
        p.residual.push_back(p.intensity.back() - calc);
    }
    return p;
}

QImage render(const PatternData& pattern, bool reduce)
{
    setDataReduction(reduce);
    FigureModel model = *checkedPatternFigure(pattern, GraphSettings{}, PlotColors{}, {});
    FigureCanvas canvas;
    buildFigure(std::move(model), canvas);
    QImage image = canvas.toPixmap(1000, 600, 1.0).toImage().convertToFormat(QImage::Format_RGB32);
    setDataReduction(true);
    return image;
}

}  // namespace

class FaithfulDrawing : public ::testing::TestWithParam<std::size_t> {};

// 10^5 points is about two points per reduction bin; 10^6 points is where the reduction does
// most of its work. There the full drawing piles up one-pixel antialiased segments over each
// other, which darkens the fringes of dense stretches beyond what any thinner drawing matches,
// so at that size only the shape is held to: no peak maximum may be lost.
INSTANTIATE_TEST_SUITE_P(Sizes, FaithfulDrawing, ::testing::Values(std::size_t(100000), std::size_t(1000000)));

TEST_P(FaithfulDrawing, ReducedDrawingMatchesTheFullOne)
{
    const PatternData pattern = densePattern(GetParam());
    const QImage full = render(pattern, false);
    const QImage reduced = render(pattern, true);
    ASSERT_EQ(full.size(), reduced.size());

    // Antialiased strokes through fewer points differ in the last grey levels of their fringes;
    // a pixel counts as different when a channel is off by more than 8 of 255 levels.
    long differing = 0, anyDifference = 0;
    for (int y = 0; y < full.height(); ++y) {
        for (int x = 0; x < full.width(); ++x) {
            const QRgb a = full.pixel(x, y), b = reduced.pixel(x, y);
            const int most =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            anyDifference += most > 0;
            differing += most > 8;
        }
    }
    const double share = double(differing) / double(full.width() * full.height());
    if (GetParam() <= 100000) {
        EXPECT_LE(share, 0.001) << differing << " pixels differ";
    }
    RecordProperty("pixels_differing_visibly", int(differing));
    RecordProperty("pixels_differing_at_all", int(anyDifference));

    // No peak maximum is lost: in every column the topmost drawn pixel is the same.
    for (int x = 181; x < 959; ++x) {
        auto top = [x](const QImage& image) {
            for (int y = 55; y < 460; ++y)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return y;
            return -1;
        };
        EXPECT_EQ(top(reduced), top(full)) << "column " << x;
    }
}
