// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "draw/FigureCanvas.h"
#include "plotarea/NavigationToolbar.h"
#include "tools/EditGraphWindow.h"
#include "widgets/ExportDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace velquin;
using namespace velquin::test;

// What the commands that write files do with a file already there, and how they refuse what
// they cannot write.

TEST(ReplacingAFile, EachCommandAsksAboutTheFileItWritesAndNoKeepsIt)
{
    // The file dialogs answer full names; the export dialog answers a name as typed, which is in
    // the pattern's folder.
    const auto exportAs = [](const char* typed) {
        // The folder argument is not used here: the typed name is passed on as it is, and the
        // window has to resolve it.
        return [typed](FakeDialogs& d, const QString&) { d.exportAnswers = {ExportChoice{typed, "100"}}; };
    };
    const auto saveAs = [](const char* name) {
        return [name](FakeDialogs& d, const QString& folder) { d.saveAnswers = {folder + '/' + name}; };
    };
    // A PNG begins with this signature and the old text does not, so the first bytes tell a
    // replaced file from a kept one.
    const auto image = [](const QByteArray& bytes) { return bytes.startsWith("\x89PNG"); };
    struct Command {
        const char* name;
        std::function<void(FakeDialogs&, const QString& folder)> answer;
        const char* written;  // the file the command writes, extension added
        std::function<void(MainApplication&)> run;
        // This and the next member are only the beginnings of the status messages; the test
        // appends the full native path of the written file.
        const char* kept;
        const char* done;
        std::function<bool(const QByteArray&)> isNew;
    };
    const Command commands[] = {
        // The name offered beside the pattern, exported a second time.
        {"Export Figure", exportAs("p.png"), "p.png", [](MainApplication& w) { w.presenter().export_figure(); },
         "Not exported: ", "Exported ", image},
        {"Export Figure, no extension", exportAs("again"), "again.png",
         [](MainApplication& w) { w.presenter().export_figure(); }, "Not exported: ", "Exported ", image},
        {"Save Style, no extension", saveAs("paper"), "paper.ini",
         [](MainApplication& w) { w.presenter().save_style(); }, "Style not saved: ", "Style saved to ",
         [](const QByteArray& bytes) { return bytes.startsWith("# Velquin style"); }},
        {"Save Plot, no extension", saveAs("plot"), "plot.png", [](MainApplication& w) { w.presenter().save(); },
         "Not saved: ", "Saved ", image},
        {"the toolbar's save", saveAs("view.png"), "view.png",
         [](MainApplication& w) { w.toolbar()->saveAction()->trigger(); }, "Not saved: ", "Saved ", image},
    };

    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        // Each command gets a window and a folder of its own, so the count of overwrite questions
        // starts from zero and no file from another command is in the way.
        LoadedWindowFixture f(200);
        ASSERT_TRUE(f.loaded);
        MainApplication& w = *f.window;
        const QTemporaryDir& dir = f.dir;
        // This is the path with its extension. For an answer such as "paper" the question must be
        // about paper.ini, the file that would really be lost, and not about the name as typed.
        const QString target = dir.filePath(c.written);
        const QByteArray old = "old bytes, not to be lost";
        writeFile(dir, c.written, old);

        // No: the file stays byte for byte, the figure shown stays, and the status bar says so.
        const QPointer<FigureCanvas> shown = w.canvas();
        c.answer(*f.dialogs, dir.path());
        f.dialogs->overwriteAnswers = {false};
        c.run(w);
        EXPECT_EQ(f.dialogs->overwriteAsked, QStringList{target});
        EXPECT_EQ(bytesOf(target), old);
        // The canvas shown before is still alive, so answering No did not replace the figure.
        EXPECT_FALSE(shown.isNull());
        EXPECT_EQ(status(w), c.kept + QDir::toNativeSeparators(target) + " already exists and was kept");

        // Yes: the file is replaced, and the status bar names it in full.
        c.answer(*f.dialogs, dir.path());
        f.dialogs->overwriteAnswers = {true};
        c.run(w);
        // The list keeps growing within one window: one question from the No round and one from
        // this round.
        EXPECT_EQ(f.dialogs->overwriteAsked.size(), 2);
        EXPECT_TRUE(c.isNew(bytesOf(target))) << status(w).toStdString();
        EXPECT_EQ(status(w), c.done + QDir::toNativeSeparators(target));

        // A file not there yet is written without a question.
        ASSERT_TRUE(QFile::remove(target));
        c.answer(*f.dialogs, dir.path());
        c.run(w);
        EXPECT_EQ(f.dialogs->overwriteAsked.size(), 2);
        EXPECT_TRUE(c.isNew(bytesOf(target))) << status(w).toStdString();
    }
}

