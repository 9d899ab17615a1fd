// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "draw/FigureCanvas.h"
#include "figure/SettingTable.h"
#include "tools/EditColorsWindow.h"
#include "tools/EditGraphWindow.h"
#include "tools/Help.h"
#include "tools/PaperSettingsWindow.h"
#include "widgets/GridPlacement.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace velquin;
using namespace velquin::test;

namespace {

// Runs the deletions that closing a window with WA_DeleteOnClose leaves pending.
void settle()
{
    // Deferred deletions are not run by processEvents() when it is called outside an event loop,
    // so they are sent by name; otherwise a closed window would live on through the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Handles what the deletions themselves have queued.
    QCoreApplication::processEvents();
}

// What a button shows: a single "&" marks a shortcut letter, "&&" shows one "&".
QString shownText(const QPushButton* b)
{
    QString text = b->text();
    // Pairs are first parked as a null character, so that removing the single marks cannot touch
    // them: "Close && Update" ends as "Close & Update", and "&Close" as "Close".
    text.replace("&&", QChar(0)).remove('&').replace(QChar(0), "&");
    return text;
}

QPushButton* button(QWidget* window, const QString& text)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (shownText(b) == text)
            return b;
    // Records the failure without leaving the function, since the fatal gtest assertions can only
    // be used in functions returning void. The caller gets null and has to cope with it.
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

void click(QWidget* window, const QString& text)
{
    if (QPushButton* b = button(window, text))
        QTest::mouseClick(b, Qt::LeftButton);
    // If the click closed the window, it is deleted here, so `window` may dangle afterwards. Tests
    // that expect a close therefore watch it through a QPointer.
    settle();
}

// The widgets the keyboard focus visits, starting at `first` and tabbing until it comes back.
std::vector<QWidget*> focusChain(QWidget* window, QWidget* first)
{
    window->activateWindow();
    // Only the active window has a focus widget, so the focus is set after the wait.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    first->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> seen{QApplication::focusWidget()};
    // The bound ends the walk when the focus never comes back to `first`; the list then holds 31
    // widgets and the caller's comparison fails, where an open loop would hang.
    for (int i = 0; i < 30; ++i) {
        // The key goes to the widget that has the focus now, as a user's would; sending it to
        // `first` each time would not walk the chain.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
        seen.push_back(QApplication::focusWidget());
    }
    return seen;
}

// The window opens at 600 x 400, or wider where the default font makes the grid wider, and
// shows every widget whole: none reaches past the window or past its own cell.
void expectOpenSizeShowingEverything(QWidget* window, QGridLayout* grid)
{
    // The layout gives the widgets their final places when the window is shown, so nothing is
    // measured before that. A failed assertion here leaves only this helper, and the calling test
    // goes on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // expandedTo() takes the larger value in each direction: a grid that needs 640 x 380 makes the
    // expected size 640 x 400.
    EXPECT_EQ(window->size(), QSize(600, 400).expandedTo(grid->minimumSize()));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // The search also finds widgets nested inside those of the grid; they have no cell of
        // their own and are skipped.
        if (!gridCellOf(grid, w))
            continue;
        // A widget's geometry is given in its parent's coordinates, and so is the parent's own
        // rect, so the two compare directly.
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << w->metaObject()->className();
        // Here the corner is first converted to the window's coordinates, as the widget's parent
        // need not be the window itself.
        EXPECT_TRUE(window->rect().contains(QRect(w->mapTo(window, QPoint(0, 0)), w->size())))
            << w->metaObject()->className();
    }
}

struct GraphField {
    // A pointer to member, so that one row can reach its setting in the session, in a saved copy,
    // and as the key the window finds its entry by.
    LiveSetting GraphSettings::*setting;
    const char* atOpen;  // on the 1536 x 864 test screen
    int row, column;     // of the entry; the caption is one column left
    int ipadx;           // of the caption
    Pad pady;            // of both
};

// In focus order.
const GraphField kGraphFields[] = {
    {&GraphSettings::font_size_axes, "16", 1, 1, 8, Pad(50, 10)},
    {&GraphSettings::font_size_ticks, "16", 2, 1, 8, Pad()},
    {&GraphSettings::font_size_legend, "16", 3, 1, 8, Pad()},
    {&GraphSettings::space_y_axis, "10", 4, 1, 15, Pad()},
    {&GraphSettings::size_x, "10.0", 6, 1, 17, Pad()},
    {&GraphSettings::size_y, "6.0", 1, 3, 15, Pad(10)},
    {&GraphSettings::size_x_space, "0.18", 2, 3, 16, Pad(10)},
    {&GraphSettings::size_y_space, "0.23", 3, 3, 16, Pad(10)},
    {&GraphSettings::size_x_length, "0.78", 4, 3, 20, Pad(10)},
    {&GraphSettings::size_y_length, "0.68", 5, 3, 20, Pad(10)},
};

