// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "draw/FigureCanvas.h"
#include "plotarea/NavigationToolbar.h"
#include "tools/EditGraphWindow.h"

#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace velquin;
using namespace velquin::test;

// What a user making a series of figures relies on: styles carried from one figure to the next,
// a reload that keeps the view, and the small conveniences of the main window.

TEST(StyleMenu, SavedStyleLoadsBackIntoSettingsWindowsAndFigure)
{
    LoadedWindowFixture f(300);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    const QTemporaryDir& dir = f.dir;
    // The colour goes straight into the session and nothing is redrawn, so the saved file has to
    // come from the session state and not from the figure on screen.
    w.session().colors.color_code_residual = "#00a0a0";
    // The answer has no extension, yet the file is read back as paper.ini: save_style adds the
    // extension itself.
    f.dialogs->saveAnswers = {dir.filePath("paper")};
    w.presenter().save_style();
    QFile saved(dir.filePath("paper.ini"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("figure_width = 10.0\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("residual = #00a0a0\n"));

    // Edited since, with Edit Graph open: loading the style brings everything back and redraws.
    w.session().settings.size_x.setText("5");
    // Both values now differ from the saved ones, so the checks below pass only if load_style
    // really puts them back.
    w.session().colors.color_code_residual = "#000000";
    w.Edit_graph();
    ASSERT_NE(w.parts().Top, nullptr);
    // A QPointer turns null when its canvas is deleted. The comparison below therefore still tells
    // the old figure from the new one if the new canvas happens to get the same address.
    QPointer<FigureCanvas> before = w.canvas();
    f.dialogs->openAnswers = {dir.filePath("paper.ini")};
    w.presenter().load_style();
    EXPECT_EQ(w.session().settings.size_x.text(), "10.0");
    // The open Edit Graph window has its own entry for the width. It must follow the loaded style
    // as well, or it would go on showing the 5.
    EXPECT_EQ(w.parts().Top->entry(&GraphSettings::size_x)->text(), "10.0");
    EXPECT_NE(w.canvas(), before);
    // The figure is 10 x 6 inches at 100 pixels per inch on screen, which gives 1000 x 600.
    EXPECT_EQ(w.canvas()->figureSize(), QSize(1000, 600));
    EXPECT_GT(countColor(renderCanvas(w), QColor("#00a0a0"), {}, 10), 50);
    EXPECT_TRUE(w.statusBar()->currentMessage().contains("Style loaded from paper.ini"));
}

TEST(StyleMenu, ABadStyleChangesNothingAndUnknownKeysAreReported)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    QTemporaryDir dir;
    QPointer<FigureCanvas> shown = w.canvas();
    f.dialogs->openAnswers = {writeFile(dir, "bad.ini", "[graph]\nfigure_height = 6\nfigure_width = 0\n")};
    w.presenter().load_style();
    EXPECT_EQ(w.canvas(), shown);
    // The text is still "6.0" and not the file's "6", which shows that even the valid line of a
    // refused style is not applied.
    EXPECT_EQ(w.session().settings.size_y.text(), "6.0");
    EXPECT_TRUE(w.statusBar()->currentMessage().contains("bad.ini, line 3: figure_width '0' must be between 1 and 100"))
        << w.statusBar()->currentMessage().toStdString();

    f.dialogs->openAnswers = {writeFile(dir, "newer.ini", "[graph]\nfigure_height = 4\nglow = 3\n")};
    w.presenter().load_style();
    EXPECT_EQ(w.session().settings.size_y.text(), "4");
    EXPECT_TRUE(w.statusBar()->currentMessage().contains("newer.ini, line 3: unknown key 'glow' in [graph]; skipped"))
        << w.statusBar()->currentMessage().toStdString();
}

TEST(FigureSeries, AReloadKeepsTheViewModeHistoryAndFocus)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    w.show();
    // QApplication::focusWidget() answers only for the active window, so the focus checks below
    // need the window shown and active.
    QApplication::setActiveWindow(&w);
    QTemporaryDir dir;
    const QString path = writeFile(dir, "p.txt", samplePattern(50));
    ASSERT_TRUE(w.presenter().loadFile(path));

    // The user zooms in and switches to panning, with the focus in a field.
    w.canvas()->xAxis->setRange(20, 30);
    // Setting the range in code is not a mouse gesture, so the signal is emitted by hand to stand
    // for the end of the zoom. It carries no event, so whatever is connected to it must not
    // dereference its argument.
    emit w.canvas()->mouseRelease(nullptr);
    w.toolbar()->panAction()->trigger();
    QLineEdit* field = w.parts().minIntensity->entry;
    field->setText("-60");
    field->setFocus(Qt::OtherFocusReason);
    // Position 1 in "-60" is neither the start nor the end, so a cursor reset to either side by
    // the reload would be noticed.
    field->setCursorPosition(1);
    ASSERT_EQ(QApplication::focusWidget(), field);

    // The file is rewritten at the same path and loadFile is not called again: the window has to
    // notice the change by itself. Closing the file flushes the data before the wait begins.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(samplePattern(80));
    file.close();
    // The wait runs the event loop, which the reload needs. The count going from 50 to 80 points
    // is the sign that the new content is in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.session().pattern().pointCount() == 80; }, 20000));

    EXPECT_EQ(w.canvas()->xAxis->range(), QCPRange(20, 30));
    EXPECT_TRUE(w.toolbar()->panAction()->isChecked());
    EXPECT_TRUE(w.canvas()->interactions().testFlag(QCP::iRangeDrag));
    EXPECT_EQ(QApplication::focusWidget(), field);
    // Giving the focus back must not select the text, because the next key typed would then
    // replace the whole entry.
    EXPECT_TRUE(field->selectedText().isEmpty());
    EXPECT_EQ(field->cursorPosition(), 1);
    // Back goes to the new figure's own first view, drawn from the fields.
    ASSERT_TRUE(w.toolbar()->backAction()->isEnabled());
    w.toolbar()->backAction()->trigger();
    // The -60 was typed but never applied before the reload, so finding it here shows that the new
    // figure's first view was drawn from the fields.
    EXPECT_EQ(w.canvas()->yAxis->range().lower, -60);
    EXPECT_NE(w.canvas()->xAxis->range(), QCPRange(20, 30));

    // Replot draws afresh from the fields.
    w.canvas()->xAxis->setRange(20, 30);
    emit w.canvas()->mouseRelease(nullptr);
    w.presenter().replot_graph();
    EXPECT_NE(w.canvas()->xAxis->range(), QCPRange(20, 30));
    // Unlike a reload, a replot starts over: the history is empty and panning is off.
    EXPECT_FALSE(w.toolbar()->backAction()->isEnabled());
    EXPECT_FALSE(w.toolbar()->panAction()->isChecked());
}

TEST(FigureSeries, ReturnInARangeOrNameFieldReplots)
{
    LoadedWindowFixture f(100);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    struct Case {
        EntryItem* item;
        const char* text;
        std::function<bool()> applied;
    };
    // The checks call w.canvas() when they run, after Return has put a new canvas in place; a
    // canvas pointer kept in the table would be stale by then. The compound has no axis limit to
    // compare, so for it the new canvas alone counts.
    const Case cases[] = {
        {w.parts().minAngle.get(), "30", [&] { return w.canvas()->xAxis->range().lower == 30; }},
        {w.parts().maxAngle.get(), "60", [&] { return w.canvas()->xAxis->range().upper == 60; }},
        {w.parts().minIntensity.get(), "-70", [&] { return w.canvas()->yAxis->range().lower == -70; }},
        {w.parts().maxIntensity.get(), "130", [&] { return w.canvas()->yAxis->range().upper == 130; }},
        {w.parts().compound.get(), "Fe", [&] { return true; }},
    };
    for (const Case& c : cases) {
        // Taken again in each round, because every Return replaces the canvas.
        QPointer<FigureCanvas> before = w.canvas();
        c.item->set_name(c.text);
        QTest::keyClick(c.item->entry, Qt::Key_Return);
        EXPECT_NE(w.canvas(), before) << c.text;
        EXPECT_TRUE(c.applied()) << c.text;
    }
}

TEST(FigureSeries, TheStatusBarNamesAFontStandInAndTheReadOutClearsOnLeaving)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    // The test needs a machine where this font is not installed. The message is compared only up
    // to the name of the substitute, which depends on the fonts present.
    w.session().settings.initial_font = "Gabriola";
    ASSERT_TRUE(w.presenter().create_empty_plot());
    EXPECT_TRUE(w.statusBar()->currentMessage().startsWith("Gabriola is not installed; drawn in "))
        << w.statusBar()->currentMessage().toStdString();
    w.session().settings.initial_font = "Times New Roman";  // its metric twin is installed
    ASSERT_TRUE(w.presenter().create_empty_plot());
    // A figure drawn without a substitute also clears the notice left by the one before.
    EXPECT_EQ(w.statusBar()->currentMessage(), "");

    QPointer<FigureCanvas> canvas = w.canvas();
    // Going from axis coordinates to pixels keeps the point inside the axes whatever the margins
    // are.
    const QPointF inside(canvas->xAxis->coordToPixel(40), canvas->yAxis->coordToPixel(0.5));
    QMouseEvent move(QEvent::MouseMove, inside, inside, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    emit canvas->mouseMove(&move);
    EXPECT_FALSE(w.toolbar()->positionText().isEmpty());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(canvas, &leave);
    EXPECT_TRUE(w.toolbar()->positionText().isEmpty());
}

TEST(ExportFigure, WritesTheFigureSavePlotDrawsAtTheChosenResolution)
{
    LoadedWindowFixture f(300);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    const QTemporaryDir& dir = f.dir;
    w.parts().maxAngle->set_name("60");  // typed, not yet applied: the export draws with it, as Save Plot does
    QPointer<FigureCanvas> before = w.canvas();

    struct Case {
        QString file;
        QString resolution;
        QByteArray format;
        QSize pixels;
    };
    // The expected pixels are 10 x 6 inches times the resolution, so 600 gives 6000 x 3600. The
    // spaces around " 100 " must be ignored.
    const Case cases[] = {
        {"a.png", "300", "png", {3000, 1800}},
        {"b.tif", "600", "tiff", {6000, 3600}},
        {"c.jpg", " 100 ", "jpeg", {1000, 600}},
        {"d", "300", "png", {3000, 1800}},  // no extension: PNG
    };
    for (const Case& c : cases) {
        f.dialogs->exportAnswers = {ExportChoice{dir.filePath(c.file), c.resolution}};
        w.presenter().export_figure();
        const QString written = dir.filePath(c.file.contains('.') ? c.file : c.file + ".png");
        QImageReader reader(written);
        EXPECT_EQ(reader.format(), c.format)
            << c.file.toStdString() << " " << w.statusBar()->currentMessage().toStdString();
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), c.pixels) << c.file.toStdString();
        if (c.format != "jpeg") {
            // The image stores dots per metre as a whole number, and an inch is 0.0254 m: 300 dots
            // per inch is stored as 11811, which converts back to 299.9994. Hence the tolerance.
            EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, c.resolution.trimmed().toDouble(), 1) << c.file.toStdString();
        }
    }
    EXPECT_NE(w.canvas(), before);
    EXPECT_EQ(w.canvas()->xAxis->range().upper, 60);
    // Each export offers the format and resolution of the one before: c.jpg at 100 before d.
    EXPECT_EQ(f.dialogs->exportSuggested, dir.filePath("p.jpg"));
    // The resolution typed as " 100 " is offered again without its spaces.
    EXPECT_EQ(f.dialogs->exportSuggestedResolution, "100");

    // A vector file needs no resolution; a raster one with a bad resolution is refused before
    // anything is drawn or written.
    f.dialogs->exportAnswers = {ExportChoice{dir.filePath("e.pdf"), "n/a"}};
    w.presenter().export_figure();
    EXPECT_TRUE(QFile::exists(dir.filePath("e.pdf"))) << w.statusBar()->currentMessage().toStdString();
    QPointer<FigureCanvas> shown = w.canvas();
    // In turn: not a number, too small, not a whole number, too large. All four use the same file
    // name, so none of them may leave f.png behind.
    for (const char* bad : {"abc", "0", "72.5", "2400"}) {
        f.dialogs->exportAnswers = {ExportChoice{dir.filePath("f.png"), bad}};
        w.presenter().export_figure();
        EXPECT_FALSE(QFile::exists(dir.filePath("f.png"))) << bad;
        EXPECT_EQ(w.canvas(), shown) << bad;
        EXPECT_TRUE(w.statusBar()->currentMessage().startsWith("Not exported: Resolution: '")) << bad;
    }
    f.dialogs->exportAnswers = {std::nullopt};  // cancelled
    w.presenter().export_figure();
    EXPECT_EQ(w.canvas(), shown);
}

