// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "draw/FigureCanvas.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <algorithm>

using namespace velquin;
using namespace velquin::test;

namespace {

// Pixel row of a y value and pixel column of an x value on the shown canvas.
int py(MainApplication& w, double y)
{
    // Reads the window's canvas anew at each call, because a redraw can put another canvas in its
    // place. A row or column found here fits only an image rendered from the same canvas.
    return qRound(w.canvas()->yAxis->coordToPixel(y));
}
int px(MainApplication& w, double x)
{
    return qRound(w.canvas()->xAxis->coordToPixel(x));
}

}  // namespace

// Goes through the upload dialog, then looks for each element as coloured pixels in small boxes
// whose places are worked out from axis coordinates.
TEST(PatternPlot, LoadDrawsAllElementsInTheirRowsAndColours)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    QTemporaryDir dir;
    // Reflections of phases 1 to 7 at 20, 30, ... 80 degrees.
    const QString path = writeFile(dir, "seven.txt", samplePattern(700, {1, 2, 3, 4, 5, 6, 7}));
    // samplePattern puts reflection i at 15 + 9 i degrees.
    f.dialogs->openAnswers = {path};
    w.presenter().upload();
    EXPECT_EQ(f.dialogs->titles.last(), "Open File");
    EXPECT_EQ(f.dialogs->filters.last(), "Text file (*.txt);;All files (*)");
    EXPECT_EQ(w.parts().filename->get_name(), path);
    ASSERT_EQ(w.session().pattern().pointCount(), 700u);

    // Set straight in the session, so it shows only after the replot below. Phase 4 must take it
    // up as well, since it shares the first colour.
    w.session().colors.color_code_reflection1 = "#ff8800";
    // Phase 7's mark reaches down to -72 and the lowest box looked at starts at -74, so a minimum
    // of -90 keeps all seven rows inside the axes.
    w.parts().minIntensity->set_name("-90");
    w.presenter().replot_graph();
    const QImage image = renderCanvas(w);
    const PlotColors& c = w.session().colors;
    // Phases 1 to 3 have their own colours, 4 and 5 start again with the first two, and 6 and 7
    // are plain blue. The pointers refer to the session's strings, which must not be changed while
    // this array is in use.
    const char* expected[] = {c.color_code_reflection1.c_str(),
                              c.color_code_reflection2.c_str(),
                              c.color_code_reflection3.c_str(),
                              c.color_code_reflection1.c_str(),
                              c.color_code_reflection2.c_str(),
                              "#0000ff",
                              "#0000ff"};
    for (int phase = 1; phase <= 7; ++phase) {
        const double x = 15.0 + 9.0 * (phase - 1);
        // A mark is 10 units long and ends at -2 - 10 * phase. For phase 1 that is -2 down to -12
        // with its middle at -7; the checks below look at 0, -11.5 and -14.
        const int row = py(w, 3.0 - 10.0 * phase);  // middle of the phase's row
        const QColor color(expected[phase - 1]);
        EXPECT_GE(countColor(image, color, QRect(px(w, x) - 2, row - 2, 5, 5), 60), 5) << "phase " << phase;
        // The mark stays within its row: nothing of it 2 units above its top.
        EXPECT_EQ(countColor(image, color, QRect(px(w, x) - 2, py(w, 10.0 - 10.0 * phase), 5, 2), 30), 0);
        // It reaches down to its bottom, and not 2 units below it.
        EXPECT_GE(countColor(image, color, QRect(px(w, x) - 2, py(w, -1.5 - 10.0 * phase) - 1, 5, 3), 60), 1)
            << "phase " << phase;
        // This box lies within the next phase's row, but stays empty because that phase's mark
        // stands 9 degrees further right.
        EXPECT_EQ(countColor(image, color, QRect(px(w, x) - 2, py(w, -4.0 - 10.0 * phase), 5, 2), 30), 0);
    }
    // The difference curve runs at -35 where observed and calculated agree (far from the peaks).
    // A one-pixel line between two pixel rows shares its colour between them: look for green tint.
    auto greenTint = [&image](int x, int y) {
        // White, grey and black give 0 and pure green gives 255. A green line split evenly between
        // two white rows leaves about 128 in each, still above the 100 asked for below.
        const QColor c = image.pixelColor(x, y);
        return c.green() - std::max(c.red(), c.blue());
    };
    const int zero = py(w, -35);
    EXPECT_GT(std::max({greenTint(px(w, 15), zero - 1), greenTint(px(w, 15), zero), greenTint(px(w, 15), zero + 1)}),
              100);
    EXPECT_EQ(greenTint(px(w, 15), py(w, -30)), 0);
    // The calculated curve passes through the top of the peak at 30 degrees (95 % of the highest point).
    EXPECT_GT(countColor(image, QColor(w.session().colors.color_code.c_str()),
                         QRect(px(w, 30) - 3, py(w, 95) - 4, 7, 9), 60),
              0);
    // Observed "+" markers in black near the peak top at 100 %.
    EXPECT_GT(countColor(image, Qt::black, QRect(px(w, 30) - 4, py(w, 100) - 4, 9, 9), 100), 0);
}