// Compares a widget's place and padding in the grid with the expected ones. Both sides of each
// padding are compared, so a swapped before and after is found.
void expectCell(QGridLayout* grid, QWidget* widget, int row, int column, Pad padx, Pad pady, int ipadx,
                const std::string& what)
{
    // Adds the widget's name to each failure below, which would otherwise look the same for every
    // widget.
    SCOPED_TRACE(what);
    const auto cell = gridCellOf(grid, widget);
    // The lines below read the cell, so a widget that is not in the grid has to stop the helper
    // here.
    ASSERT_TRUE(cell.has_value());
    EXPECT_EQ(cell->row, row);
    EXPECT_EQ(cell->column, column);
    EXPECT_EQ(cell->padx.before, padx.before);
    EXPECT_EQ(cell->padx.after, padx.after);
    EXPECT_EQ(cell->pady.before, pady.before);
    EXPECT_EQ(cell->pady.after, pady.after);
    EXPECT_EQ(cell->ipadx, ipadx);
}

}  // namespace

TEST(EditGraph, OpensWithTheSettingsLaidOutAsTheTable)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    w.Edit_graph();
    EditGraphWindow* top = w.parts().Top;
    ASSERT_NE(top, nullptr);
    expectOpenSizeShowingEverything(top, top->grid());
    // Stricter than the check before it, which lets the grid widen the window: this one has to fit
    // into 600 x 400 as it is.
    EXPECT_EQ(top->size(), QSize(600, 400));
    EXPECT_EQ(top->windowTitle(), "Velquin");
    EXPECT_TRUE(top->isWindow());
    // A separate window that is still a child of the main window, so Qt deletes it with its
    // parent.
    EXPECT_EQ(top->parentWidget(), &w);
    EXPECT_FALSE(top->isModal());
    EXPECT_EQ(top->heading()->text(), "Change Parameters of the Graph");
    EXPECT_EQ(top->heading()->font(), w.parts().font_window);
    expectCell(top->grid(), top->heading(), 0, 0, Pad(), Pad(10, 5), 0, "heading");
    EXPECT_EQ(gridCellOf(top->grid(), top->heading())->columnspan, 3);

    for (const GraphField& field : kGraphFields) {
        // The caption is read from the setting, so the label on screen and the name used by the
        // setting have to agree.
        const std::string caption = (w.session().settings.*field.setting).caption();
        QLineEdit* entry = top->entry(field.setting);
        QLabel* label = top->caption(field.setting);
        ASSERT_NE(entry, nullptr) << caption;
        EXPECT_EQ(entry->text(), field.atOpen) << caption;
        EXPECT_EQ(label->text().toStdString(), caption);
        EXPECT_EQ(label->frameShape(), QFrame::Box) << caption;
        expectCell(top->grid(), entry, field.row, field.column, Pad(10), field.pady, 0, caption + " entry");
        // The caption's cell follows from the entry's: for size_x at row 6, column 1 it is row 6,
        // column 0.
        expectCell(top->grid(), label, field.row, field.column - 1, Pad(10), field.pady, field.ipadx,
                   caption + " caption");
    }
    // The menu fills the row that the entries of column 1 leave free between space_y_axis in row 4
    // and size_x in row 6.
    expectCell(top->grid(), top->fontMenu(), 5, 1, Pad(10), Pad(10), 0, "font menu");
    expectCell(top->grid(), top->fontCaption(), 5, 0, Pad(10), Pad(10), 32, "font caption");
    expectCell(top->grid(), button(top, "Close"), 6, 3, Pad(10), Pad(10), 35, "Close");
    EXPECT_EQ(top->fontCaption()->text(), "Font");
}

TEST(EditGraph, FocusFollowsTheEntriesThenMenuThenClose)
{
    MainWindowFixture f;
    f.window->Edit_graph();
    EditGraphWindow* top = f.window->parts().Top;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    std::vector<QWidget*> expected;
    // The table's order is the expected focus order: ten entries, then the menu and the button, 12
    // stops in all and well inside the bound of focusChain().
    for (const GraphField& field : kGraphFields)
        expected.push_back(top->entry(field.setting));
    expected.push_back(top->fontMenu());
    expected.push_back(button(top, "Close"));
    EXPECT_EQ(focusChain(top, top->entry(&GraphSettings::font_size_axes)), expected);
}

