// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "draw/FigureBuilder.h"
#include "draw/FigureCanvas.h"
#include "draw/FigureLegend.h"
#include "pattern/PatternFile.h"
#include "plotarea/MarginsDialog.h"
#include "session/Session.h"
#include "session/StyleFile.h"
#include "session/StylePresets.h"

#include <QDoubleSpinBox>

#include <gtest/gtest.h>

using namespace velquin;
using namespace velquin::test;

namespace {

// The legend's border colour, and a run of it long enough that only the border draws it: text
// edges have greys of every shade, and black markers behind the legend's veil turn this grey,
// but neither in long straight runs.
const QColor kBorder(0xcc, 0xcc, 0xcc);
constexpr int kBorderRun = 30;

bool isBorder(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return std::abs(c.red() - kBorder.red()) + std::abs(c.green() - kBorder.green()) +
               std::abs(c.blue() - kBorder.blue()) <=
           12;
}

// The bounding box of the legend's border lines in a rendered figure; null when there is none.
QRect legendBorder(const QImage& image)
{
    QRect box;
    auto scan = [&](int outer, int inner, bool rows) {
        for (int o = 0; o < outer; ++o) {
            int run = 0;
            for (int i = 0; i < inner; ++i) {
                const bool on = rows ? isBorder(image, i, o) : isBorder(image, o, i);
                run = on ? run + 1 : 0;
                if (run >= kBorderRun) {
                    const QPoint p = rows ? QPoint(i, o) : QPoint(o, i);
                    box = box.united(QRect(p, QSize(1, 1)));
                    box = box.united(QRect(rows ? QPoint(i - run + 1, o) : QPoint(o, i - run + 1), QSize(1, 1)));
                }
            }
        }
    };
    scan(image.height(), image.width(), true);
    scan(image.width(), image.height(), false);
    return box;
}

}  // namespace

TEST(LegendFrame, StaysAtItsSpotInsideTheAxesWhateverTheMargins)
{
    struct Case {
        const char* name;
        QString compound;
        std::array<double, 4> margins;  // left, bottom, right, top as in the dialog; none when left < 0
        bool keepsCorner;               // room enough for the whole legend at its spot
        bool fitsTheFigure = true;      // the whole legend can be seen in the figure
    };
    const Case cases[] = {
        {"as drawn", "La$_2$O$_3$", {-1, 0, 0, 0}, true},
        {"axes shrunk to the lower left", "La$_2$O$_3$", {0.18, 0.23, 0.55, 0.6}, true},
        {"axes moved to the upper right", "La$_2$O$_3$", {0.6, 0.5, 0.99, 0.99}, true},
        {"axes smaller than the legend", "La$_2$O$_3$", {0.4, 0.4, 0.47, 0.44}, false},
        {"narrow axes", "", {0.4, 0.1, 0.6, 0.9}, false},
        {"a label far wider than the figure", repeated("$a_b$", 20000), {-1, 0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = patternCanvas(300, {}, c.compound.toStdString());
        ASSERT_NE(canvas, nullptr);
        const QRect drawn = legendBorder(renderFigure(*canvas));
        if (c.margins[0] >= 0) {
            MarginsDialog dialog(canvas.get());
            const QList<QDoubleSpinBox*> boxes = dialog.findChildren<QDoubleSpinBox*>();
            ASSERT_EQ(boxes.size(), 4);
            // Right and top first, so that no box is held back by the bounds of the old rectangle.
            for (int i : {2, 3, 0, 1})
                boxes[i]->setValue(c.margins[std::size_t(i)]);
        }
        const QRect axes = canvas->axesPixels();
        const QRect border = legendBorder(renderFigure(*canvas));
        ASSERT_FALSE(border.isNull());
        if (c.fitsTheFigure) {
            // The legend is never cut: in axes too small for it, it reaches beyond them whole.
            EXPECT_EQ(border.size(), drawn.size());
        }
        if (c.keepsCorner) {
            EXPECT_TRUE(axes.contains(border))
                << "legend " << border.x() << "," << border.y() << " " << border.width() << "x" << border.height()
                << " in axes " << axes.x() << "," << axes.y() << " " << axes.width() << "x" << axes.height();
            // The data leave the upper right corner free; the legend keeps to it and its size.
            const int rightGap = axes.right() - border.right(), topGap = border.top() - axes.top();
            EXPECT_NEAR(rightGap, topGap, 3);
            EXPECT_LT(std::max(rightGap, topGap), 15);
            EXPECT_EQ(border.size(), drawn.size());
        }
    }
}

namespace {

PatternData examplePattern()
{
    const std::string path = VELQUIN_EXAMPLES "/example-two-phases.txt";
    auto bytes = readFileBytes(path);
    EXPECT_TRUE(bytes) << bytes.error().message();
    auto pattern = parsePatternBytes(path, bytes->bytes());
    EXPECT_TRUE(pattern) << pattern.error().message();
    return pattern ? std::move(pattern).value() : PatternData{};
}

// Pixels in the box that are not the figure's white background.
int drawnPixels(const QImage& image, const QRect& box)
{
    int drawn = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (image.rect().contains(x, y) && image.pixelColor(x, y) != Qt::white)
                ++drawn;
    return drawn;
}

}  // namespace

TEST(LegendFrame, CoversNothingDrawnInTheDefaultAndTheJournalFigures)
{
    const PatternData pattern = examplePattern();
    ASSERT_FALSE(pattern.angle.empty());
    for (const char* preset : {"", "iucr-single", "nature-single", "acs-single"}) {
        for (const char* magnifyFrom : {"", "63.3"}) {
            SCOPED_TRACE(std::string(*preset ? preset : "default") + (*magnifyFrom ? ", magnified" : ""));
            GraphSettings settings;
            PlotColors colors;
            if (*preset) {
                auto style = parseStyle(findStylePreset(preset)->text, preset, settings, colors);
                ASSERT_TRUE(style) << style.error().message();
                settings = style->settings;
            }
            settings.magnify_from.setText(magnifyFrom);
            settings.magnify_factor.setText("4");
            auto model = checkedPatternFigure(pattern, settings, colors, MainFields{});
            ASSERT_TRUE(model) << model.error().message();
            FigureCanvas canvas;
            buildFigure(std::move(model).value(), canvas);
            canvas.replot();
            ASSERT_TRUE(canvas.legend->visible());
            const QRect legend = canvas.legend->outerRect();
            // The same figure without its legend has nothing where the legend was.
            canvas.legend->setVisible(false);
            EXPECT_EQ(drawnPixels(renderFigure(canvas), legend), 0)
                << "legend at " << legend.x() << "," << legend.y() << " " << legend.width() << "x" << legend.height();
        }
    }
}