TEST(ExportFigure, ARefusedChoiceKeepsTheDialogOpenAndARelativeNameIsBesideThePattern)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    QTemporaryDir dir;
    // The folder "sub" serves two purposes: as a bare name it must be refused, and as part of
    // "sub/a" it must be usable. "missing" is deliberately not created.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    ASSERT_TRUE(w.presenter().loadFile(writeFile(dir, "p.txt", samplePattern(200))));

    // Each refusal is shown in the dialog and in the status bar; the next answer is given in the
    // same dialog and exported.
    f.dialogs->exportAnswers = {ExportChoice{"a.png", "30x"},         ExportChoice{"a.bmp", "300"},
                                ExportChoice{"missing/a.png", "300"}, ExportChoice{"sub", "300"},
                                ExportChoice{"sub/", "300"},          ExportChoice{"sub/a", "30"}};
    // The capture spans the whole export, since the refusals are also printed to stderr while the
    // dialog is still open.
    testing::internal::CaptureStderr();
    w.presenter().export_figure();
    const std::string err = testing::internal::GetCapturedStderr();
    // Six answers are queued: five are refused and the sixth is exported. This has to be an
    // ASSERT, because the checks below index into the list.
    ASSERT_EQ(f.dialogs->exportRefusals.size(), 5) << f.dialogs->exportRefusals.join('\n').toStdString();
    EXPECT_EQ(f.dialogs->exportRefusals[0], "Resolution: '30x' is not a number");
    EXPECT_TRUE(f.dialogs->exportRefusals[1].contains("unknown image type"));
    EXPECT_EQ(f.dialogs->exportRefusals[2], QDir::toNativeSeparators(dir.filePath("missing/a.png")) + ": the folder " +
                                                QDir::toNativeSeparators(dir.filePath("missing")) + " does not exist");
    // "sub" and "sub/" give the same message, without the trailing slash. The bare "sub" is
    // refused as a folder and not quietly turned into sub.png.
    for (int i : {3, 4})
        EXPECT_EQ(f.dialogs->exportRefusals[i],
                  QDir::toNativeSeparators(dir.filePath("sub")) + ": is a folder, not a file");
    for (const QString& refusal : f.dialogs->exportRefusals)
        EXPECT_NE(err.find("velquin: Not exported: " + refusal.toStdString() + "\n"), std::string::npos) << err;

    // The last answer was "sub/a": the extension is added and the folder is the one holding the
    // pattern. The check at the end makes sure that nothing went to the working directory instead.
    const QString written = dir.filePath("sub/a.png");
    EXPECT_EQ(QImageReader(written).size(), QSize(300, 180));  // 10 x 6 inches at 30 dots per inch
    EXPECT_EQ(status(w), "Exported " + QDir::toNativeSeparators(written));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("sub/a.png")));
}

TEST(ExportFigure, ARefusedFigureAsksForNoFileAndACancelledExportDrawsNothing)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    w.presenter().export_figure();  // nothing loaded
    // No title recorded means that no dialog was opened: the refusal comes before the user is
    // asked for anything.
    EXPECT_TRUE(f.dialogs->titles.isEmpty());
    EXPECT_EQ(status(w), "Not exported: No pattern is loaded.");

    QTemporaryDir dir;
    ASSERT_TRUE(w.presenter().loadFile(writeFile(dir, "p.txt", samplePattern(200))));
    // A pattern is loaded now, but a limit that cannot be read must also stop the export before
    // its dialog opens.
    w.parts().minAngle->set_name("abc");
    w.presenter().export_figure();
    EXPECT_TRUE(f.dialogs->titles.isEmpty());
    EXPECT_TRUE(status(w).startsWith("Not exported: ")) << status(w).toStdString();
    EXPECT_TRUE(status(w).contains("'abc' is not a number")) << status(w).toStdString();

    // After New the empty plot is shown; an export cancelled in its dialog leaves it so, and a
    // change of the file then reloads nothing.
    w.presenter().clear();
    ASSERT_EQ(w.session().shown(), Session::Shown::EmptyPlot);
    const QPointer<FigureCanvas> empty = w.canvas();
    w.presenter().export_figure();
    // This is the first and only dialog of the test. That it opens at all shows that after New
    // neither a missing pattern nor the earlier "abc" stands in the way.
    EXPECT_EQ(f.dialogs->titles, QStringList{"Export Figure"});
    EXPECT_EQ(w.session().shown(), Session::Shown::EmptyPlot);
    EXPECT_FALSE(empty.isNull());
}