TEST(EditGraph, EachEntryWritesItsOwnSettingAtOnceWithoutDrawing)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    w.Edit_graph();
    EditGraphWindow* top = w.parts().Top;
    // A redraw puts a new canvas in place of the old one, so an unchanged pointer shows that
    // nothing was drawn. QPointer turns null when the old canvas is deleted, so a new one at the
    // same address cannot pass for it.
    QPointer<FigureCanvas> shown = w.canvas();
    for (const GraphField& field : kGraphFields) {
        // A copy taken before the edits, against which the other fields are compared below.
        const GraphSettings before = w.session().settings;
        QLineEdit* entry = top->entry(field.setting);
        const std::string caption = (w.session().settings.*field.setting).caption();
        // Puts the cursor behind the text, so that the digit is appended: "16" becomes "167".
        QTest::keyClick(entry, Qt::Key_End);
        QTest::keyClicks(entry, "7");
        EXPECT_EQ((w.session().settings.*field.setting).text(), std::string(field.atOpen) + "7") << caption;
        QTest::keyClick(entry, Qt::Key_Backspace);
        EXPECT_EQ((w.session().settings.*field.setting).text(), field.atOpen) << caption;
        entry->selectAll();
        QTest::keyClick(entry, Qt::Key_Delete);
        // An empty text is stored as it is; typing is not checked, so a half-finished value is no
        // refusal yet.
        EXPECT_EQ((w.session().settings.*field.setting).text(), "") << caption;
        for (const GraphField& other : kGraphFields) {
            // Comparing the pointers to member tells whether two rows mean the same setting,
            // whatever their texts are.
            if (other.setting != field.setting) {
                EXPECT_EQ((w.session().settings.*other.setting).text(), (before.*other.setting).text()) << caption;
            }
        }
        // Puts the opening text back, so that each field is tested with the others at their
        // opening values.
        entry->setText(field.atOpen);
    }
    EXPECT_EQ(w.canvas(), shown);
}

TEST(EditGraph, FontMenuSetsTheFontAtOnce)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    w.Edit_graph();
    QComboBox* menu = w.parts().Top->fontMenu();
    QStringList options;
    for (std::string_view o : GraphSettings::font_options)
        options << QString::fromUtf8(o.data(), qsizetype(o.size()));
    QStringList shown;
    for (int i = 0; i < menu->count(); ++i)
        shown << menu->itemText(i);
    // Compares the texts in order, so a missing, extra or moved option fails.
    EXPECT_EQ(shown, options);
    EXPECT_EQ(menu->currentText(), "Times New Roman");
    // Selects the option with this text, as a user would from the list.
    menu->setCurrentText("Courier New");
    EXPECT_EQ(w.session().settings.initial_font, "Courier New");

    // A second window shows the font chosen in the first.
    w.parts().Top->close();
    // The old window has to be gone before the next call, since an open one would be kept instead
    // of a new one being made.
    settle();
    w.Edit_graph();
    EXPECT_EQ(w.parts().Top->fontMenu()->currentText(), "Courier New");
}

TEST(EditGraph, CloseRedrawsWithTheEditsAndCloses)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    w.Edit_graph();
    // Turns null once the window is deleted, which is how the test sees that it closed.
    QPointer<EditGraphWindow> top = w.parts().Top;
    QPointer<FigureCanvas> shown = w.canvas();
    // With everything selected, the typed digit replaces "10.0" where it would otherwise be added
    // to it.
    top->entry(&GraphSettings::size_x)->selectAll();
    QTest::keyClicks(top->entry(&GraphSettings::size_x), "5");
    click(top, "Close");
    EXPECT_TRUE(top.isNull());
    EXPECT_NE(w.canvas(), shown);
    // The figure has 100 pixels to the unit: the width 5 gives 500, and the untouched height 6.0
    // gives 600.
    EXPECT_EQ(w.canvas()->figureSize(), QSize(500, 600));
}

TEST(EditGraph, CloseWithARefusedValueKeepsTheWindowAndTheFigure)
{
    // A pattern is loaded so that the last check can tell its figure from the empty plot, which
    // shows no legend.
    LoadedWindowFixture f(50);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    w.Edit_graph();
    QPointer<EditGraphWindow> top = w.parts().Top;
    QPointer<FigureCanvas> shown = w.canvas();
    top->entry(&GraphSettings::font_size_axes)->selectAll();
    QTest::keyClicks(top->entry(&GraphSettings::font_size_axes), "abc");
    click(top, "Close");
    // Fatal, because the window is used again below and a null pointer would crash the test.
    ASSERT_FALSE(top.isNull());
    EXPECT_TRUE(top->isVisible());
    EXPECT_EQ(w.canvas(), shown);
    const QString message = w.statusBar()->currentMessage();
    // The message has to name the field as well as the refused text, so that a user can find what
    // to correct.
    EXPECT_TRUE(message.contains("Font Size Axes")) << message.toStdString();
    EXPECT_TRUE(message.contains("abc")) << message.toStdString();

    // Corrected in place, the same button draws and closes.
    top->entry(&GraphSettings::font_size_axes)->setText("20");
    click(top, "Close");
    EXPECT_TRUE(top.isNull());
    EXPECT_NE(w.canvas(), shown);
    EXPECT_TRUE(w.canvas()->legend->visible());  // the pattern, not the empty plot
}

