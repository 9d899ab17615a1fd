// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "draw/FigureCanvas.h"
#include "draw/FontResolver.h"
#include "plotarea/MarginsDialog.h"
#include "plotarea/NavigationToolbar.h"
#include "widgets/GridPlacement.h"
#include "widgets/WindowLook.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace velquin;
using namespace velquin::test;

TEST(MainWindow, MenusInTheirOrder)
{
    MainWindowFixture f;
    QStringList seen;
    for (QAction* menu : f.window->menuBar()->actions()) {
        seen << menu->text() + ":";
        for (QAction* entry : menu->menu()->actions())
            seen << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    }
    EXPECT_EQ(seen.join('|'),
              "File:|New|Open File|Open Series…|Open Series Folder…|Open Recent|Reload When File Changes|-|"
              "Export Figure…|Export Data…|Load Style…|Style Presets|Save Style…|-|Open Project…|Save Project|"
              "Save Project As…|-|Exit|Edit:|Edit Graph|Edit Colors|"
              "Paper Settings|View:|Fit to Window|Actual Size|Plot:|Replot Graph|-|Series as Map|Series as "
              "Waterfall|-|Series Colour Map|Series Colour "
              "Shows|Series Colour Scale|Series Colour Intensity|-|Waterfall with Calculated Curves|Waterfall "
              "Step…|-|Series Axis Title…|Series Labels File…|No Series Labels File|"
              "Help:|Welcome|Documentations|-|About");
}

// Each series entry of the Plot menu sets the word of its caption, as a project file would give it.
TEST(MainWindow, PlotMenuSeriesEntriesSetTheirWords)
{
    MainWindowFixture f;
    QMenu* plot = nullptr;
    for (QAction* menu : f.window->menuBar()->actions())
        if (menu->text() == "Plot")
            plot = menu->menu();
    ASSERT_NE(plot, nullptr);
    const auto entry = [plot](const QString& submenu, const QString& caption) -> QAction* {
        QMenu* in = plot;
        if (!submenu.isEmpty())
            for (QAction* action : plot->actions())
                if (action->text() == submenu)
                    in = action->menu();
        for (QAction* action : in->actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    };
    const SeriesSettings& series = f.window->session().seriesSettings;
    const struct {
        const char* submenu;
        const char* caption;
        std::function<bool(const SeriesSettings&)> set;
    } cases[] = {
        {"", "Series as Waterfall", [](const SeriesSettings& s) { return s.kind == SeriesKind::Waterfall; }},
        {"", "Series as Map", [](const SeriesSettings& s) { return s.kind == SeriesKind::Map; }},
        {"Series Colour Map", "cividis", [](const SeriesSettings& s) { return s.colorMap == "cividis"; }},
        {"Series Colour Shows", "Difference",
         [](const SeriesSettings& s) { return s.value == SeriesValue::Difference; }},
        {"Series Colour Scale", "The Whole Series' Highest Point",
         [](const SeriesSettings& s) { return s.scale == SeriesScale::Global; }},
        {"Series Colour Intensity", "Square Root (Weak Peaks Show)",
         [](const SeriesSettings& s) { return s.intensity == SeriesIntensity::SquareRoot; }},
        {"", "Waterfall with Calculated Curves", [](const SeriesSettings& s) { return s.calculated; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        QAction* action = entry(c.submenu, c.caption);
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_TRUE(c.set(series));
        EXPECT_TRUE(action->isChecked());
    }
}

TEST(MainWindow, WidgetsSitInTheirCells)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    struct Case {
        QWidget* widget;
        int row, column, columnspan;
    };
    const Case cases[] = {
        {w.parts().filename->label, 1, 2, 3},
        {w.parts().filename->entry, 1, 3, 3},
        {w.parts().btn_upload, 2, 0, 2},
        {w.parts().compound->label, 3, 0, 1},
        {w.parts().maxIntensity->entry, 7, 1, 1},
        {w.parts().btn_color, 8, 0, 1},
        {w.parts().color_entry, 8, 1, 1},
        {w.parts().btn_replot, 9, 0, 1},
        {w.parts().btn_save, 9, 1, 1},
        {w.canvas(), 2, 2, 5},
        {w.toolbarFrame(), 18, 2, 4},
    };
    for (const Case& c : cases) {
        const auto cell = gridCellOf(w.grid(), c.widget);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->row, c.row);
        EXPECT_EQ(cell->column, c.column);
        EXPECT_EQ(cell->columnspan, c.columnspan);
    }
    EXPECT_EQ(gridCellOf(w.grid(), w.canvas())->rowspan, 13);
    EXPECT_EQ(gridCellOf(w.grid(), w.parts().filename->entry)->padx.before, 100);
    EXPECT_EQ(w.parts().btn_upload->font().bold(), true);
    EXPECT_FALSE(w.parts().color_entry->isEnabled());
    EXPECT_EQ(w.statusBar()->currentMessage(), QString());
}

TEST(MainWindow, FillsTheScreenAndEscapeTogglesFromAField)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QSize screen = w.screen()->geometry().size();
    EXPECT_EQ(w.size(), QSize(screen.width() - 3, screen.height() - 3));
    EXPECT_EQ(w.pos(), QPoint(0, 0));

    w.parts().minAngle->entry->setFocus();
    QTest::keyClick(w.parts().minAngle->entry, Qt::Key_Escape);
    EXPECT_EQ(w.size(), QSize(400, 200));
    EXPECT_EQ(w.pos(), QPoint(0, 0));
    QTest::keyClick(w.parts().minAngle->entry, Qt::Key_Escape);
    EXPECT_EQ(w.size(), QSize(screen.width() - 3, screen.height() - 3));
}

