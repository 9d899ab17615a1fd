// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "draw/FigureCanvas.h"

#include <QAction>
#include <QFileInfo>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace velquin;
using namespace velquin::test;

namespace {

// Sends key events to the main window and checks their effect on the session, the fields, the
// canvas and the fake dialogs. Entries are found by their visible text, so a renamed entry gives
// null here. Tests that press keys build a ShownWindow and assert ready() before the first key. In
// the long test the keys form one sequence: each works on the state the earlier ones left, and the
// indexes into the dialog titles count the dialogs asked so far.
QAction* menuEntry(MainApplication& window, const QString& text)
{
    for (QAction* menu : window.menuBar()->actions())
        for (QAction* entry : menu->menu()->actions())
            if (entry->text() == text)
                return entry;
    return nullptr;
}

// The window shown and active, as shortcuts only reach the active window.
struct ShownWindow : MainWindowFixture {
    ShownWindow()
    {
        window->show();
        window->activateWindow();
    }
    // Activation may arrive some time after activateWindow() has returned, so this runs the event
    // loop until it does; false when the wait times out.
    bool ready() { return QTest::qWaitForWindowActive(window.get()); }
};

}  // namespace

TEST(Shortcuts, MenuEntriesShowTheirKeys)
{
    MainWindowFixture f;
    const struct {
        const char* entry;
        const char* keys;
    } cases[] = {{"New", "Ctrl+N"},
                 {"Open File", "Ctrl+O"},
                 {"Replot Graph", "Ctrl+R"},
                 {"Exit", "Ctrl+Q"},
                 {"Reload When File Changes", ""}};
    for (const auto& c : cases) {
        QAction* entry = menuEntry(*f.window, c.entry);
        ASSERT_NE(entry, nullptr) << c.entry;
        // PortableText writes "Ctrl+N" on every platform; an entry without a shortcut gives an
        // empty text, as the last case expects.
        EXPECT_EQ(entry->shortcut().toString(QKeySequence::PortableText), c.keys) << c.entry;
    }
}

TEST(Shortcuts, KeysRunTheirCommandsEvenFromAField)
{
    ShownWindow f;
    ASSERT_TRUE(f.ready());
    MainApplication& w = *f.window;
    QTemporaryDir dir;
    const QString pattern = writeFile(dir, "p.txt", samplePattern(60));

    // Ctrl+O: Open File.
    f.dialogs->openAnswers = {pattern};
    // The answer has to be queued before the key, because the dialog is asked while the key is
    // being handled.
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(f.dialogs->titles.value(0), "Open File");
    ASSERT_EQ(w.session().pattern().pointCount(), 60u);

    // Ctrl+R with the cursor still in the field just typed into: Replot applies it.
    w.parts().maxAngle->entry->setFocus();
    QTest::keyClicks(w.parts().maxAngle->entry, "50");
    QTest::keyClick(w.parts().maxAngle->entry, Qt::Key_R, Qt::ControlModifier);
    // Still "50": the key ran the command and typed no "r" into the field.
    EXPECT_EQ(w.parts().maxAngle->get_name(), "50");
    EXPECT_EQ(w.canvas()->xAxis->range().upper, 50);

    // Ctrl+S: Save Plot, through its dialog.
    const QString image = dir.filePath("figure.png");
    f.dialogs->saveAnswers = {image};
    QTest::keyClick(w.parts().maxAngle->entry, Qt::Key_S, Qt::ControlModifier);
    // Index 1 is the second dialog, which also shows that Replot asked nothing in between.
    EXPECT_EQ(f.dialogs->titles.value(1), "Save file");
    EXPECT_GT(QFileInfo(image).size(), 0);

    // Ctrl+N: New clears the fields and shows the empty plot.
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(w.parts().maxAngle->get_name(), "");
    EXPECT_EQ(w.parts().filename->get_name(), "");
    EXPECT_EQ(w.canvas()->xAxis->range(), QCPRange(10, 80));

    // Escape keeps switching the window's size.
    const QSize full = w.size();
    QTest::keyClick(&w, Qt::Key_Escape);
    // The first Escape leaves the full size and the second one restores it, so both are needed to
    // prove a switch.
    EXPECT_NE(w.size(), full);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(w.size(), full);
}

TEST(Shortcuts, AltAndTheFirstLetterOpenAMenuFromAField)
{
    ShownWindow f;
    ASSERT_TRUE(f.ready());
    MainApplication& w = *f.window;
    QLineEdit* field = w.parts().compound->entry;
    for (const auto& [key, title] : {std::pair{Qt::Key_F, "File"}, std::pair{Qt::Key_E, "Edit"},
                                     std::pair{Qt::Key_P, "Plot"}, std::pair{Qt::Key_H, "Help"}}) {
        field->setFocus();
        QTest::keyClick(field, key, Qt::AltModifier);
        QAction* opened = w.menuBar()->activeAction();
        ASSERT_NE(opened, nullptr) << title;
        EXPECT_EQ(opened->text(), title);
        opened->menu()->close();
        // Clears the active menu, so that the next round cannot pass on the one opened in this
        // round.
        w.menuBar()->setActiveAction(nullptr);
    }
    EXPECT_EQ(field->text(), "") << "nothing typed into the field";
}

TEST(Shortcuts, CtrlQExits)
{
    ShownWindow f;
    ASSERT_TRUE(f.ready());
    // The spy has to be connected before the key is pressed, or it would miss the signal.
    QSignalSpy exited(menuEntry(*f.window, "Exit"), &QAction::triggered);
    QTest::keyClick(f.window.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(exited.count(), 1);
    EXPECT_FALSE(f.window->isVisible());  // Exit closes every window
}