TEST(EditGraph, WindowManagerCloseKeepsTheEditsWithoutDrawing)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    w.Edit_graph();
    QPointer<EditGraphWindow> top = w.parts().Top;
    QPointer<FigureCanvas> shown = w.canvas();
    top->entry(&GraphSettings::font_size_ticks)->setText("11");
    // Closes the window without its Close button, so the drawing tied to that button must not run.
    top->close();
    settle();
    EXPECT_TRUE(top.isNull());
    EXPECT_EQ(w.canvas(), shown);
    // The edit reached the setting while it was typed, so closing has nothing to save or undo.
    EXPECT_EQ(w.session().settings.font_size_ticks.text(), "11");
    w.Edit_graph();
    EXPECT_EQ(w.parts().Top->entry(&GraphSettings::font_size_ticks)->text(), "11");
}

TEST(ToolWindows, OneOfEachAtATime)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    w.Edit_graph();
    EditGraphWindow* graph = w.parts().Top;
    // Asked for again while the first is open: the same window has to stay, checked by its pointer
    // below.
    w.Edit_graph();
    w.edit_color();
    EditColorsWindow* colors = w.parts().TopColor;
    w.edit_color();
    // Runs pending deletions first, so that the counts below see only the windows that remain.
    settle();
    EXPECT_EQ(w.parts().Top, graph);
    EXPECT_EQ(w.parts().TopColor, colors);
    // Tool windows are children of the main window, so a second one would be found here even if no
    // member pointed to it.
    EXPECT_EQ(w.findChildren<EditGraphWindow*>().size(), 1);
    EXPECT_EQ(w.findChildren<EditColorsWindow*>().size(), 1);
}

// Escape switches the main window's size, and the tool windows are its children, so the key must
// not travel from them to their parent.
TEST(ToolWindows, EscapeInAToolWindowLeavesTheMainWindowAlone)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QSize full = w.size();
    w.Edit_graph();
    w.edit_color();
    // The two members point to different classes, so both are cast to QWidget* to fit into one
    // list.
    for (QWidget* top :
         {static_cast<QWidget*>(w.parts().Top.data()), static_cast<QWidget*>(w.parts().TopColor.data())}) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        // A window may open with no widget focused; the key then goes to the window itself.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : top;
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_EQ(w.size(), full);
        EXPECT_TRUE(top->isVisible());
    }
}

namespace {

// Ties together what belongs to one colour: its button, the title of its chooser, the colour in
// PlotColors and the swatch in the window. A button wired to a neighbour's colour or swatch fails
// against its row.
struct ColorRow {
    const char* button;
    const char* title;
    std::string PlotColors::*color;
    QLineEdit* EditColorsWindow::*swatch;
    int row;
    int ipadx;
};

// In focus order.
const ColorRow kColorRows[] = {
    {"Select color for residual", "Choose color for residual", &PlotColors::color_code_residual,
     &EditColorsWindow::color_res, 5, 42},
    {"Select color for experiment", "Choose color for experimental data points", &PlotColors::color_code_experiment,
     &EditColorsWindow::color_exp, 1, 33},
    {"Select color for reflection 1", "Choose color for the first set of reflections",
     &PlotColors::color_code_reflection1, &EditColorsWindow::color_refl1, 2, 33},
    {"Select color for reflection 2", "Choose color for the second set of reflections",
     &PlotColors::color_code_reflection2, &EditColorsWindow::color_refl2, 3, 33},
    {"Select color for reflection 3", "Choose color for the third set of reflections",
     &PlotColors::color_code_reflection3, &EditColorsWindow::color_refl3, 4, 33},
};

bool swatchShows(QLineEdit* swatch, const std::string& color)
{
    // The swatch shows its colour through its style sheet, so the text of that is searched. Case
    // is ignored because "#FF0000" and "#ff0000" are the same colour.
    return swatch->styleSheet().contains(QString::fromStdString(color), Qt::CaseInsensitive);
}

}  // namespace