TEST(MainWindow, EmptyPlotAxesAtTheFixedRectangle)
{
    MainWindowFixture f;
    FigureCanvas* canvas = f.window->canvas();
    EXPECT_EQ(canvas->figureSize(), QSize(1000, 600));
    EXPECT_EQ(canvas->xAxis->range(), QCPRange(10, 80));
    EXPECT_EQ(canvas->yAxis->range(), QCPRange(0, 1));
    // Axes from 18 % to 96 % of the width and 23 % to 91 % of the height (counted from the bottom).
    EXPECT_EQ(canvas->axesPixels(), QRect(QPoint(180, 54), QPoint(959, 461)));

    const QImage image = renderCanvas(*f.window);
    EXPECT_EQ(image.size(), QSize(1000, 600));
    EXPECT_GT(countColor(image, Qt::black, QRect(178, 100, 5, 300), 60), 250);  // left frame line
    EXPECT_GT(countColor(image, Qt::black, QRect(300, 459, 600, 5), 60), 550);  // bottom frame line
    EXPECT_EQ(countColor(image, Qt::black, QRect(200, 70, 740, 370), 60), 0);   // nothing inside
    // The x-axis title sits centred below the tick labels.
    EXPECT_GT(countColor(image, Qt::black, QRect(520, 500, 100, 40), 200), 30);
}

TEST(MainWindow, CanvasFollowsTheSettingsAndNothingOfTheOldOneRemains)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    QPointer<FigureCanvas> old = w.canvas();
    w.session().settings.size_x.setText("5");
    w.session().settings.size_y.setText(" 3.5 ");
    EXPECT_EQ(w.canvas()->figureSize(), QSize(1000, 600));  // settings show only at the next drawing
    w.presenter().create_empty_plot();
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(w.canvas()->figureSize(), QSize(500, 350));
    // Shown as large as the window's room for a figure (the default 1000 x 600) allows.
    EXPECT_EQ(w.canvas()->size(), QSize(858, 600));
    EXPECT_EQ(w.findChildren<FigureCanvas*>().size(), 1);
    EXPECT_EQ(w.findChildren<NavigationToolbar*>().size(), 1);
}

