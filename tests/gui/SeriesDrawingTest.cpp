// SPDX-License-Identifier: GPL-3.0-or-later
// Series figures seen in pixels: the map's rows at their labels, the waterfall's curves in order
// and apart, and a bad file among good ones left out and named.
#include "TestSupport.h"

#include "draw/FigureCanvas.h"
#include "draw/SeriesItems.h"
#include "follow/FileFollower.h"
#include "session/SettleRule.h"

#include <QAction>
#include <QDialog>
#include <QDropEvent>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace velquin;
using namespace velquin::test;

namespace {

// The peak of the pattern labelled `label`: it moves with the label, so its place tells which
// pattern a row shows.
double peakAngle(double label)
{
    return 20 + label / 40;
}

PatternData movingPeak(double label)
{
    PatternData p;
    for (int i = 0; i <= 3500; ++i) {
        const double angle = 10 + 0.02 * i;
        const double calc = 10 + 1000 * std::exp(-std::pow((angle - peakAngle(label)) / 0.2, 2));
        p.angle.push_back(angle);
        p.intensity.push_back(calc);
        p.intensity_ref.push_back(calc);
        p.residual.push_back(0);
    }
    return p;
}

QByteArray patternText(double label)
{
    const PatternData p = movingPeak(label);
    QByteArray text = "2theta Iobs Icalc\n";
    for (std::size_t i = 0; i < p.angle.size(); ++i)
        text += QByteArray::number(p.angle[i], 'f', 4) + ' ' + QByteArray::number(p.intensity[i], 'f', 3) + ' ' +
                QByteArray::number(p.intensity_ref[i], 'f', 3) + '\n';
    return text;
}

// Patterns of the labels written to dir as run_LABELK.txt; their paths, in the order given.
QStringList writeSeries(const QTemporaryDir& dir, std::initializer_list<int> labels)
{
    QStringList files;
    for (int label : labels)
        files << writeFile(dir, QString("run_%1K.txt").arg(label), patternText(label));
    return files;
}

struct Drawn {
    std::unique_ptr<FigureCanvas> canvas = std::make_unique<FigureCanvas>();
    QImage image;
};

Drawn draw(const std::vector<double>& labels, SeriesKind kind)
{
    std::vector<SeriesMember> members;
    for (double label : labels)
        members.push_back(
            {SeriesPattern{"p.txt", {std::to_string(int(label)), label}, label},
             std::make_shared<const SeriesProfile>(profileOf(movingPeak(label), SeriesValue::Observed, false))});
    FigureSettings settings;
    settings.width_px = 1000;
    settings.height_px = 600;
    settings.axes = {0.12, 0.15, 0.7, 0.78};
    settings.font_family = "Arial";
    settings.font_size_axes = settings.font_size_ticks = settings.font_size_legend = 12;
    SeriesSettings series;
    series.kind = kind;
    series.step = 40;
    auto model = buildSeriesFigure(std::move(members), settings, series, PlotRanges{});
    Drawn d;
    EXPECT_TRUE(model) << model.error().message();
    if (!model)
        return d;
    drawSeriesFigure(std::move(model).value(), *d.canvas);
    d.canvas->replot();
    d.image = renderFigure(*d.canvas);
    return d;
}

// Whether a pixel is drawn on: some channel well below the paper's white (yellow counts).
bool inked(QRgb pixel)
{
    return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 200;
}

// The column of the brightest pixel (viridis is brightest at its top) along one row of the axes.
int brightestColumn(const Drawn& d, int row)
{
    const QRect axes = d.canvas->axesPixels();
    int best = -1, bestGrey = -1;
    for (int x = axes.left() + 1; x < axes.right(); ++x) {
        const int grey = qGray(d.image.pixel(x, row));
        if (grey > bestGrey)
            bestGrey = grey, best = x;
    }
    return best;
}

}  // namespace