TEST(EditColors, OpensWithTheCurrentColoursLaidOutAsTheTable)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    w.session().colors.color_code_reflection2 = "#abcdef";  // as chosen in an earlier window
    // Opened only after the colour is set, as this checks what the window reads when it opens.
    w.edit_color();
    EditColorsWindow* top = w.parts().TopColor;
    expectOpenSizeShowingEverything(top, top->grid());
    EXPECT_EQ(top->windowTitle(), "Velquin");
    auto* heading = top->findChild<QLabel*>();
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), "Change Colors of the Graph");
    EXPECT_EQ(heading->font(), w.parts().font_window);
    expectCell(top->grid(), heading, 0, 0, Pad(), Pad(10, 5), 0, "heading");
    for (const ColorRow& row : kColorRows) {
        QLineEdit* swatch = top->*row.swatch;
        // A disabled field takes no focus, which is why the focus order below holds buttons alone.
        EXPECT_FALSE(swatch->isEnabled()) << row.button;
        EXPECT_EQ(swatch->text(), "") << row.button;
        EXPECT_TRUE(swatchShows(swatch, w.session().colors.*row.color)) << row.button;
        // Buttons stand in column 0 and their swatches in column 2 of the same row.
        expectCell(top->grid(), button(top, row.button), row.row, 0, Pad(10), Pad(10), row.ipadx, row.button);
        expectCell(top->grid(), swatch, row.row, 2, Pad(10), Pad(), 0, std::string(row.button) + " swatch");
    }
    EXPECT_TRUE(swatchShows(top->color_refl2, "#abcdef"));
    expectCell(top->grid(), button(top, "Close & Update"), 6, 3, Pad(10), Pad(10), 35, "Close & Update");

    std::vector<QWidget*> expected;
    for (const ColorRow& row : kColorRows)
        expected.push_back(button(top, row.button));
    // Six stops in all. The first is the residual's button although it stands in row 5, so the
    // focus order is not simply top to bottom.
    expected.push_back(button(top, "Close & Update"));
    EXPECT_EQ(focusChain(top, expected.front()), expected);
}

TEST(EditColors, EachButtonSetsItsOwnColourAndSwatchAndCancelKeepsIt)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    w.edit_color();
    EditColorsWindow* top = w.parts().TopColor;
    QPointer<FigureCanvas> shown = w.canvas();
    int n = 0;
    for (const ColorRow& row : kColorRows) {
        const PlotColors before = w.session().colors;
        // Gives each row a colour of its own, "#11a2b3" for the first and "#15a2b3" for the fifth,
        // so that a colour written to the wrong row cannot go unnoticed.
        const QString chosen = QString("#1%1a2b3").arg(++n);
        // Two answers for two clicks: the colour for the first, and nullopt, a cancelled chooser,
        // for the second.
        f.dialogs->colorAnswers = {chosen, std::nullopt};
        click(top, row.button);
        EXPECT_EQ(f.dialogs->titles.last(), row.title);
        EXPECT_EQ(w.session().colors.*row.color, chosen.toStdString());
        EXPECT_TRUE(swatchShows(top->*row.swatch, chosen.toStdString())) << row.button;
        for (const ColorRow& other : kColorRows) {
            if (other.color == row.color)
                continue;
            // The other colours are compared with the copy taken before this click, which already
            // holds the colours chosen in earlier rounds.
            EXPECT_EQ(w.session().colors.*other.color, before.*other.color) << row.button;
            EXPECT_TRUE(swatchShows(top->*other.swatch, before.*other.color)) << row.button;
        }

        click(top, row.button);  // cancelled
        EXPECT_EQ(w.session().colors.*row.color, chosen.toStdString());
        EXPECT_TRUE(swatchShows(top->*row.swatch, chosen.toStdString())) << row.button;
    }
    EXPECT_EQ(w.session().colors.color_code, "#FF0000");  // the calculated curve is not chosen here
    // Choosing colours does not draw; that is left to the window's button.
    EXPECT_EQ(w.canvas(), shown);
}

// A chooser answer that is no #rrggbb colour changes nothing, and the main window says so once,
// as it says every refusal.
TEST(EditColors, ARefusedColourIsSaidAndChangesNothing)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    w.edit_color();
    QPointer<EditColorsWindow> top = w.parts().TopColor;
    const PlotColors before = w.session().colors;
    f.dialogs->colorAnswers = {QString("blue")};
    // The capture starts right before the click, so that earlier output cannot mix with the
    // refusal, and ends when the text is fetched.
    testing::internal::CaptureStderr();
    click(top, "Select color for residual");
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string refusal = "Residual colour: 'blue' is not a #rrggbb colour";
    EXPECT_EQ(w.statusBar()->currentMessage().toStdString(), refusal);
    // The whole captured output is compared, so a refusal printed twice would fail, as would any
    // other line.
    EXPECT_EQ(err, "velquin: " + refusal + "\n");
    EXPECT_EQ(w.session().colors.color_code_residual, before.color_code_residual);
    ASSERT_FALSE(top.isNull());
    // The swatch has to keep the old colour too, or it would show one that is not in use.
    EXPECT_TRUE(swatchShows(top->color_res, before.color_code_residual));
}