TEST(MainWindow, BadSettingLeavesTheFigureAndSaysWhy)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    QPointer<FigureCanvas> shown = w.canvas();
    struct Case {
        LiveSetting GraphSettings::*field;
        const char* text;
    };
    for (const Case& c : {Case{&GraphSettings::font_size_ticks, "abc"}, Case{&GraphSettings::size_x, "1000"},
                          Case{&GraphSettings::size_y, "0"}, Case{&GraphSettings::size_y_length, "nan"}}) {
        GraphSettings saved = w.session().settings;
        (w.session().settings.*c.field).setText(c.text);
        w.presenter().create_empty_plot();
        EXPECT_EQ(w.canvas(), shown);
        const QString message = w.statusBar()->currentMessage();
        EXPECT_TRUE(message.contains(QString::fromStdString((w.session().settings.*c.field).caption())))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.text))) << message.toStdString();
        w.session().settings = saved;
    }
}

TEST(MainWindow, NewClearsFieldsButKeepsMaximumIntensityAndThePattern)
{
    LoadedWindowFixture f(50);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    for (auto* item : {w.parts().compound.get(), w.parts().minAngle.get(), w.parts().maxAngle.get(),
                       w.parts().minIntensity.get(), w.parts().maxIntensity.get()})
        item->set_name("12");
    w.presenter().clear();
    EXPECT_EQ(w.parts().filename->get_name(), "");
    EXPECT_EQ(w.parts().compound->get_name(), "");
    EXPECT_EQ(w.parts().minIntensity->get_name(), "");
    EXPECT_EQ(w.parts().maxIntensity->get_name(), "12");
    EXPECT_EQ(w.canvas()->xAxis->range(), QCPRange(10, 80));
    EXPECT_FALSE(w.canvas()->legend->visible());  // the empty plot
    w.presenter().replot_graph();
    EXPECT_TRUE(w.canvas()->legend->visible());  // the pattern is back, with the cleared ranges
    EXPECT_EQ(w.canvas()->xAxis->range(), QCPRange(10, 80));
    EXPECT_EQ(w.canvas()->yAxis->range().upper, 12);
}

TEST(MainWindow, SelectColorChangesTheSwatchAtOnceAndTheCurveLater)
{
    LoadedWindowFixture f(400);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    f.dialogs->colorAnswers = {QString("#123456"), std::nullopt};
    w.presenter().choose_color();
    EXPECT_EQ(f.dialogs->titles.last(), "Choose color");
    EXPECT_EQ(w.session().colors.color_code, "#123456");
    EXPECT_TRUE(w.parts().color_entry->styleSheet().contains("#123456"));
    EXPECT_EQ(countColor(renderCanvas(w), QColor("#123456"), {}, 10), 0);
    w.presenter().replot_graph();
    EXPECT_GT(countColor(renderCanvas(w), QColor("#123456"), {}, 10), 40);

    w.presenter().choose_color();  // cancelled: the colour stays
    EXPECT_EQ(w.session().colors.color_code, "#123456");
    EXPECT_TRUE(w.parts().color_entry->styleSheet().contains("#123456"));
}

TEST(EntryItem, Operations)
{
    QWidget window;
    auto* grid = new QGridLayout(&window);
    auto made = EntryItem::create(grid, "Caption", {.row = 2, .column = 3, .columnspan = 2});
    ASSERT_TRUE(made);
    EntryItem& item = **made;
    item.create_EntryItem();
    EXPECT_EQ(gridCellOf(grid, item.label)->column, 2);
    EXPECT_EQ(gridCellOf(grid, item.label)->columnspan, 2);
    EXPECT_EQ(gridCellOf(grid, item.entry)->column, 3);

    item.set_name();
    EXPECT_EQ(item.get_name(), "NaN");
    item.set_name("  ");
    EXPECT_EQ(item.get_name(), "  ");
    item.delete_text();
    EXPECT_EQ(item.get_name(), "");

    item.entry_forget();
    EXPECT_FALSE(isOnGrid(grid, item.entry));
    item.set_name("kept");
    item.set_entry();
    EXPECT_TRUE(isOnGrid(grid, item.entry));
    EXPECT_EQ(item.get_name(), "kept");

    item.create_MenuOption();
    EXPECT_TRUE(isOnGrid(grid, item.menu));
    EXPECT_EQ(item.initial_val, "0");

    auto madeDisabled = EntryItem::create(grid, "Swatch", {.row = 3, .state = EntryItem::State::Disabled});
    ASSERT_TRUE(madeDisabled);
    EntryItem& disabled = **madeDisabled;
    disabled.set_name("x");
    disabled.delete_text();
    EXPECT_EQ(disabled.get_name(), "x");
    disabled.set_name("");
    EXPECT_EQ(disabled.get_name(), "");

    EXPECT_FALSE(EntryItem::create(grid, "Bad", {.column = 0}));
}