TEST(ExportDialog, TypedResolutionsStayAsTyped)
{
    // An editable QComboBox completes inline by default, so a short entry could be extended to an
    // offered item that starts with the same digits. Several short values are typed to catch that.
    for (const char* typed : {"10", "30", "60", "1", "3", "6", "150"}) {
        ExportDialog dialog(ExportChoice{"/tmp/figure.png", {}});
        dialog.show();
        // The dialog must be active for the box to receive the focus, as it would have when a user
        // types.
        QApplication::setActiveWindow(&dialog);
        QComboBox* box = dialog.resolutionBox();
        box->setFocus(Qt::OtherFocusReason);
        box->lineEdit()->clear();
        // The digits are sent as key presses because completion reacts to typing; setText would
        // not bring it into play.
        QTest::keyClicks(box->lineEdit(), typed);
        EXPECT_EQ(box->currentText().toStdString(), typed);
        EXPECT_EQ(dialog.choice().resolution.toStdString(), typed);
        // Typing a value must not add it to the list of offered ones.
        EXPECT_EQ(box->count(), 3) << typed;
    }
}

TEST(ExportDialog, ExportClosesOnlyWithAChoiceTheCheckTakes)
{
    QStringList checked;
    // The check stands in for the window's own: it records every resolution it is asked about and
    // accepts only "300". The list is declared before the dialog so that it outlives the callback
    // that refers to it.
    ExportDialog dialog(ExportChoice{"/data/run1/p.png", {}}, [&](const ExportChoice& c) -> Result<void> {
        checked << c.resolution;
        if (c.resolution == "300")
            return {};
        return Error::plain(Error::Kind::Input, "Resolution: '" + c.resolution.toStdString() + "' is refused");
    });
    dialog.show();
    dialog.formatBox()->setCurrentIndex(2);  // TIFF
    dialog.pathEdit()->setText("figure-3.tif");
    dialog.resolutionBox()->lineEdit()->setText("5");
    dialog.exportButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.refusalLabel()->isVisible());
    // The dialog shows the text of the error as it is, without a prefix.
    EXPECT_EQ(dialog.refusalLabel()->text(), "Resolution: '5' is refused");
    // What was entered stays, to be corrected in place.
    EXPECT_EQ(dialog.formatBox()->currentText(), "TIFF");
    EXPECT_EQ(dialog.pathEdit()->text(), "figure-3.tif");

    dialog.resolutionBox()->lineEdit()->setText("300");
    dialog.exportButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // One entry per click: the check runs exactly once each time Export is pressed, on the refused
    // choice and on the accepted one.
    EXPECT_EQ(checked, (QStringList{"5", "300"}));
    // The choice keeps the path as entered, still relative. Joining it to a folder is the work of
    // resolvedExportPath.
    EXPECT_EQ(dialog.choice().path, "figure-3.tif");
}