TEST(EditColors, CloseAndUpdateRecoloursThePattern)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    QTemporaryDir dir;
    ASSERT_TRUE(w.presenter().loadFile(writeFile(dir, "p.txt", samplePattern(400, {1, 2, 3}))));
    const QColor mark("#00a0a0");
    // The new colour must not occur in the figure yet, or the count after the change would prove
    // nothing. The tolerance is 10 here, tighter than the default of 40, to keep similar colours
    // out.
    EXPECT_EQ(countColor(renderCanvas(w), mark, {}, 10), 0);
    // Counts the pixels in the colour that the marks of reflection 1 have before the change.
    const int oldMarks = countColor(renderCanvas(w), QColor("#0000ff"), {}, 10);
    EXPECT_GT(oldMarks, 10);

    w.edit_color();
    QPointer<EditColorsWindow> top = w.parts().TopColor;
    // name() gives the colour back as "#00a0a0", the form a chosen colour must have.
    f.dialogs->colorAnswers = {mark.name()};
    click(top, "Select color for reflection 1");
    EXPECT_EQ(countColor(renderCanvas(w), mark, {}, 10), 0);  // chosen, not yet drawn

    click(top, "Close & Update");
    EXPECT_TRUE(top.isNull());
    const QImage image = renderCanvas(w);
    EXPECT_GE(countColor(image, mark, {}, 10), oldMarks);
    // Asks for fewer blue pixels and not for none, so blue elsewhere in the figure does not
    // matter.
    EXPECT_LT(countColor(image, QColor("#0000ff"), {}, 10), oldMarks);
}

TEST(EditColors, CloseAndUpdateWithoutAPatternDrawsTheEmptyPlotUnlessRefused)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    w.edit_color();
    QPointer<EditColorsWindow> top = w.parts().TopColor;
    QPointer<FigureCanvas> shown = w.canvas();

    // Written straight into the session: this window has no field for the height, yet its button
    // draws the figure and so meets the bad value.
    w.session().settings.size_y.setText("abc");
    click(top, "Close & Update");
    ASSERT_FALSE(top.isNull());
    // The refused draw leaves the old canvas in place.
    EXPECT_EQ(w.canvas(), shown);
    EXPECT_TRUE(w.statusBar()->currentMessage().contains("Figure Height"));

    w.session().settings.size_y.setText("3");
    click(top, "Close & Update");
    EXPECT_TRUE(top.isNull());
    EXPECT_NE(w.canvas(), shown);
    EXPECT_FALSE(w.canvas()->legend->visible());  // the empty plot
    // The width is still 10.0, giving 1000 pixels, and the height 3 gives 300.
    EXPECT_EQ(w.canvas()->figureSize(), QSize(1000, 300));
}

namespace {

// Help windows the main window holds, in creation order.
std::vector<QWidget*> helpWindows(MainApplication& w)
{
    std::vector<QWidget*> found;
    // Only direct children are searched, in the order they were added. Being a window leaves out
    // the main window's own panels, and holding a text box leaves out other tool windows.
    for (QWidget* child : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isWindow() && child->findChild<QPlainTextEdit*>())
            found.push_back(child);
    return found;
}

// Taken from the program, so that the expected texts follow the address in use. It is set before
// main() runs, when no application object exists yet.
const QString kContact = contactAddress();

}  // namespace