TEST(MainWindow, ToolbarHistoryAndReset)
{
    MainWindowFixture f;
    NavigationToolbar* bar = f.window->toolbar();
    FigureCanvas* canvas = f.window->canvas();
    EXPECT_FALSE(bar->backAction()->isEnabled());
    canvas->xAxis->setRange(20, 30);
    emit canvas->mouseRelease(nullptr);
    EXPECT_TRUE(bar->backAction()->isEnabled());
    bar->backAction()->trigger();
    EXPECT_EQ(canvas->xAxis->range(), QCPRange(10, 80));
    bar->forwardAction()->trigger();
    EXPECT_EQ(canvas->xAxis->range(), QCPRange(20, 30));
    bar->homeAction()->trigger();
    EXPECT_EQ(canvas->xAxis->range(), QCPRange(10, 80));
    bar->zoomAction()->trigger();
    EXPECT_EQ(canvas->selectionRectMode(), QCP::srmZoom);
    bar->panAction()->trigger();
    EXPECT_EQ(canvas->selectionRectMode(), QCP::srmNone);
    EXPECT_TRUE(canvas->interactions().testFlag(QCP::iRangeDrag));
}

TEST(MainWindow, FontChoicesResolveToInstalledFamilies)
{
    const std::pair<const char*, const char*> twins[] = {{"Times New Roman", "Liberation Serif"},
                                                         {"Arial", "Liberation Sans"},
                                                         {"Courier New", "Liberation Mono"},
                                                         {"Cambria", "Caladea"},
                                                         {"Calibri", "Carlito"},
                                                         {"Helvetica", "TeX Gyre Heros"},
                                                         {"Times", "TeX Gyre Termes"}};
    for (auto [asked, installed] : twins) {
        EXPECT_EQ(QFontInfo(figureFont(asked, 16)).family(), installed) << asked;
        // Named as the twin it is, but for the family every figure starts with.
        EXPECT_EQ(fontStandIn(asked), std::string_view(asked) == "Times New Roman" ? QString() : QString(installed))
            << asked;
    }
    EXPECT_EQ(fontStandIn("DejaVu Sans"), QString());
    EXPECT_FALSE(fontStandIn("Gabriola").isEmpty());

    // Every choice draws, including one without an installed twin.
    MainWindowFixture f;
    for (std::string_view family : GraphSettings::font_options) {
        f.window->session().settings.initial_font = std::string(family);
        EXPECT_TRUE(f.window->presenter().create_empty_plot()) << family;
        EXPECT_FALSE(QFontInfo(figureFont(std::string(family), 16)).family().isEmpty());
    }
}

TEST(WindowLook, IconFromTheWorkingDirectoryOrBuiltIn)
{
    QTemporaryDir dir;
    const QImage builtIn = QIcon(":/icon_spb.ico").pixmap(32, 32).toImage();
    ASSERT_FALSE(builtIn.isNull());
    // Missing or unreadable: the icon built into the program.
    EXPECT_EQ(iconFromFileOrBuiltIn(dir.filePath("icon_spb.ico")).pixmap(32, 32).toImage(), builtIn);
    const QString broken = writeFile(dir, "broken.ico", "not an icon");
    EXPECT_EQ(iconFromFileOrBuiltIn(broken).pixmap(32, 32).toImage(), builtIn);
    // A readable file in the working directory wins.
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString own = dir.filePath("own.ico");
    ASSERT_TRUE(red.save(own, "ICO"));
    EXPECT_EQ(iconFromFileOrBuiltIn(own).pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::red));
}