TEST(SeriesDrawing, TheMapShowsEachPatternAtItsLabelUnevenLabelsAtTheirValues)
{
    const std::vector<double> labels{100, 200, 400, 800};
    const Drawn d = draw(labels, SeriesKind::Map);
    for (double label : labels) {
        const int row = qRound(d.canvas->yAxis->coordToPixel(label));
        const int expected = qRound(d.canvas->xAxis->coordToPixel(peakAngle(label)));
        EXPECT_NEAR(brightestColumn(d, row), expected, 2) << label;
    }
    // Halfway between 400 and 800 the band changes from one pattern to the next.
    const int below = qRound(d.canvas->yAxis->coordToPixel(590));
    const int above = qRound(d.canvas->yAxis->coordToPixel(610));
    EXPECT_NEAR(brightestColumn(d, below), qRound(d.canvas->xAxis->coordToPixel(peakAngle(400))), 2);
    EXPECT_NEAR(brightestColumn(d, above), qRound(d.canvas->xAxis->coordToPixel(peakAngle(800))), 2);
    // The colour bar right of the axes runs from dark at the bottom to bright at the top.
    const QRect axes = d.canvas->axesPixels();
    const int barX = axes.right() + 30;
    EXPECT_LT(qGray(d.image.pixel(barX, axes.bottom() - 3)), 80);
    EXPECT_GT(qGray(d.image.pixel(barX, axes.top() + 3)), 170);
}

TEST(SeriesDrawing, TheMapFollowsAZoomAndAResizeOfTheSameFigure)
{
    Drawn d = draw({100, 800}, SeriesKind::Map);
    const auto peakColumnMatches = [&](const char* when) {
        d.canvas->replot();
        d.image = renderFigure(*d.canvas);
        for (double label : {100.0, 800.0}) {
            const int row = qRound(d.canvas->yAxis->coordToPixel(label));
            EXPECT_NEAR(brightestColumn(d, row), qRound(d.canvas->xAxis->coordToPixel(peakAngle(label))), 2)
                << when << ", pattern " << label;
        }
    };
    d.canvas->xAxis->setRange(19, 42);
    peakColumnMatches("zoomed in");
    d.canvas->xAxis->setRange(21, 41);
    d.canvas->xAxis->setRangeReversed(true);
    peakColumnMatches("reversed");
    d.canvas->setFigureSize(700, 500);
    peakColumnMatches("resized");
}

TEST(SeriesDrawing, TheMapMeetsItsFrameAndNamesItsPatternsWhenOrderedByName)
{
    // Numbers: the label axis has numbers; the map's colours reach the frame on every side.
    const Drawn numbers = draw({100, 200, 300}, SeriesKind::Map);
    const QRect axes = numbers.canvas->axesPixels();
    const int middleX = axes.center().x(), middleY = axes.center().y();
    // From outside the frame inwards: once the frame is reached, no white seam before the map.
    const auto seamFree = [&](int x, int y, int dx, int dy) {
        bool framed = false;
        for (int step = 0; step < 12; ++step, x += dx, y += dy) {
            const int grey = qGray(numbers.image.pixel(x, y));
            if (framed && grey > 200)
                return false;
            framed = framed || grey < 60;
        }
        return framed;
    };
    EXPECT_TRUE(seamFree(middleX, axes.top() - 4, 0, 1));
    EXPECT_TRUE(seamFree(middleX, axes.bottom() + 4, 0, -1));
    EXPECT_TRUE(seamFree(axes.left() - 4, middleY, 1, 0));
    EXPECT_TRUE(seamFree(axes.right() + 4, middleY, -1, 0));
    EXPECT_EQ(dynamic_cast<QCPAxisTickerText*>(numbers.canvas->yAxis->ticker().data()), nullptr);

    // Names: each at its place, every n-th where 60 of them would touch.
    std::vector<SeriesMember> members;
    for (int i = 1; i <= 60; ++i)
        members.push_back(
            {SeriesPattern{"p.txt", {"run " + std::to_string(i), std::nullopt}, double(i)},
             std::make_shared<const SeriesProfile>(profileOf(movingPeak(i), SeriesValue::Observed, false))});
    FigureSettings settings;
    settings.width_px = 1000;
    settings.height_px = 600;
    settings.axes = {0.12, 0.15, 0.7, 0.78};
    auto model = buildSeriesFigure(std::move(members), settings, SeriesSettings{}, PlotRanges{});
    ASSERT_TRUE(model) << model.error().message();
    FigureCanvas canvas;
    drawSeriesFigure(std::move(model).value(), canvas);
    canvas.replot();
    auto* names = dynamic_cast<QCPAxisTickerText*>(canvas.yAxis->ticker().data());
    ASSERT_NE(names, nullptr);
    const QMap<double, QString>& ticks = names->ticks();
    EXPECT_EQ(ticks.value(1), "run 1");
    EXPECT_GT(ticks.size(), 5);
    EXPECT_LT(ticks.size(), 60);
    const double pitch = canvas.yAxis->coordToPixel(ticks.firstKey()) -
                         canvas.yAxis->coordToPixel(std::next(ticks.begin()).key());
    EXPECT_GE(pitch, QFontMetricsF(canvas.yAxis->tickLabelFont()).height());
    // The names fit left of the axes, inside the figure.
    const QImage image = renderFigure(canvas);
    for (int y = 0; y < image.height(); ++y)
        EXPECT_FALSE(inked(image.pixel(0, y))) << y;
}