TEST(PatternPlot, RangesFromFieldsAndReversedAxes)
{
    LoadedWindowFixture f(200);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    EXPECT_EQ(w.canvas()->xAxis->range(), QCPRange(10, 80));
    EXPECT_FALSE(w.canvas()->xAxis->rangeReversed());

    // The bounds are entered the wrong way round on both axes, which is a request to reverse them
    // and not an error.
    w.parts().minAngle->set_name("60");
    w.parts().maxAngle->set_name("20");
    w.parts().minIntensity->set_name("100");
    w.parts().maxIntensity->set_name("-40");
    w.presenter().replot_graph();
    // QCPRange holds the smaller bound first, so 60 to 20 reads back as 20 to 60; the direction is
    // kept in rangeReversed alone.
    EXPECT_EQ(w.canvas()->xAxis->range(), QCPRange(20, 60));
    EXPECT_TRUE(w.canvas()->xAxis->rangeReversed());
    EXPECT_TRUE(w.canvas()->yAxis->rangeReversed());
    // The 30-degree peak now lies right of the 55-degree one.
    EXPECT_GT(px(w, 30), px(w, 55));
}

TEST(PatternPlot, LegendShowsTheCompoundAwayFromTheData)
{
    LoadedWindowFixture f(300);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    w.parts().compound->set_name("La$_2$O$_3$");
    w.presenter().replot_graph();
    QCPLegend* legend = w.canvas()->legend;
    ASSERT_TRUE(legend->visible());
    // The compound is the text of an entry, not an entry of its own, so naming it leaves the count
    // at two.
    EXPECT_EQ(legend->itemCount(), 2);
    const QRect box = legend->outerRect();
    // Peaks at 30 and 55 degrees: the upper right corner is free of data.
    EXPECT_GT(box.left(), px(w, 58));
    // Pixel rows count downwards, so a smaller value is higher: the legend's top is above the 100
    // % level.
    EXPECT_LT(box.top(), py(w, 100));
    const QImage image = renderCanvas(w);
    EXPECT_GT(countColor(image, Qt::black, box.adjusted(3, 3, -3, -3), 200), 20);  // the label text
}

TEST(PatternPlot, FailedLoadsChangeNothing)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    QTemporaryDir dir;
    const QString good = writeFile(dir, "good.txt", samplePattern(100));
    ASSERT_TRUE(w.presenter().loadFile(good));
    // A QPointer turns null when its canvas is deleted. The comparisons below therefore fail if
    // the figure was rebuilt, even if a new canvas came to lie at the old address.
    QPointer<FigureCanvas> shown = w.canvas();
    struct Case {
        QString name;
        QByteArray bytes;
        QString message;
    };
    const Case cases[] = {
        {"bad.txt", "header\n10 1 2\n11 abc 2\n", "bad.txt, line 3: field 2 'abc' is not a number"},
        {"phase.txt", "header\n10 1 2 10 2.0\n", "bad"},
        {"empty.txt", "header only\n", "no data lines"},
        {"blank.txt", "header\n10 1 2\n\n", "line 3"},
    };
    // The good file is not loaded again between cases, so each refusal must leave the pattern, the
    // file name and the canvas intact for the next one.
    for (const Case& c : cases) {
        const QString path = writeFile(dir, c.name, c.bytes);
        EXPECT_FALSE(w.presenter().loadFile(path));
        EXPECT_EQ(w.session().pattern().pointCount(), 100u);
        EXPECT_EQ(w.parts().filename->get_name(), good);
        EXPECT_EQ(w.canvas(), shown);
        const QString message = w.statusBar()->currentMessage();
        EXPECT_TRUE(message.startsWith(c.name)) << message.toStdString();
        if (c.message != "bad") {
            EXPECT_TRUE(message.contains(c.message)) << message.toStdString();
        }
    }
    EXPECT_FALSE(w.presenter().loadFile(dir.filePath("missing.txt")));
    EXPECT_TRUE(w.statusBar()->currentMessage().contains("missing.txt"))
        << w.statusBar()->currentMessage().toStdString();
    EXPECT_EQ(w.canvas(), shown);
}