TEST(MainWindow, ToolbarReadoutMarginsAndSavingTheShownView)
{
    LoadedWindowFixture f(200);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    const QTemporaryDir& dir = f.dir;
    FigureCanvas* canvas = w.canvas();
    NavigationToolbar* bar = w.toolbar();

    // The cursor position in data units.
    const QPointF inside(canvas->xAxis->coordToPixel(40), canvas->yAxis->coordToPixel(50));
    QMouseEvent move(QEvent::MouseMove, inside, inside, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    emit canvas->mouseMove(&move);
    EXPECT_EQ(bar->positionText(), "x=40.000  y=50.00");

    // The margins dialog moves the shown axes at once, and leaves the settings alone.
    MarginsDialog dialog(canvas);
    const QList<QDoubleSpinBox*> boxes = dialog.findChildren<QDoubleSpinBox*>();
    ASSERT_EQ(boxes.size(), 4);
    boxes[0]->setValue(0.3);  // left
    EXPECT_EQ(canvas->axesPixels().left(), 300);
    EXPECT_EQ(w.session().settings.size_x_space.text(), "0.18");

    // Saving the shown view keeps the zoom the user made.
    canvas->xAxis->setRange(25, 35);
    canvas->replot();
    f.dialogs->saveAnswers = {dir.filePath("view.png")};
    bar->saveAction()->trigger();
    const QImage saved(dir.filePath("view.png"));
    ASSERT_EQ(saved.size(), QSize(1000, 600));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), renderCanvas(w));
    EXPECT_EQ(canvas->xAxis->range(), QCPRange(25, 35));
}

// A column's figure fills the window's room for a figure, drawn at that size with its text and
// lines in proportion, and the toolbar reads the pointer in the figure's units; Actual Size shows it
// at the screen's physical size. What is saved stays the figure's own pixels.
TEST(MainWindow, AColumnFigureFillsTheWindowAndTheToolbarStillReadsItsUnits)
{
    LoadedWindowFixture f(1500);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    EXPECT_TRUE(w.fitToWindowAction()->isChecked());
    ASSERT_TRUE(w.presenter().applyPreset("iucr-single"));
    FigureCanvas* canvas = w.canvas();
    ASSERT_EQ(canvas->figureSize(), QSize(348, 255));
    const double scale = 600.0 / 255;
    EXPECT_DOUBLE_EQ(canvas->displayScale(), scale);
    EXPECT_EQ(canvas->size(), QSize(819, 600));

    // On the screen, the axes' frame stands where the figure's is, times the scale.
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect axes = canvas->axesPixels();
    const int frameX = qRound((axes.left() + 0.5) * scale), middleY = qRound(axes.center().y() * scale);
    int darkest = 255;
    for (int x = frameX - 2; x <= frameX + 2; ++x)
        darkest = std::min(darkest, qGray(shown.pixel(x, middleY)));
    EXPECT_LT(darkest, 80);
    EXPECT_GT(qGray(shown.pixel(qRound(axes.left() * scale) + 12, middleY - 40)), 200);

    // The pointer over 40 degrees and 50 % reads so.
    const QPointF over(canvas->xAxis->coordToPixel(40) * scale, canvas->yAxis->coordToPixel(50) * scale);
    QMouseEvent move(QEvent::MouseMove, over, canvas->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &move);
    EXPECT_TRUE(w.toolbar()->positionText().startsWith("x=40.0")) << w.toolbar()->positionText().toStdString();
    EXPECT_TRUE(w.toolbar()->positionText().contains("y=50.")) << w.toolbar()->positionText().toStdString();

    // Actual Size: the screen's pixels per inch over the figure's.
    w.actualSizeAction()->trigger();
    const QScreen* screen = w.screen();
    EXPECT_NEAR(canvas->displayScale(), screen->physicalDotsPerInch() / screen->devicePixelRatio() / 100, 1e-9);
    // Save Plot writes the figure's own pixels whichever is shown.
    f.dialogs->saveAnswers.push_back(f.dir.filePath("saved.png"));
    w.presenter().save();
    EXPECT_EQ(QImage(f.dir.filePath("saved.png")).size(), QSize(348, 255));
}