TEST(SeriesDrawing, TheWaterfallStacksTheCurvesInOrderAndApart)
{
    const std::vector<double> labels{100, 200, 300};
    const Drawn d = draw(labels, SeriesKind::Waterfall);
    // Each curve's background lies 40 % above the one before; at each peak the curve of that
    // pattern rises above its background.
    int lastBase = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Background: 10 of 1010, about 1 %.
        const double base = 40.0 * double(i) + 100.0 * 10 / 1010;
        const int row = qRound(d.canvas->yAxis->coordToPixel(base));
        const int x = qRound(d.canvas->xAxis->coordToPixel(15));
        EXPECT_TRUE(inked(d.image.pixel(x, row)) || inked(d.image.pixel(x, row + 1)) ||
                    inked(d.image.pixel(x, row - 1)))
            << "curve " << i;
        EXPECT_LT(row, lastBase - 20);
        lastBase = row;
        const int peakX = qRound(d.canvas->xAxis->coordToPixel(peakAngle(labels[i])));
        const int peakRow = qRound(d.canvas->yAxis->coordToPixel(40.0 * double(i) + 80));
        int ink = 0;
        for (int dx = -2; dx <= 2; ++dx)
            ink += inked(d.image.pixel(peakX + dx, peakRow)) ? 1 : 0;
        EXPECT_GT(ink, 0) << "peak of curve " << i;
    }
}

TEST(SeriesDrawing, ABadFileIsNamedAndTheFigureDrawnFromTheRest)
{
    QTemporaryDir dir;
    QStringList inputs = writeSeries(dir, {300, 100, 200});
    inputs << writeFile(dir, "run_150K.txt", "2theta Iobs Icalc\n1 2 x\n");
    QProcess process;
    process.start(QStringLiteral(VELQUIN_RENDER_PATH),
                  inputs + QStringList{"--series", "map", "-o", dir.filePath("map.png"), "--series-title",
                                       "Temperature (K)"});
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("run_150K.txt, line 2: field 3 'x' is not a number; left out of the series"))
        << err.toStdString();
    const QImage map(dir.filePath("map.png"));
    ASSERT_FALSE(map.isNull());
    EXPECT_EQ(map.size(), QSize(1000, 600));
}