TEST(PatternPlot, ReplotNeedsTwoPointsToolWindowsDrawOne)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    QTemporaryDir dir;
    ASSERT_TRUE(w.presenter().loadFile(writeFile(dir, "one.txt", "h\n30 100 90 30 1\n")));
    // A single angle gives a range without width, so the axis is opened by 1.5 degrees on either
    // side of 30.
    EXPECT_EQ(w.canvas()->xAxis->range(), QCPRange(28.5, 31.5));
    QPointer<FigureCanvas> shown = w.canvas();
    w.presenter().replot_graph();
    EXPECT_EQ(w.canvas(), shown);
    EXPECT_TRUE(w.presenter().redraw());
    // Holds whether the old canvas is still alive or already deleted, as the pointer is then null.
    EXPECT_NE(w.canvas(), shown);
}

TEST(PatternPlot, RefusedRangeKeepsTheFigure)
{
    LoadedWindowFixture f(50);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    QPointer<FigureCanvas> shown = w.canvas();
    // Covers values that are not finite, text that is no number, and a lone space. The space is
    // not the same as an empty field, which is accepted.
    for (const char* text : {"inf", "nan", "abc", " "}) {
        w.parts().maxAngle->set_name(text);
        w.presenter().replot_graph();
        EXPECT_EQ(w.canvas(), shown);
        EXPECT_TRUE(w.statusBar()->currentMessage().contains("Maximum Angle / deg"));
    }
}

TEST(PatternPlot, SameInputsGiveTheSameImage)
{
    LoadedWindowFixture f(500);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    const QImage first = renderCanvas(w);
    w.presenter().replot_graph();
    // QImage's comparison covers the whole picture, so a single differing pixel fails.
    EXPECT_EQ(renderCanvas(w), first);
}

