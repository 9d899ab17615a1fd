// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "app/RecentMenu.h"
#include "draw/FigureCanvas.h"
#include "follow/FileFollower.h"
#include "widgets/RecentStore.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

using namespace velquin;
using namespace velquin::test;

namespace {

// A settings folder of this test's own: what one window keeps, the next finds there. Afterwards
// the tests' shared folder again.
// A settings folder of its own, and a data folder for the figure kept between runs.
struct FreshSettings {
    QTemporaryDir dir;
    QByteArray data = qgetenv("XDG_DATA_HOME");
    FreshSettings()
    {
        RecentStore::useFolder(dir.path());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
    }
    ~FreshSettings()
    {
        RecentStore::useFolder({});
        qputenv("XDG_DATA_HOME", data);
    }
    QByteArray fileOnDisk() const { return bytesOf(dir.filePath("velquin/velquin.ini")); }
};

// The menu's entries as shown: "-" for a separator, "(off)" after one that cannot be chosen.
QStringList entries(RecentMenu& menu)
{
    menu.refresh();
    QStringList seen;
    for (QAction* action : menu.actions())
        seen << (action->isSeparator() ? QStringLiteral("-")
                                       : action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
    return seen;
}

QAction* entry(RecentMenu& menu, const QString& text)
{
    menu.refresh();
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

const QByteArray kWideStyle = "[graph]\nfigure_width = 7.5\n";

}  // namespace

TEST(RecentFiles, OpenedFilesAreListedNewestFirstAndKeptAcrossARestartAndNothingElseIs)
{
    FreshSettings settings;
    QTemporaryDir dir;
    const QString first = writeFile(dir, "first.txt", samplePattern(50));
    const QString second = writeFile(dir, "second.txt", samplePattern(60));
    const QString bad = writeFile(dir, "bad.txt", "h\n1 2 x\n");
    const QString style = writeFile(dir, "paper.ini", kWideStyle);
    {
        MainWindowFixture f;
        EXPECT_EQ(entries(*f.window->recentMenu()),
                  (QStringList{"No recent files (off)", "-", "Clear Recent Files (off)"}));
        ASSERT_TRUE(f.window->presenter().loadFile(first));
        ASSERT_TRUE(f.window->presenter().loadFile(second));
        EXPECT_FALSE(f.window->presenter().loadFile(bad)) << "a refused file is not listed";
        ASSERT_TRUE(f.window->presenter().loadStyleFile(style));
        // Changed in this run only.
        f.window->parts().compound->set_name("La$_2$O$_3$");
        f.dialogs->colorAnswers.push_back(QStringLiteral("#123456"));
        f.window->presenter().choose_color();
    }
    EXPECT_TRUE(settings.fileOnDisk().contains(second.toUtf8())) << "written out when the window ended";

    MainWindowFixture restarted;
    MainApplication& w = *restarted.window;
    EXPECT_EQ(entries(*w.recentMenu()),
              (QStringList{"Last Figure of the Previous Run", "-", "&1 " + second, "&2 " + first, "-",
                           "Style files (off)", style, "-", "Clear Recent Files"}));
    // Everything else starts at its default.
    const MainWindowFixture untouched;
    EXPECT_EQ(w.parts().compound->get_name(), "");
    EXPECT_EQ(w.session().colors.color_code, untouched.window->session().colors.color_code);
    EXPECT_EQ(w.session().settings.size_x.text(), untouched.window->session().settings.size_x.text());
    EXPECT_EQ(w.session().shown(), Session::Shown::EmptyPlot);

    // Choosing opens as Upload does, and the file comes first.
    entry(*w.recentMenu(), "&2 " + first)->trigger();
    EXPECT_EQ(w.session().patternPath(), first.toStdString());
    EXPECT_EQ(w.parts().filename->get_name(), first);
    EXPECT_EQ(w.presenter().follower()->path(), first);
    EXPECT_GT(countColor(renderCanvas(w), QColor(Qt::red)), 100) << "the calculated curve is drawn";
    EXPECT_EQ(RecentStore::files(RecentStore::Kind::Pattern), (QStringList{first, second}));

    entry(*w.recentMenu(), style)->trigger();
    EXPECT_EQ(w.session().settings.size_x.text(), "7.5");

    // The last figure drawn in the first run comes back: its pattern with the style it took.
    (void)w.presenter().applyPreset("nature-single");
    entry(*w.recentMenu(), "Last Figure of the Previous Run")->trigger();
    EXPECT_EQ(w.session().patternPath(), second.toStdString());
    EXPECT_EQ(w.session().settings.size_x.text(), "7.5");
}

TEST(RecentFiles, AFileThatIsGoneIsMarkedAndLeavesTheListWhenChosenWithoutChangingTheFigure)
{
    FreshSettings settings;
    QTemporaryDir dir;
    const QString gone = writeFile(dir, "gone.txt", samplePattern(50));
    const QString kept = writeFile(dir, "kept.txt", samplePattern(50));
    MainWindowFixture f;
    ASSERT_TRUE(f.window->presenter().loadFile(gone));
    ASSERT_TRUE(f.window->presenter().loadFile(kept));
    ASSERT_TRUE(QFile::remove(gone));
    const QPointer<FigureCanvas> canvas = f.window->canvas();

    QAction* marked = entry(*f.window->recentMenu(), "&2 " + gone + " (no longer exists)");
    ASSERT_NE(marked, nullptr) << entries(*f.window->recentMenu()).join('|').toStdString();
    marked->trigger();
    EXPECT_EQ(f.window->statusBar()->currentMessage(), gone + " no longer exists; removed from Open Recent");
    EXPECT_EQ(f.window->session().patternPath(), kept.toStdString());
    EXPECT_EQ(f.window->canvas(), canvas.data());
    EXPECT_FALSE(canvas.isNull());
    EXPECT_EQ(entries(*f.window->recentMenu()), (QStringList{"&1 " + kept, "-", "Clear Recent Files"}));

    entry(*f.window->recentMenu(), "Clear Recent Files")->trigger();
    EXPECT_EQ(entries(*f.window->recentMenu()),
              (QStringList{"No recent files (off)", "-", "Clear Recent Files (off)"}));
}

TEST(RecentFiles, EntriesAreNumberedAndShowThePathAsTyped)
{
    FreshSettings settings;
    QTemporaryDir home;
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    ASSERT_TRUE(QDir(home.path()).mkpath("data"));
    QStringList paths;
    for (int i = 1; i <= 11; ++i)
        paths << writeFile(home, QStringLiteral("data/run%1.txt").arg(i), "h\n");
    const QString ampersand = writeFile(home, "data/a&b.txt", "h\n");
    const QString outside = "/nonexistent-velquin-folder/run.txt";
    for (const QString& path : paths)
        RecentStore::opened(RecentStore::Kind::Pattern, path);
    RecentStore::opened(RecentStore::Kind::Pattern, ampersand);
    RecentStore::opened(RecentStore::Kind::Pattern, outside);
    RecentMenu menu(QStringLiteral("Open Recent"));
    const QStringList seen = entries(menu);
    qputenv("HOME", realHome);

    ASSERT_EQ(seen.size(), 12);
    struct Case {
        int index;
        QString text;
    };
    const Case cases[] = {
        {0, "&1 /nonexistent-velquin-folder/run.txt (no longer exists)"},
        {1, "&2 ~/data/a&&b.txt"},
        {2, "&3 ~/data/run11.txt"},
        {9, "1&0 ~/data/run4.txt"},
        {10, "-"},
        {11, "Clear Recent Files"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(seen[c.index], c.text) << c.index;
}

TEST(RecentFiles, ASavedStyleIsListedAsALoadedOneIs)
{
    FreshSettings settings;
    QTemporaryDir dir;
    MainWindowFixture f;
    const QString saved = dir.filePath("mine.ini");
    f.dialogs->saveAnswers = {saved};
    f.window->presenter().save_style();
    ASSERT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(RecentStore::files(RecentStore::Kind::Style), QStringList{saved});
}

namespace {

// Answers the next file dialog: notes the folder it starts in, then chooses `file`, or cancels
// when it is empty. A dialog that does not take the choice is cancelled after a while and
// fails the test rather than hanging it. Keep the answer until the dialog has returned.
std::unique_ptr<QTimer> answerNextFileDialog(QString* startFolder, const QString& file)
{
    auto poll = std::make_unique<QTimer>();
    poll->setInterval(10);
    auto answered = std::make_shared<QDeadlineTimer>();
    auto seen = std::make_shared<QPointer<QFileDialog>>();
    auto found = std::make_shared<bool>(false);
    QObject::connect(poll.get(), &QTimer::timeout, [poll = poll.get(), startFolder, file, answered, seen, found] {
        if (!*found) {
            *seen = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (seen->isNull())
                return;
            *found = true;
            *startFolder = (*seen)->directory().absolutePath();
            answered->setRemainingTime(5000);
        }
        QFileDialog* dialog = seen->data();
        // Only the dialog this answer is for; the next one belongs to the next answer.
        if (!dialog || !dialog->isVisible()) {
            poll->stop();
        } else if (file.isEmpty()) {
            dialog->reject();
        } else if (answered->hasExpired()) {
            ADD_FAILURE() << "the file dialog did not take " << file.toStdString();
            dialog->reject();
        } else {
            // Typed as a user would: selectFile() leaves the name field alone while it has the focus.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(file);
            else
                dialog->selectFile(file);
            // QFileDialog's own accept() checks the choice as pressing Open or Save does.
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    poll->start();
    return poll;
}

}  // namespace

TEST(RecentFiles, FileDialogsStartInTheFolderLastUsed)
{
    FreshSettings settings;
    QTemporaryDir opened, saved, loaded, loadedLast;
    const QString pattern = writeFile(opened, "p.txt", samplePattern(20));
    QtDialogProvider dialogs;
    const QString filter = QStringLiteral("All files (*)");
    QString start;
    // A pattern opened without a dialog (the command line, Open Recent, a drop). Qt's dialog
    // remembers only the folder of its own last use, and only in this run.
    const auto openWithoutDialog = [](const QTemporaryDir& dir) {
        MainWindowFixture f;
        return f.window->presenter().loadFile(writeFile(dir, "q.txt", samplePattern(20)));
    };

    EXPECT_EQ(RecentStore::lastFolder(), "") << "the toolkit's own start before any folder was used";
    std::unique_ptr<QTimer> answer;
    answer = answerNextFileDialog(&start, pattern);
    EXPECT_EQ(dialogs.openFileName(nullptr, "Open File", filter), pattern);

    const QString figure = saved.filePath("figure.png");
    answer = answerNextFileDialog(&start, figure);
    EXPECT_EQ(dialogs.saveFileName(nullptr, "Save file", filter), figure);
    EXPECT_EQ(start, opened.path());

    ASSERT_TRUE(openWithoutDialog(loaded));
    answer = answerNextFileDialog(&start, {});
    EXPECT_EQ(dialogs.openFileName(nullptr, "Open File", filter), "");
    EXPECT_EQ(start, loaded.path());
    answer = answerNextFileDialog(&start, {});
    dialogs.saveFileName(nullptr, "Save file", filter);
    EXPECT_EQ(start, loaded.path()) << "a cancelled dialog leaves the folder as it was";

    ASSERT_TRUE(openWithoutDialog(loadedLast));
    answer = answerNextFileDialog(&start, {});
    dialogs.saveFileName(nullptr, "Save file", filter);
    EXPECT_EQ(start, loadedLast.path());

    loadedLast.remove();
    EXPECT_EQ(RecentStore::lastFolder(), "") << "a folder that is gone is not offered";
}

TEST(RecentFiles, ASettingsFileThatIsAPipeIsNeverOpened)
{
    FreshSettings settings;
    ASSERT_TRUE(QDir(settings.dir.path()).mkpath("velquin"));
    const QString pipe = settings.dir.filePath("velquin/velquin.ini");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Reading the pipe would block the window for ever; it starts, says why and keeps nothing.
    MainWindowFixture f;
    MainApplication& w = *f.window;
    EXPECT_EQ(w.statusBar()->currentMessage(), pipe + " is not a regular file; recent files are not kept");
    RecentStore::opened(RecentStore::Kind::Pattern, settings.dir.filePath("p.txt"));
    EXPECT_TRUE(RecentStore::files(RecentStore::Kind::Pattern).isEmpty());
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
}