TEST(ExportFigure, SavePlotAndExportKeepTheMarginsMovedWithTheToolbar)
{
    LoadedWindowFixture f(300);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    // As the margins dialog moves them.
    const AxesFraction moved{0.3, 0.25, 0.4, 0.5};
    // The margins are changed on the canvas only and not in the settings, so save and export have
    // to carry them over to whatever they draw.
    w.canvas()->setAxesFraction(moved);
    w.canvas()->replot();

    f.dialogs->exportAnswers = {ExportChoice{f.dir.filePath("moved.png"), "100"}};
    w.presenter().export_figure();
    EXPECT_EQ(w.canvas()->axesFraction(), moved);
    f.dialogs->saveAnswers.push_back(f.dir.filePath("saved.png"));
    w.presenter().save();
    EXPECT_EQ(w.canvas()->axesFraction(), moved);
    // The written figures have the frame where the moved margins put it: the left axis at 30 %.
    for (const char* name : {"moved.png", "saved.png"}) {
        const QImage image(f.dir.filePath(name));
        ASSERT_FALSE(image.isNull()) << name;
        const int x = qRound(0.3 * image.width()), y = image.height() / 2;
        // Two white pixels add up to 510 and a single white one already gives 255, so a sum below
        // 200 needs both columns at the axis to be dark.
        EXPECT_LT(qGray(image.pixel(x, y)) + qGray(image.pixel(x - 1, y)), 200) << name;
        EXPECT_GT(qGray(image.pixel(qRound(0.05 * image.width()), y)), 200) << name;
    }
    // Plot draws the figure afresh, in its own margins.
    w.presenter().plot_fendrel();
    EXPECT_NE(w.canvas()->axesFraction(), moved);
}