TEST(SeriesDrawing, TheWindowOpensASeriesRedrawsItAndLeavesItForAPattern)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    QTemporaryDir dir;
    const QStringList files = writeSeries(dir, {300, 100, 200});
    const QString bad = writeFile(dir, "run_150K.txt", "2theta Iobs Icalc\n1 2 x\n");

    // Open Series: the map, each row at its label; the bad file is named and left out.
    f.dialogs->openManyAnswers.push_back(files + QStringList{bad});
    w.presenter().open_series();
    EXPECT_EQ(f.dialogs->titles.back(), "Open Series");
    EXPECT_EQ(w.session().shown(), Session::Shown::SeriesPlot);
    EXPECT_TRUE(w.statusBar()->currentMessage().startsWith("Series of 3 patterns; left out run_150K.txt, line 2"))
        << w.statusBar()->currentMessage().toStdString();
    FigureCanvas* canvas = w.canvas();
    const QImage map = renderCanvas(w);
    for (double label : {100.0, 200.0, 300.0}) {
        const int row = qRound(canvas->yAxis->coordToPixel(label));
        const int peak = qRound(canvas->xAxis->coordToPixel(peakAngle(label)));
        EXPECT_GT(qGray(map.pixel(peak, row)), 150) << label;
    }

    // Save Plot writes the series as shown.
    f.dialogs->saveAnswers.push_back(dir.filePath("series.png"));
    w.presenter().save();
    const QImage saved(dir.filePath("series.png"));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), w.canvas()->figureSize());
    EXPECT_EQ(w.session().shown(), Session::Shown::SeriesPlot);

    // A style preset restyles the series shown; it stays a series, in the axes the preset sets,
    // moved in where the colour bar needs room.
    ASSERT_TRUE(w.presenter().applyPreset("iucr-single"));
    EXPECT_EQ(w.session().shown(), Session::Shown::SeriesPlot);
    EXPECT_TRUE(w.statusBar()->currentMessage().startsWith("Style preset iucr-single applied; series of 3 patterns"))
        << w.statusBar()->currentMessage().toStdString();
    EXPECT_NEAR(w.canvas()->axesFraction().left, 0.17, 1e-9);
    EXPECT_LT(w.canvas()->axesFraction().width, 0.7);

    // Replot draws the series again, now as a waterfall; Export Data refuses a series.
    w.session().seriesSettings.kind = SeriesKind::Waterfall;
    w.presenter().replot_graph();
    EXPECT_EQ(w.session().shown(), Session::Shown::SeriesPlot);
    EXPECT_EQ(w.canvas()->yAxis->range().lower < 0, true);
    w.presenter().export_data();
    EXPECT_TRUE(w.statusBar()->currentMessage().startsWith("Data not exported: a series writes no data"));

    // Dropping several files opens them as a series; dropping one loads it as a pattern.
    QMimeData several;
    several.setUrls({QUrl::fromLocalFile(files[0]), QUrl::fromLocalFile(files[1])});
    QDragEnterEvent enterSeveral(QPoint(10, 10), Qt::CopyAction, &several, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enterSeveral);
    EXPECT_TRUE(enterSeveral.isAccepted());
    QDropEvent dropSeveral(QPointF(10, 10), Qt::CopyAction, &several, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &dropSeveral);
    EXPECT_EQ(w.statusBar()->currentMessage(), "Series of 2 patterns");
    QMimeData one;
    one.setUrls({QUrl::fromLocalFile(files[0])});
    QDragEnterEvent enterOne(QPoint(10, 10), Qt::CopyAction, &one, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &enterOne);
    QDropEvent dropOne(QPointF(10, 10), Qt::CopyAction, &one, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &dropOne);
    EXPECT_EQ(w.session().shown(), Session::Shown::PatternPlot);
    EXPECT_TRUE(w.canvas()->legend->visible());
}

