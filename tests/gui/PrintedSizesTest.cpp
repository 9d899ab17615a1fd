// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "draw/FigureBuilder.h"
#include "draw/FigureCanvas.h"
#include "draw/FigureExport.h"
#include "draw/FontResolver.h"
#include "figure/MathText.h"
#include "session/InputChecks.h"
#include "session/Session.h"

#include <QFontDatabase>
#include <QPainter>
#include <QRegularExpression>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

using namespace velquin;
using namespace velquin::test;

namespace {

// The sizes at which a PDF file sets its text, in points: each Tf size through the text matrix
// and the transformations in force.
std::vector<double> pdfTextSizes(const QByteArray& pdf)
{
    std::vector<double> sizes;
    for (const QByteArray& content : pdfStreams(pdf)) {
        if (!content.contains(" Tf"))
            continue;
        std::vector<QTransform> saved;
        QTransform ctm;
        double fontSize = 0;
        std::vector<double> operands;
        for (const QByteArray& token : content.simplified().split(' ')) {
            bool number = false;
            const double value = token.toDouble(&number);
            if (number) {
                operands.push_back(value);
                continue;
            }
            if (token == "q")
                saved.push_back(ctm);
            else if (token == "Q" && !saved.empty()) {
                ctm = saved.back();
                saved.pop_back();
            } else if (token == "cm" && operands.size() >= 6) {
                const double* m = &operands[operands.size() - 6];
                ctm = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]) * ctm;
            } else if (token == "Tf" && !operands.empty())
                fontSize = operands.back();
            else if (token == "Tm" && operands.size() >= 6) {
                const double* m = &operands[operands.size() - 6];
                const QTransform text(m[0], m[1], m[2], m[3], m[4], m[5]);
                sizes.push_back(fontSize * std::sqrt(std::abs((text * ctm).determinant())));
            }
            if (!token.startsWith('/'))
                operands.clear();
        }
    }
    return sizes;
}

// The rows of an image region that hold ink (grey below `threshold`), first to last; 0 when none does.
int inkHeight(const QImage& image, const QRect& region, int threshold = 128)
{
    int first = -1, last = -1;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (qGray(image.pixel(x, y)) < threshold) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// The ink height of the digits in `family` set at `pixels`, as a reference.
int digitHeight(const std::string& family, int pixels)
{
    QFont font = figureFont(family, 12);
    font.setPixelSize(pixels);
    QImage image(pixels * 12, pixels * 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(pixels, 2 * pixels), QStringLiteral("0123456789"));
    painter.end();
    return inkHeight(image, image.rect());
}

QByteArray exported(FigureCanvas& canvas, const QTemporaryDir& dir, const QString& name, int dpi)
{
    const QString path = dir.filePath(name);
    const auto written = exportFigure(canvas, path.toStdString(), dpi);
    EXPECT_TRUE(written) << written.error().message();
    return bytesOf(path);
}

}  // namespace

// A Nature single-column figure: its texts print at the sizes the preset asks for, in points.
TEST(PrintedSizes, JournalFigureInSvgKeepsItsPoints)
{
    Session session;
    ASSERT_TRUE(session.applyPreset("nature-single"));
    const auto canvas = patternCanvas(400, session.settings, "Fe$_3$O$_4$");
    ASSERT_TRUE(canvas);
    QTemporaryDir dir;
    const std::vector<PrintedText> texts = svgTexts(exported(*canvas, dir, "n.svg", 300));
    ASSERT_FALSE(texts.empty());
    static const QRegularExpression number(QStringLiteral("^[0-9]{2,}$"));
    int ticks = 0, scripts = 0, titles = 0;
    for (const PrintedText& t : texts) {
        SCOPED_TRACE(t.text.toStdString());
        EXPECT_GE(t.points, 5.0 - 0.005);
        if (number.match(t.text).hasMatch()) {
            EXPECT_NEAR(t.points, 6.0, 0.005);  // tick labels
            ++ticks;
        } else if (t.text == "3" || t.text == "4") {
            EXPECT_NEAR(t.points, 5.0, 0.005);  // the compound's subscripts, at 6 pt in the legend
            ++scripts;
        } else if (t.text.contains(QStringLiteral("Intensity")) || t.text.contains(QStringLiteral("deg"))) {
            EXPECT_NEAR(t.points, 7.0, 0.005);  // axis titles
            ++titles;
        }
    }
    EXPECT_GE(ticks, 4);
    EXPECT_EQ(scripts, 2);
    EXPECT_GE(titles, 2);
}