TEST(HelpWindows, TextsSizesAndBox)
{
    struct Case {
        // A pointer to the command, so that one loop can run the same checks on all three windows.
        void (MainApplication::*command)();
        QString text;
        QSize size;
        int lines;
    };
    // The texts are compared character by character, so doubled spaces, blanks at line ends and
    // empty lines in them are part of what is expected and must not be tidied.
    const Case cases[] = {
        {&MainApplication::welcome,
         "Welcome to Velquin! Produce publishable plots in a short    period of time! \n"
         "\n"
         "\n"
         "You can adjust the figure as you would like it. Quick and simple. Please check  out the documentaries for "
         "more information!  \n \n Thank you for choosing the Velquin!",
         QSize(700, 300), 15},
        {&MainApplication::documentary,
         "Welcome to Velquin! \n"
         "\n"
         "Please read the documentations or send an email to: \n"
         " " +
             kContact + " \n",
         QSize(700, 300), 15},
        {&MainApplication::about,
         "This is a program to plot publishable figures using data files from the Fendrel software. \n"
         "\n"
         "Velquin was written in C++ with Qt and QCustomPlot by the Velquin developers.  "
         "This is version v1.0 and I am  looking for any suggestions and reports of errors. \n"
         "\n"
         " \n"
         "\n"
         "If you have suggestions, concerns, or find errors, please send me an email: \n"
         " " +
             kContact +
             " \n "
             "\n"
             "Thank you for choosing the Velquin. \n \n"
             "  The Velquin developers \n \n"
             "Velquin is free software made by the Velquin developers.",
         QSize(700, 450), 24},
    };
    // The expected texts are built from the same address as the real ones, so an empty or broken
    // one would match itself there; these two checks are what would notice it.
    EXPECT_TRUE(kContact.contains('@'));
    EXPECT_FALSE(kContact.contains(' '));

    for (const Case& c : cases) {
        // A new main window for each case, so that exactly one help window is found below.
        MainWindowFixture f;
        MainApplication& w = *f.window;
        (w.*c.command)();
        const auto windows = helpWindows(w);
        ASSERT_EQ(windows.size(), 1u);
        QWidget* window = windows.front();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(window->size(), c.size);
        EXPECT_EQ(window->windowTitle(), "Velquin");
        EXPECT_FALSE(window->isModal());

        auto* box = window->findChild<QPlainTextEdit*>();
        EXPECT_EQ(box->toPlainText(), c.text);
        // The width of 80 characters is only well defined in a font where all are equally wide.
        EXPECT_EQ(box->font(), QFontDatabase::systemFont(QFontDatabase::FixedFont));
        EXPECT_EQ(box->wordWrapMode(), QTextOption::WrapAnywhere);
        // A scroll bar that appeared would take room from the text and change how many characters
        // and lines fit.
        EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_FALSE(box->isReadOnly());
        expectCell(window->findChild<QGridLayout*>(), box, 0, 0, Pad(10), Pad(30, 10), 0, "text box");

        // 80 characters to a line, wrapped at any character, and exactly `lines` lines in view.
        box->setPlainText(QString(80, 'm'));
        // Lets the box handle its pending events before the lines are counted.
        QApplication::processEvents();
        EXPECT_EQ(box->document()->firstBlock().lineCount(), 1);
        box->setPlainText(QString(81, 'm'));
        QApplication::processEvents();
        EXPECT_EQ(box->document()->firstBlock().lineCount(), 2);
        // Makes one line more than should fit: for 15 lines the text has 16 blocks, numbered 0 to
        // 15.
        box->setPlainText(QString("x\n").repeated(c.lines) + "x");
        QTextCursor cursor(box->document()->findBlockByNumber(c.lines - 1));
        // Block number lines - 1 is the last that has to be seen whole, for 15 lines block 14.
        EXPECT_LE(box->cursorRect(cursor).bottom(), box->viewport()->height());
        cursor = QTextCursor(box->document()->findBlockByNumber(c.lines));
        // The next block has to reach below the view, which shows that there is no room for a
        // further line.
        EXPECT_GT(box->cursorRect(cursor).bottom(), box->viewport()->height());
    }
}

TEST(HelpWindows, AnyNumberOpenAtOnce)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    w.about();
    // Unlike the tool windows, the same command opens a second window while the first is open.
    w.about();
    w.welcome();
    const auto windows = helpWindows(w);
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[0]->size(), QSize(700, 450));
    EXPECT_EQ(windows[1]->size(), QSize(700, 450));
    EXPECT_EQ(windows[2]->size(), QSize(700, 300));
    for (QWidget* window : windows)
        EXPECT_TRUE(window->isVisible());
    windows[0]->close();
    settle();
    // Only the closed window is gone. Without settle() it would still be a child of the main
    // window and be counted.
    EXPECT_EQ(helpWindows(w).size(), 2u);
}