// The window on a clock of the test's, following a series folder an experiment writes into.
class SeriesFolderFollowed : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeSeries(dir, {100, 200});
        writeFile(dir, "notes.log", "not a pattern\n");
        dialogs->folderAnswers.push_back(dir.path());
        w().presenter().open_series_folder();
    }
    MainApplication& w() { return *window; }
    QString status() const { return window->statusBar()->currentMessage(); }
    // Lets what was written be noticed and settle, and the window draw it.
    void settle()
    {
        for (int i = 0; i < 20; ++i) {
            deliverNotices();
            clock.advance(kSettleMs);
            window->presenter().follower()->catchUp();
        }
    }
    // The brightest column of the map's row at `label`, in degrees.
    double peakAt(double label)
    {
        FigureCanvas* canvas = w().canvas();
        const QImage map = renderCanvas(w());
        const int row = qRound(canvas->yAxis->coordToPixel(label));
        int best = -1, bestGrey = -1;
        const QRect axes = canvas->axesPixels();
        for (int x = axes.left() + 1; x < axes.right(); ++x)
            if (const int grey = qGray(map.pixel(x, row)); grey > bestGrey)
                bestGrey = grey, best = x;
        return canvas->xAxis->pixelToCoord(best);
    }

    QTemporaryDir dir;  // outlives the window, which watches inside it
    TestClock clock;    // outlives the window, which reads it
    std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
    Session session;  // outlives the window that shows it
    std::unique_ptr<MainApplication> window = std::make_unique<MainApplication>(session, dialogs, nullptr, clock);
};

TEST_F(SeriesFolderFollowed, APatternWrittenIntoTheFolderJoinsAndARewrittenOneIsRedrawn)
{
    EXPECT_EQ(dialogs->titles.back(), "Open Series Folder");
    ASSERT_EQ(status(), "Series of 2 patterns");
    ASSERT_TRUE(w().presenter().follower()->isFollowing());

    // A new pattern joins the figure at its label, once its writer is done.
    writeFile(dir, "run_300K.txt", patternText(300));
    settle();
    EXPECT_EQ(status(), "Series of 3 patterns");
    EXPECT_NEAR(peakAt(300), peakAngle(300), 0.3);

    // Caught half-written, a file keeps the curve drawn before; complete, it is drawn anew.
    QByteArray half = patternText(250);
    half.truncate(half.size() / 2 - 3);
    writeFile(dir, "run_100K.txt", half);
    settle();
    EXPECT_EQ(status(), "Series of 3 patterns; run_100K.txt is being written");
    EXPECT_NEAR(peakAt(100), peakAngle(100), 0.3);
    writeFile(dir, "run_100K.txt", patternText(250));
    settle();
    EXPECT_EQ(status(), "Series of 3 patterns");
    EXPECT_NEAR(peakAt(100), peakAngle(250), 0.3);

    // Not followed while the reload entry is off; ticked again, the folder is read as it is now.
    w().reloadAction()->setChecked(false);
    writeFile(dir, "run_400K.txt", patternText(400));
    settle();
    EXPECT_EQ(status(), "Series of 3 patterns");
    w().reloadAction()->setChecked(true);
    EXPECT_EQ(status(), "Series of 4 patterns");

    // New leaves the series, and its folder is no longer followed.
    w().presenter().clear();
    EXPECT_FALSE(w().presenter().follower()->isFollowing());
}

TEST_F(SeriesFolderFollowed, AFolderDroppedOpensItsSeriesAndAFolderWithoutPatternsIsRefused)
{
    QTemporaryDir other;
    writeFile(other, "a_10.txt", patternText(10));
    QMimeData folder;
    folder.setUrls({QUrl::fromLocalFile(other.path())});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &folder, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &folder, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w(), &drop);
    EXPECT_EQ(status(), "Series of 1 pattern");

    QTemporaryDir empty;
    EXPECT_FALSE(w().presenter().openSeriesFolder(empty.path()));
    EXPECT_TRUE(status().startsWith("Series not opened: The folder '")) << status().toStdString();
    EXPECT_TRUE(status().endsWith("holds no pattern file (*.txt)")) << status().toStdString();
    EXPECT_EQ(w().session().seriesSource().folder, other.path().toStdString());
}

