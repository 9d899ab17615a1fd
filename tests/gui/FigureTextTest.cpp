// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "draw/FigureCanvas.h"

#include <queue>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace velquin;
using namespace velquin::test;

namespace {

// Text is black; its antialiased edges fade to white. Coloured curves and marks are not ink.
bool isInk(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return std::max({c.red(), c.green(), c.blue()}) < 140;
}

// The bounding box of the ink inside `area`; null when there is none.
QRect inkBounds(const QImage& image, const QRect& area)
{
    const QRect clipped = area.intersected(image.rect());
    QRect box;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (isInk(image, x, y))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// The glyphs inside `area`: boxes of connected ink, left to right, without specks of a pixel
// or two that antialiasing leaves between close glyphs.
std::vector<QRect> glyphs(const QImage& image, const QRect& area)
{
    const QRect clipped = area.intersected(image.rect());
    std::vector<bool> seen(std::size_t(clipped.width() * clipped.height()), false);
    auto index = [&](int x, int y) {
        return std::size_t((y - clipped.top()) * clipped.width() + (x - clipped.left()));
    };
    std::vector<QRect> found;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (seen[index(x, y)] || !isInk(image, x, y))
                continue;
            QRect box;
            std::queue<QPoint> todo;
            todo.push({x, y});
            seen[index(x, y)] = true;
            while (!todo.empty()) {
                const QPoint p = todo.front();
                todo.pop();
                box = box.united(QRect(p, QSize(1, 1)));
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q(p.x() + dx, p.y() + dy);
                        if (clipped.contains(q) && !seen[index(q.x(), q.y())] && isInk(image, q.x(), q.y())) {
                            seen[index(q.x(), q.y())] = true;
                            todo.push(q);
                        }
                    }
                }
            }
            if (box.width() > 2 || box.height() > 2)
                found.push_back(box);
        }
    }
    std::sort(found.begin(), found.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
    return found;
}

// Where the label of legend row `row` is drawn: right of its sample.
QRect legendLabelArea(const FigureCanvas& canvas, int row)
{
    const QCPLegend* legend = canvas.legend;
    const QRect item = legend->item(row)->rect();
    const int textLeft = item.left() + legend->iconSize().width() + legend->iconTextPadding();
    return QRect(QPoint(textLeft, item.top()), item.bottomRight());
}

// Heights in pixels of the ink of the figure's three kinds of text.
struct TextHeights {
    int axisTitle = 0;
    int tickLabel = 0;
    int legend = 0;
};

TextHeights measureText(const GraphSettings& settings)
{
    const auto canvas = patternCanvas(300, settings);
    const QImage image = renderFigure(*canvas);
    const QRect axes = canvas->axesPixels();
    // Below the axis, under the tick at 20 degrees (away from the centred title), past the tick mark.
    const int tick = qRound(canvas->xAxis->coordToPixel(20));
    const QRect tickLabel = inkBounds(image, QRect(tick - 40, axes.bottom() + 8, 80, 150));
    // The x-axis title: centred below the tick labels.
    const QRect title = inkBounds(image, QRect(QPoint(axes.center().x() - 250, tickLabel.bottom() + 3),
                                               QPoint(axes.center().x() + 250, image.height() - 1)));
    // The "Refinement" row of the legend.
    const QRect legend = inkBounds(image, legendLabelArea(*canvas, 1));
    return {title.height(), tickLabel.height(), legend.height()};
}

}  // namespace

TEST(FigureText, EachFontSizeReachesItsOwnText)
{
    GraphSettings base;
    base.font_size_axes.setText("12");
    base.font_size_ticks.setText("12");
    base.font_size_legend.setText("12");
    const TextHeights small = measureText(base);
    ASSERT_GT(small.axisTitle, 5);
    ASSERT_GT(small.tickLabel, 5);
    ASSERT_GT(small.legend, 5);

    struct Case {
        const char* name;
        LiveSetting GraphSettings::*size;
        int TextHeights::*grows;
    };
    const Case cases[] = {
        {"axes titles", &GraphSettings::font_size_axes, &TextHeights::axisTitle},
        {"tick labels", &GraphSettings::font_size_ticks, &TextHeights::tickLabel},
        {"legend", &GraphSettings::font_size_legend, &TextHeights::legend},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphSettings settings = base;
        (settings.*c.size).setText("24");
        const TextHeights large = measureText(settings);
        for (int TextHeights::*text : {&TextHeights::axisTitle, &TextHeights::tickLabel, &TextHeights::legend}) {
            if (text == c.grows) {
                EXPECT_NEAR(double(large.*text) / (small.*text), 2.0, 0.35) << large.*text << " from " << small.*text;
            } else {
                EXPECT_NEAR(large.*text, small.*text, 1);
            }
        }
    }
}

TEST(FigureText, LegendSetsTheCompoundAsMath)
{
    const auto canvas = patternCanvas(300, {}, "$Fe_2O_3$");
    const QImage image = renderFigure(*canvas);
    const std::vector<QRect> found = glyphs(image, legendLabelArea(*canvas, 0));
    // F, e, 2, O, 3: no dollar or underscore shown.
    ASSERT_EQ(found.size(), 5u);
    const QRect &f = found[0], &e = found[1], &two = found[2], &o = found[3], &three = found[4];
    // Each subscript hangs below the base line of the letter before it and is smaller than a capital.
    EXPECT_GT(two.bottom(), e.bottom() + 1);
    EXPECT_GT(three.bottom(), o.bottom() + 1);
    EXPECT_LT(two.height(), f.height());
    EXPECT_LT(three.height(), o.height());
    // The letters stand on one base line.
    EXPECT_NEAR(f.bottom(), o.bottom(), 1);
}