TEST(SavePlot, WritesEachFormatAtTheFigureSize)
{
    LoadedWindowFixture f(300);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    const QTemporaryDir& dir = f.dir;
    struct Case {
        QString name;
        QString written;
        QByteArray format;
        const char* width;
        const char* height;
        QSize pixels;
    };
    // Pixels are inches times 100, so 4.5 x 3.25 gives 450 x 325. The extension picks the format
    // in either case of letters, and a name without one is written as PNG with .png added.
    const Case cases[] = {
        {"a.png", "a.png", "png", "10.0", "6.0", {1000, 600}},    {"b.JPG", "b.JPG", "jpeg", "4.5", "3.25", {450, 325}},
        {"c.jpeg", "c.jpeg", "jpeg", "10.0", "6.0", {1000, 600}}, {"d.tif", "d.tif", "tiff", "6", "4", {600, 400}},
        {"e.TIFF", "e.TIFF", "tiff", "10.0", "6.0", {1000, 600}}, {"noext", "noext.png", "png", "5", "4", {500, 400}},
    };
    for (const Case& c : cases) {
        w.session().settings.size_x.setText(c.width);
        w.session().settings.size_y.setText(c.height);
        f.dialogs->saveAnswers = {dir.filePath(c.name)};
        // No replot follows the change of size, so save() itself has to draw with the new
        // settings; the comparison below shows that the canvas on screen has them too.
        w.presenter().save();
        QImageReader reader(dir.filePath(c.written));
        EXPECT_EQ(reader.format(), c.format) << c.name.toStdString();
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), c.pixels) << c.name.toStdString();
        // What is saved is what is shown.
        if (c.format == "png" || c.format == "tiff") {
            // JPEG is left out because its compression is lossy. The conversion is needed because
            // QImages of different pixel formats compare unequal.
            EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), renderCanvas(w));
        }
        // A corner pixel outside the axes. The comparison includes alpha, so a transparent
        // background would fail it.
        EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
    }
    EXPECT_EQ(f.dialogs->titles.last(), "Save file");
    EXPECT_EQ(f.dialogs->filters.last(),
              "PNG Files (*.png);;JPEG Files (*.jpg);;TIFF Files (*.tif *.tiff);;PDF Files (*.pdf);;SVG Files (*.svg)");

    // The size of the last case, 5 x 4 inches, still stands in the settings and applies to the PDF
    // and the SVG: 5 * 72 = 360 points wide, 5 * 25.4 = 127 mm wide.
    f.dialogs->saveAnswers = {dir.filePath("v.pdf")};
    w.presenter().save();
    QFile pdf(dir.filePath("v.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray pdfBytes = pdf.readAll();
    EXPECT_TRUE(pdfBytes.startsWith("%PDF"));
    EXPECT_TRUE(pdfBytes.contains("/MediaBox [0 0.00 360.00 288.00"));  // 5 x 4 inches in points

    f.dialogs->saveAnswers = {dir.filePath("v.svg")};
    w.presenter().save();
    QFile svgFile(dir.filePath("v.svg"));
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    const QByteArray svgBytes = svgFile.readAll();
    EXPECT_TRUE(svgBytes.contains("width=\"127mm\" height=\"101.6mm\""));  // 5 x 4 inches
    // The drawing's own units stay figure pixels, 100 to the inch; only width and height carry the
    // printed size.
    EXPECT_TRUE(svgBytes.contains("viewBox=\"0 0 500 400\""));
    QImageReader svg(dir.filePath("v.svg"));
    EXPECT_EQ(svg.format(), "svg");
    EXPECT_FALSE(svg.read().isNull());
}

TEST(SavePlot, CancelAndFailuresKeepFilesAndFigure)
{
    LoadedWindowFixture f(100);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    const QTemporaryDir& dir = f.dir;
    QPointer<FigureCanvas> shown = w.canvas();
    // No answer is queued for the save dialog, which stands for the user closing it.
    w.presenter().save();  // cancelled
    EXPECT_EQ(w.canvas(), shown);

    // A refused value: nothing is written, an existing file stays even when its replacement was agreed.
    const QString existing = writeFile(dir, "keep.png", "old bytes");
    w.parts().maxIntensity->set_name("abc");
    f.dialogs->saveAnswers = {existing};
    // With a no here the file would survive for that reason alone. With a yes, it survives only if
    // the fields are checked before the file is opened for writing.
    f.dialogs->overwriteAnswers = {true};
    w.presenter().save();
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old bytes");
    EXPECT_TRUE(w.statusBar()->currentMessage().contains("Maximum Intensity"));

    // A directory that cannot be written: the path and the reason are reported.
    w.parts().maxIntensity->set_name("");
    // The intensity field had to be emptied first, or its refusal would be reported before the
    // path is tried.
    f.dialogs->saveAnswers = {dir.filePath("no/such/dir/x.png")};
    w.presenter().save();
    EXPECT_TRUE(w.statusBar()->currentMessage().contains("no/such/dir/x.png"))
        << w.statusBar()->currentMessage().toStdString();
}

TEST(PatternPlot, DroppedFileLoadsLikeUpload)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    QTemporaryDir dir;
    const QString path = writeFile(dir, "dropped.dat", samplePattern(60));
    // Both events keep only a pointer to this object, so it must outlive them.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enter);
    // In a real drag Qt delivers no drop to a widget that refused the enter event. Here the drop
    // is sent directly and would arrive regardless, so acceptance needs its own check.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &drop);
    EXPECT_EQ(w.session().pattern().pointCount(), 60u);
    EXPECT_EQ(w.parts().filename->get_name(), path);
    // Shows that the drop also drew the figure and did not merely read the data.
    EXPECT_TRUE(w.canvas()->legend->visible());
}