namespace {

// The entry of the window's menus with this text, looked for in submenus too.
QAction* menuEntry(MainApplication& w, const QString& text)
{
    std::function<QAction*(QMenu*)> find = [&](QMenu* menu) -> QAction* {
        for (QAction* entry : menu->actions()) {
            if (entry->text() == text)
                return entry;
            if (entry->menu())
                if (QAction* inner = find(entry->menu()))
                    return inner;
        }
        return nullptr;
    };
    for (QAction* menu : w.menuBar()->actions())
        if (QAction* found = find(menu->menu()))
            return found;
    ADD_FAILURE() << "no menu entry " << text.toStdString();
    return nullptr;
}

}  // namespace

TEST(SeriesDrawing, ThePlotMenuSetsHowTheShownSeriesIsDrawn)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    QTemporaryDir dir;
    const QStringList files = writeSeries(dir, {100, 200, 300});
    ASSERT_TRUE(w.presenter().openSeriesFiles(files));
    const auto background = [&] {
        FigureCanvas* canvas = w.canvas();
        return renderCanvas(w).pixel(qRound(canvas->xAxis->coordToPixel(60)), qRound(canvas->yAxis->coordToPixel(200)));
    };
    EXPECT_GT(qBlue(background()), qGreen(background()) + 40);  // viridis' dark purple

    menuEntry(w, "grey")->trigger();
    EXPECT_EQ(w.session().seriesSettings.colorMap, "grey");
    EXPECT_NEAR(qRed(background()), qBlue(background()), 3);

    // A refused step changes nothing and says why; a good one is drawn.
    f.dialogs->textAnswers = {QString("3O"), QString("55")};
    QAction* step = menuEntry(w, "Waterfall Step…");
    step->trigger();
    EXPECT_EQ(w.statusBar()->currentMessage(), "Waterfall Step: '3O' must be a number from 0 to 1000");
    EXPECT_EQ(w.session().seriesSettings.step, kDefaultWaterfallStep);
    step->trigger();
    EXPECT_EQ(w.session().seriesSettings.step, 55);

    // A labels file places the patterns; without it the file names do again.
    const QString labels = writeFile(dir, "labels.txt", "run_100K.txt 500\nrun_400K.txt 9\n");
    f.dialogs->openAnswers.push_back(labels);
    menuEntry(w, "Series Labels File…")->trigger();
    EXPECT_GT(w.canvas()->yAxis->range().upper, 500);
    EXPECT_TRUE(w.statusBar()->currentMessage().contains("'run_400K.txt' names none of the patterns"))
        << w.statusBar()->currentMessage().toStdString();
    menuEntry(w, "No Series Labels File")->trigger();
    EXPECT_LT(w.canvas()->yAxis->range().upper, 400);

    f.dialogs->textAnswers = {QString("$T$ (K)")};
    menuEntry(w, "Series Axis Title…")->trigger();
    EXPECT_EQ(w.session().seriesSettings.title, "$T$ (K)");
    EXPECT_EQ(w.canvas()->yAxis->label(), QString());  // math titles are drawn beside the axis
}

TEST_F(SeriesFolderFollowed, APatternWrittenWhileADialogIsOpenJoinsOnceItCloses)
{
    // The dialog may use the canvas a redraw would replace.
    QPointer<FigureCanvas> shown = w().canvas();
    QDialog dialog(&w());
    QTimer::singleShot(0, &dialog, [&] {
        writeFile(dir, "run_300K.txt", patternText(300));
        settle();
        EXPECT_EQ(status(), "Series of 2 patterns");
        EXPECT_EQ(w().canvas(), shown.data());
        dialog.close();
    });
    dialog.exec();
    EXPECT_TRUE(QTest::qWaitFor([&] { return status() == "Series of 3 patterns"; }, 20000)) << status().toStdString();
    EXPECT_TRUE(shown.isNull());
}