TEST(PaperSettings, EditsEverySettingEditGraphHasNoFieldForAndThePhasesNames)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    QAction* open = nullptr;
    for (QAction* menu : w.menuBar()->actions())
        if (menu->text() == "Edit")
            for (QAction* entry : menu->menu()->actions())
                if (entry->text() == "Paper Settings")
                    open = entry;
    ASSERT_NE(open, nullptr);
    // Opened through the menu entry and not by calling the command, so the connection between them
    // is tested too.
    open->trigger();
    PaperSettingsWindow* top = w.parts().TopPaper;
    ASSERT_NE(top, nullptr);
    expectOpenSizeShowingEverything(top, top->grid());
    EXPECT_FALSE(top->isModal());

    // Each setting of the table is edited in one of the two windows, and only there.
    for (const SettingDescriptor& row : kSettingTable) {
        const bool inEditGraph = row.window == SettingWindow::EditGraph;
        QLineEdit* entry = top->entry(row.member);
        QComboBox* menu = top->menu(row.member);
        // Both lookups give null exactly for the settings that Edit Graph has; a setting edited in
        // both windows or in neither fails here.
        EXPECT_EQ(entry == nullptr && menu == nullptr, inEditGraph) << row.name.caption;
        // A setting that is a choice of words gets a menu and any other an entry. As this holds
        // for every row, no choice may be assigned to Edit Graph, where the menu here is null.
        EXPECT_EQ(menu != nullptr, row.unit == SettingUnit::Choice) << row.name.caption;
        const std::string shown = entry ? entry->text().toStdString() : menu ? menu->currentText().toStdString() : "";
        if (!inEditGraph) {
            EXPECT_EQ(shown, (w.session().settings.*row.member).text()) << row.name.caption;
        }
    }
    // A word is chosen from the menu and is the setting at once.
    QComboBox* legend = top->menu(&GraphSettings::legend);
    ASSERT_NE(legend, nullptr);
    legend->setCurrentText("outside");
    EXPECT_EQ(w.session().settings.legend.text(), "outside");
    // Written straight into the session and not through the menu, so the open windows are told to
    // show the settings again.
    w.session().settings.legend.setText("none");
    w.showSettingsInToolWindows();
    EXPECT_EQ(legend->currentText(), "none");
    ASSERT_EQ(top->phaseNameEntries().size(), 5U);

    // Typing is the setting, without drawing; Close draws it.
    QPointer<FigureCanvas> shown = w.canvas();
    // Keys are inserted into the text that is there, so this expects the field to be empty at
    // first.
    QTest::keyClicks(top->entry(&GraphSettings::magnify_from), "40");
    QTest::keyClicks(top->phaseNameEntries()[1], "Al");
    EXPECT_EQ(w.session().settings.magnify_from.text(), "40");
    // The entries count from 0 and the phases from 1: entry 1 names phase 2. Only the named phase
    // is in the map.
    EXPECT_EQ(w.session().settings.phase_names, (PhaseNames{{2, "Al"}}));
    EXPECT_EQ(w.canvas(), shown);
    top->phaseNameEntries()[1]->clear();
    // Clearing the field removes the phase from the map; an empty name is not kept.
    EXPECT_TRUE(w.session().settings.phase_names.empty());

    // A change made elsewhere shows in the open window.
    w.session().settings.diff_offset.setText("-60");
    w.showSettingsInToolWindows();
    EXPECT_EQ(top->entry(&GraphSettings::diff_offset)->text(), "-60");

    // Set up before the click, since `top` itself would dangle once the window is deleted.
    QPointer<PaperSettingsWindow> closing = top;
    button(top, "Close")->click();
    settle();
    EXPECT_TRUE(closing.isNull());
    EXPECT_NE(w.canvas(), shown);
}

// The colours of phases 4 to 8, which Edit Colors has no row for, are typed in Paper Settings: the
// text is the colour at once (empty: phase 4 and 5 as 1 and 2), a bad one is refused at Close and
// keeps the window open.
TEST(PaperSettings, TheColoursOfPhasesFourToEight)
{
    LoadedWindowFixture f(300);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    w.edit_paper_settings();
    PaperSettingsWindow* top = w.parts().TopPaper;
    ASSERT_NE(top, nullptr);
    for (const ColorDescriptor& color : kColorTable) {
        // Null for a colour that has no field in this window, which for part of the table is the
        // expected result.
        QLineEdit* entry = top->colorEntry(color.member);
        // Edit Colors' rows and the calculated curve's swatch are not here.
        EXPECT_EQ(entry == nullptr, color.button != nullptr || color.member == &PlotColors::color_code)
            << color.name.caption;
        if (entry) {
            // The field shows the stored text and not the colour it falls back to, so an unset
            // colour is seen as empty.
            EXPECT_EQ(entry->text().toStdString(), w.session().colors.*color.member) << color.name.caption;
        }
    }
    QLineEdit* fourth = top->colorEntry(&PlotColors::color_code_reflection4);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->placeholderText(), "as Reflection 1 colour");
    // Typed key by key, so the setting passes through unfinished texts such as "#12" that must not
    // be refused before Close.
    QTest::keyClicks(fourth, "#123456");
    EXPECT_EQ(w.session().colors.color_code_reflection4, "#123456");
    // The stored text and the colour used for drawing are checked apart, because they differ when
    // the text is empty.
    EXPECT_EQ(w.session().colors.reflectionColor(4), "#123456");
    fourth->clear();
    // With the field empty, phase 4 is drawn in the colour of reflection 1, as the placeholder
    // says.
    EXPECT_EQ(w.session().colors.reflectionColor(4), w.session().colors.color_code_reflection1);

    QLineEdit* sixth = top->colorEntry(&PlotColors::color_code_reflection6);
    ASSERT_NE(sixth, nullptr);
    // A colour name that Qt would understand, but not in the #rrggbb form that is asked for.
    sixth->setText("teal");
    QPointer<PaperSettingsWindow> open = top;
    button(top, "Close")->click();
    settle();
    EXPECT_FALSE(open.isNull());
    // The whole message is compared: a refusal at drawing opens with "Nothing drawn", which one
    // from the colour chooser does not.
    EXPECT_EQ(status(w), "Nothing drawn: Reflection 6 colour: 'teal' is not a #rrggbb colour");
    // Corrected in the same window, after which the same button draws and closes it.
    sixth->setText("#abcdef");
    button(top, "Close")->click();
    settle();
    EXPECT_TRUE(open.isNull());
}