TEST(ExportDialog, ARelativeNameIsInTheFolderOfTheOfferedFile)
{
    struct Case {
        const char* typed;
        const char* offered;
        const char* resolved;
    };
    // A relative name is joined to the folder of the offered file and the result is normalised:
    // "../a.svg" next to /data/run1/p.png becomes /data/a.svg. Spaces around the name are dropped,
    // an absolute path is kept, and "./b" shows that no extension is added at this stage.
    const Case cases[] = {
        {"a.png", "/data/run1/p.png", "/data/run1/a.png"},
        {" a.png ", "/data/run1/p.png", "/data/run1/a.png"},
        {"figures/a.pdf", "/data/run1/p.png", "/data/run1/figures/a.pdf"},
        {"../a.svg", "/data/run1/p.png", "/data/a.svg"},
        {"/elsewhere/a.png", "/data/run1/p.png", "/elsewhere/a.png"},
        {"./b", "/home/u/figure.png", "/home/u/b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolvedExportPath(c.typed, c.offered), c.resolved) << c.typed;
}

// A style file Velquin writes always loads again: a value typed into Edit Graph but never
// drawn is refused before a file is asked for, naming the field.
TEST(StyleMenu, SaveStyleRefusesAValueThatWouldNotLoad)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    QTemporaryDir dir;
    w.Edit_graph();
    ASSERT_NE(w.parts().Top, nullptr);
    w.parts().Top->entry(&GraphSettings::size_x_length)->setText("0");  // typed, Close not pressed
    // This answer is queued although the first save must not ask for it.
    f.dialogs->saveAnswers = {dir.filePath("paper.ini")};
    testing::internal::CaptureStderr();
    w.presenter().save_style();
    const std::string err = testing::internal::GetCapturedStderr();
    const QString refusal =
        "Style not saved: Plot Width x: '0' must be between 0.01 and 1.5 (fraction of the figure width)";
    EXPECT_EQ(status(w), refusal);
    // Comparing the whole captured output, and not searching in it, also shows that the refusal is
    // printed only once.
    EXPECT_EQ(err, "velquin: " + refusal.toStdString() + "\n");
    EXPECT_TRUE(f.dialogs->titles.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("paper.ini")));

    w.parts().Top->entry(&GraphSettings::size_x_length)->setText("0.7");
    // The queued answer is used now: the refused attempt opened no dialog, so it was still
    // waiting.
    w.presenter().save_style();
    EXPECT_EQ(status(w), "Style saved to " + QDir::toNativeSeparators(dir.filePath("paper.ini")));
    EXPECT_TRUE(bytesOf(dir.filePath("paper.ini")).contains("plot_width_x = 0.7\n"));
}

TEST(StyleMenu, ALoadedStyleWhoseFigureIsRefusedSaysWhyOnce)
{
    LoadedWindowFixture f(200);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    const QTemporaryDir& dir = f.dir;
    const QPointer<FigureCanvas> shown = w.canvas();
    // The style file itself can be loaded; it is this field that makes drawing the figure fail
    // afterwards.
    w.parts().minAngle->set_name("abc");
    f.dialogs->openAnswers = {writeFile(dir, "paper.ini", "[graph]\nfigure_width = 7\nglow = 1\n")};
    testing::internal::CaptureStderr();
    w.presenter().load_style();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(w.session().settings.size_x.text(), "7");  // the style is in force
    // The old canvas stays on screen when the new figure cannot be drawn, even though the settings
    // have already changed.
    EXPECT_FALSE(shown.isNull());
    const QString message = status(w);
    EXPECT_TRUE(message.startsWith("Style loaded from paper.ini, but the figure was not drawn: "))
        << message.toStdString();
    EXPECT_TRUE(message.contains("'abc' is not a number")) << message.toStdString();
    // One message carries three things in this order: that the style was loaded, why nothing was
    // drawn, and the key that was skipped.
    EXPECT_TRUE(message.endsWith("; paper.ini, line 3: unknown key 'glow' in [graph]; skipped"))
        << message.toStdString();
    // The failed drawing and the skipped key must not produce lines of their own; stderr holds the
    // one combined message.
    EXPECT_EQ(err, "velquin: " + message.toStdString() + "\n");

    // Once the field is corrected, the same style draws.
    w.parts().minAngle->set_name("");
    f.dialogs->openAnswers = {dir.filePath("paper.ini")};
    w.presenter().load_style();
    EXPECT_TRUE(shown.isNull());
    // The width 7 comes from the style, while the height, which the file does not mention, stays
    // at 6: at 100 pixels per inch that is 700 x 600.
    EXPECT_EQ(w.canvas()->figureSize(), QSize(700, 600));
}