// Text of every size prints at that size in every format: exactly in PDF and SVG, within a
// pixel in images at 600 dpi.
TEST(PrintedSizes, EveryFormatPrintsTheSizeAsked)
{
    const double sizes[] = {5, 6, 7, 9.5};
    const char* const rasters[] = {"png", "tif", "jpg"};
    QTemporaryDir dir;
    for (double points : sizes) {
        SCOPED_TRACE(points);
        GraphSettings settings;
        const QString size = QString::number(points);
        for (LiveSetting GraphSettings::*member :
             {&GraphSettings::font_size_axes, &GraphSettings::font_size_ticks, &GraphSettings::font_size_legend})
            (settings.*member).setText(size.toStdString());
        settings.size_x.setText("3.5");
        settings.size_y.setText("2.5");
        const auto canvas = patternCanvas(400, settings, "Fe$_3$O$_4$");
        ASSERT_TRUE(canvas);
        const std::set<double> expected{points, scriptPoints(points, 1)};
        const auto isExpected = [&](double printed) {
            return std::any_of(expected.begin(), expected.end(),
                               [&](double e) { return std::abs(printed - e) < 0.01; });
        };

        const std::vector<PrintedText> svg = svgTexts(exported(*canvas, dir, "f.svg", 100));
        ASSERT_FALSE(svg.empty());
        for (const PrintedText& t : svg)
            EXPECT_TRUE(isExpected(t.points)) << "svg: " << t.text.toStdString() << " at " << t.points;

        const std::vector<double> pdf = pdfTextSizes(exported(*canvas, dir, "f.pdf", 100));
        ASSERT_FALSE(pdf.empty());
        for (double printed : pdf)
            EXPECT_TRUE(isExpected(printed)) << "pdf: " << printed;

        // The x axis's tick labels: below its ticks and above its title.
        const int dpi = 600;
        const double scale = dpi / kFigureDpi;
        const QRect axes = canvas->axisRect()->rect();
        const double labelsTop = axes.bottom() + canvas->xAxis->tickLengthOut() + 1;
        const double labelsBottom = labelsTop + canvas->xAxis->tickLabelPadding() + pointsToFigurePixels(points) * 1.2;
        const QRect labels(QPoint(qRound(axes.left() * scale), qRound(labelsTop * scale)),
                           QPoint(qRound(axes.right() * scale), qRound(labelsBottom * scale)));
        const int reference = digitHeight(settings.initial_font, qRound(pointsToFigurePixels(points) * scale));
        for (const char* format : rasters) {
            const QString name = QStringLiteral("f.") + QLatin1String(format);
            exported(*canvas, dir, name, dpi);
            const QImage image(dir.filePath(name));
            ASSERT_EQ(image.width(), qRound(canvas->figureSize().width() * scale)) << format;
            EXPECT_NEAR(inkHeight(image, labels), reference, 1) << format;
        }
    }
}

// The frame's right side carries no ticks at any resolution, as on the screen and in PDF and SVG;
// the left side carries them at every one.
TEST(OneLook, OnlyTheLabelledSpinesCarryTicksAtAnyResolution)
{
    GraphSettings settings;
    settings.size_x.setText("4");
    settings.size_y.setText("3");
    const auto figure = checkGraphSettings(settings, DrawingKind::EmptyPlot);
    ASSERT_TRUE(figure);
    auto canvas = std::make_unique<FigureCanvas>();
    setUpFrame(*canvas, *figure, {10, 80}, {0, 1000}, "2$\\theta$ / deg.", "Intensity");
    canvas->replot();
    const QRect axes = canvas->axisRect()->rect();
    QTemporaryDir dir;
    for (int dpi : {100, 300, 600}) {
        SCOPED_TRACE(dpi);
        const double scale = dpi / kFigureDpi;
        const QString name = QStringLiteral("t%1.png").arg(dpi);
        exported(*canvas, dir, name, dpi);
        const QImage image = QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull());
        // The spines' outer and inner edges, in image pixels, and a pixel to spare.
        const double halfSpine = pointsToFigurePixels(0.8) * scale / 2;
        const int leftOuter = int(std::floor(axes.left() * scale - halfSpine)) - 1;
        const int rightInner = int(std::floor(axes.right() * scale - halfSpine)) - 1;
        int leftTicks = 0;
        for (double tick : canvas->yAxis->tickVector()) {
            // The ends of the range are on the top and bottom spines.
            const double py = canvas->yAxis->coordToPixel(tick);
            if (py < axes.top() + 2 || py > axes.bottom() - 2)
                continue;
            const int y = qRound(py * scale);
            // Left of the left spine, a tick; just left of the right spine, nothing at that height.
            const QRect outside(QPoint(leftOuter - qRound(2 * scale), y - 1), QPoint(leftOuter - 1, y + 1));
            const QRect inside(QPoint(rightInner - qRound(2 * scale), y - 1), QPoint(rightInner - 1, y + 1));
            if (inkHeight(image, outside) > 0)
                ++leftTicks;
            EXPECT_EQ(inkHeight(image, inside, 250), 0) << "at " << tick;
        }
        EXPECT_GE(leftTicks, 3);
    }
}
