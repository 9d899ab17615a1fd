// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "base/Clock.h"
#include "draw/FigureCanvas.h"
#include "follow/FileFollower.h"
#include "session/SettleRule.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QTime>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

using namespace velquin;
using namespace velquin::test;

namespace {

// Generous: the tests run under the sanitizers on a shared machine.
constexpr int kWaitMs = 20000;

bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, kWaitMs);
}

// Delivers the change notices queued, then waits until a watcher on the real clock has decided
// about them: afterwards no signal is still to come from what happened before.
bool waitUntilQuiet(const FileFollower& watcher)
{
    deliverNotices();
    return waitFor([&] { return !watcher.isSettling(); });
}

// Delivers the notices of what was written, moves the clock on by `ms` and lets the watcher do
// what falls due by then.
void pass(TestClock& clock, FileFollower& watcher, std::int64_t ms)
{
    deliverNotices();
    clock.advance(ms);
    watcher.catchUp();
}

// Lets every change the watcher knows of be reported: afterwards no signal is still to come from
// what happened before.
void passUntilQuiet(TestClock& clock, FileFollower& watcher)
{
    deliverNotices();
    for (int i = 0; i < 100 && watcher.isSettling(); ++i)
        pass(clock, watcher, kSettleMs);
    ASSERT_FALSE(watcher.isSettling());
}

// Writes over the file in place, as a program that truncates and rewrites it does.
void rewrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Writes a new file next to `path` and renames it over `path`, as editors save.
void replaceByRename(const QString& path, const QByteArray& bytes)
{
    const QString fresh = path + QStringLiteral(".new");
    rewrite(fresh, bytes);
    std::filesystem::rename(fresh.toStdString(), path.toStdString());
}

// A pattern of `points` points cut inside a line after it: what a reader sees while the file
// is still being written.
QByteArray halfWritten(int points)
{
    return samplePattern(points) + "80.5000 123.4";
}

class LiveReload : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = writeFile(dir, "p.txt", samplePattern(50));
        ASSERT_TRUE(f.window->presenter().loadFile(path));
        ASSERT_EQ(w().session().pattern().pointCount(), 50u);
    }
    MainApplication& w() { return *f.window; }
    bool waitForPoints(std::size_t points)
    {
        return waitFor([&] { return w().session().pattern().pointCount() == points; });
    }

    QTemporaryDir dir;  // outlives the window, which watches inside it
    MainWindowFixture f;
    QString path;
};

}  // namespace

TEST_F(LiveReload, EntryFollowsOpenFileAndIsCheckedAtStart)
{
    QMenu* file = w().menuBar()->actions().front()->menu();
    QStringList entries;
    for (QAction* entry : file->actions())
        entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    EXPECT_EQ(entries.join('|'),
              "New|Open File|Open Series…|Open Series Folder…|Open Recent|Reload When File Changes|-|"
              "Export Figure…|Export Data…|Load Style…|Style Presets|Save Style…|-|Open Project…|Save Project|"
              "Save Project As…|-|Exit");
    EXPECT_EQ(file->actions().at(5), w().reloadAction());
    EXPECT_TRUE(w().reloadAction()->isCheckable());
    EXPECT_TRUE(w().reloadAction()->isChecked());
}

TEST_F(LiveReload, RewriteInPlaceRedrawsWithTheFieldsInForce)
{
    QPointer<FigureCanvas> before = w().canvas();
    // Set after loading and never applied with Replot: the reload draws with them all the same.
    w().parts().maxAngle->set_name("60");
    w().session().colors.color_code = "#123456";

    rewrite(path, samplePattern(80));
    ASSERT_TRUE(waitForPoints(80));
    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(w().canvas()->xAxis->range().upper, 60);
    EXPECT_GT(countColor(renderCanvas(w()), QColor("#123456"), {}, 10), 50);
    EXPECT_TRUE(w().statusBar()->currentMessage().contains("p.txt: 80 points"))
        << w().statusBar()->currentMessage().toStdString();
    EXPECT_EQ(w().parts().filename->get_name(), path);
}

TEST_F(LiveReload, ReplacedByRenameIsReloadedAndStillFollowed)
{
    // With the old file still open somewhere, the system keeps its watch alive on the replaced
    // file instead of dropping it; both ways the new file must be followed.
    for (const bool oldFileHeldOpen : {false, true}) {
        SCOPED_TRACE(oldFileHeldOpen ? "old file held open" : "old file released");
        const std::size_t start = w().session().pattern().pointCount();
        QFile holder(path);
        if (oldFileHeldOpen) {
            ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
        }

        replaceByRename(path, samplePattern(int(start) + 10));
        ASSERT_TRUE(waitForPoints(start + 10));
        EXPECT_TRUE(waitFor([&] { return w().presenter().follower()->isWatchingFile(); }));

        rewrite(path, samplePattern(int(start) + 20));
        ASSERT_TRUE(waitForPoints(start + 20));
    }
}

TEST_F(LiveReload, HalfWrittenFileChangesNothingUntilItIsComplete)
{
    QPointer<FigureCanvas> shown = w().canvas();
    rewrite(path, halfWritten(80));
    ASSERT_TRUE(waitFor([&] { return w().statusBar()->currentMessage().contains("is being written"); }))
        << w().statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(w().statusBar()->currentMessage().contains("p.txt")) << w().statusBar()->currentMessage().toStdString();
    EXPECT_EQ(w().session().pattern().pointCount(), 50u);
    EXPECT_EQ(w().canvas(), shown);

    rewrite(path, samplePattern(80));
    ASSERT_TRUE(waitForPoints(80));
    EXPECT_NE(w().canvas(), shown);
}

TEST_F(LiveReload, WaitsWhileADialogOrMenuRunsItsOwnEventLoop)
{
    // A dialog or menu may use the canvas and toolbar that a reload would replace, so the reload
    // waits until it closes.
    struct Case {
        const char* name;
        std::function<void(QWidget* parent, const std::function<void(QWidget*)>& whileOpen)> run;
    };
    const Case cases[] = {
        {"modal dialog",
         [](QWidget* parent, const std::function<void(QWidget*)>& whileOpen) {
             QDialog dialog(parent);
             QTimer::singleShot(0, &dialog, [&] { whileOpen(&dialog); });
             dialog.exec();
         }},
        {"popup menu",
         [](QWidget* parent, const std::function<void(QWidget*)>& whileOpen) {
             QMenu menu(parent);
             menu.addAction("entry");
             QTimer::singleShot(0, &menu, [&] { whileOpen(&menu); });
             menu.exec(parent->mapToGlobal(QPoint(10, 10)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t start = w().session().pattern().pointCount();
        QPointer<FigureCanvas> shown = w().canvas();
        c.run(&w(), [&](QWidget* open) {
            QSignalSpy noticed(w().presenter().follower(), &FileFollower::changed);
            replaceByRename(path, samplePattern(int(start) + 10));
            EXPECT_TRUE(waitFor([&] { return noticed.count() > 0; }));
            QTest::qWait(1000);  // several chances for the held-back reload to look again
            EXPECT_EQ(w().session().pattern().pointCount(), start);
            EXPECT_EQ(w().canvas(), shown.data());
            open->close();
        });
        EXPECT_TRUE(waitForPoints(start + 10));
        EXPECT_TRUE(shown.isNull());
    }
}

TEST_F(LiveReload, NoReloadWhileSwitchedOffUntilSwitchedOnAgain)
{
    struct Case {
        const char* name;
        std::function<void(MainApplication&)> switchOff;
        std::function<void(MainApplication&)> switchOn;
    };
    const Case cases[] = {
        {"entry unchecked", [](MainApplication& m) { m.reloadAction()->setChecked(false); },
         [](MainApplication& m) { m.reloadAction()->setChecked(true); }},
        // New shows the empty plot; Replot shows the pattern again.
        {"after New", [](MainApplication& m) { m.presenter().clear(); },
         [](MainApplication& m) { m.presenter().replot_graph(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t start = w().session().pattern().pointCount();
        c.switchOff(w());
        QPointer<FigureCanvas> shown = w().canvas();

        QSignalSpy noticed(w().presenter().follower(), &FileFollower::changed);
        rewrite(path, samplePattern(int(start) + 10));
        ASSERT_TRUE(waitFor([&] { return noticed.count() > 0; }));
        EXPECT_EQ(w().session().pattern().pointCount(), start);
        EXPECT_EQ(w().canvas(), shown);

        c.switchOn(w());
        // The file as it is now is drawn at once, not at its next change, and the status bar says so.
        ASSERT_TRUE(waitForPoints(start + 10));
        EXPECT_TRUE(shown.isNull());
        EXPECT_TRUE(w().statusBar()->currentMessage().contains("p.txt changed while it was not followed"))
            << w().statusBar()->currentMessage().toStdString();
        rewrite(path, samplePattern(int(start) + 20));
        ASSERT_TRUE(waitForPoints(start + 20));
    }
}

TEST_F(LiveReload, FollowsOnlyTheLastLoadedFile)
{
    const QString other = writeFile(dir, "other.txt", samplePattern(60));
    ASSERT_TRUE(w().presenter().loadFile(other));

    // A file that fails to load does not take over the watch either.
    const QString broken = writeFile(dir, "broken.txt", "2Theta Yobs Ycalc\n1 2\n");
    EXPECT_FALSE(w().presenter().loadFile(broken));
    EXPECT_EQ(w().presenter().follower()->path(), other);

    rewrite(path, samplePattern(70));
    ASSERT_TRUE(waitUntilQuiet(*w().presenter().follower()));
    EXPECT_EQ(w().session().pattern().pointCount(), 60u);
    rewrite(other, samplePattern(90));
    ASSERT_TRUE(waitForPoints(90));
    EXPECT_EQ(w().parts().filename->get_name(), other);
}

// The window on a clock of the test's: what it shows while a file keeps changing or stays
// incomplete, without waiting for real time to pass.
class LiveReloadOnTestClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = writeFile(dir, "p.txt", samplePattern(50));
        ASSERT_TRUE(window->presenter().loadFile(path));
    }
    MainApplication& w() { return *window; }
    void pass(std::int64_t ms) { ::pass(clock, *window->presenter().follower(), ms); }
    QString status() const { return window->statusBar()->currentMessage(); }

    QTemporaryDir dir;  // outlives the window, which watches inside it
    TestClock clock;    // outlives the window, which reads it
    QString path;
    std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
    Session session;  // outlives the window that shows it
    std::unique_ptr<MainApplication> window = std::make_unique<MainApplication>(session, dialogs, nullptr, clock);
};

TEST_F(LiveReloadOnTestClock, FileRewrittenTenTimesASecondIsDrawnAtLeastEveryLongestWait)
{
    constexpr std::int64_t kStepMs = 100;
    std::int64_t drawnAt = clock.nowMs();
    std::size_t shown = 50;
    int draws = 0;
    for (int points = 51; points <= 100; ++points) {
        rewrite(path, samplePattern(points));
        pass(kStepMs);
        if (w().session().pattern().pointCount() != shown) {
            shown = w().session().pattern().pointCount();
            ++draws;
            EXPECT_LE(clock.nowMs() - drawnAt, kLongestWaitMs + kStepMs);
            drawnAt = clock.nowMs();
        }
    }
    EXPECT_GE(draws, 3);
    EXPECT_LE(clock.nowMs() - drawnAt, kLongestWaitMs + kStepMs);
    // Once the writing stops, the last state is drawn.
    pass(kSettleMs);
    EXPECT_EQ(w().session().pattern().pointCount(), 100u);
    EXPECT_TRUE(status().contains("p.txt: 100 points")) << status().toStdString();
}

TEST_F(LiveReloadOnTestClock, FileLeftIncompleteIsSaidSoWithSinceWhen)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"cut inside a line", halfWritten(80), "its last line is not ended"},
        {"empty", "", "it is empty"},
    };
    std::size_t points = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<FigureCanvas> shown = w().canvas();
        rewrite(path, c.bytes);
        const QString before = QTime::currentTime().toString("HH:mm:ss");
        pass(kSettleMs);
        const QString after = QTime::currentTime().toString("HH:mm:ss");
        EXPECT_EQ(status(), "Reload waiting: p.txt is being written; the reload waits for it to be complete");
        pass(kIncompleteAfterMs - 1);
        EXPECT_TRUE(status().startsWith("Reload waiting")) << status().toStdString();

        // Since the time of day it was first found incomplete.
        pass(1);
        const QString said = QStringLiteral("p.txt is incomplete since %1: %2; the figure shows the file as it was");
        EXPECT_TRUE(status() == said.arg(before, c.reason) || status() == said.arg(after, c.reason))
            << status().toStdString();
        EXPECT_EQ(w().session().pattern().pointCount(), points);
        EXPECT_EQ(w().canvas(), shown.data());

        // Still incomplete at a later look: it is still said since the same time.
        const QString saidFirst = status();
        rewrite(path, c.bytes);
        pass(kSettleMs);
        EXPECT_EQ(status(), saidFirst);

        points += 10;
        rewrite(path, samplePattern(int(points)));
        pass(kSettleMs);
        EXPECT_EQ(w().session().pattern().pointCount(), points);
        EXPECT_TRUE(shown.isNull());
    }
}

// The watcher on its own, on a clock of the test's.
class FileFollowerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = writeFile(dir, "p.txt", samplePattern(5));
        watcher.followFile(path);
        ASSERT_TRUE(watcher.isWatchingFile());
    }
    void pass(std::int64_t ms) { ::pass(clock, watcher, ms); }
    void passUntilQuiet() { ::passUntilQuiet(clock, watcher); }

    QTemporaryDir dir;
    QString path;
    TestClock clock;
    FileFollower watcher{nullptr, {}, clock};
    QSignalSpy spy{&watcher, &FileFollower::changed};
};

TEST_F(FileFollowerTest, BurstOfWritesBecomesOneSignal)
{
    // All seven land before the first notice is delivered, as a quick writer's pieces do.
    for (int points = 6; points <= 12; ++points)
        rewrite(path, samplePattern(points));
    deliverNotices();
    ASSERT_TRUE(watcher.isSettling());
    pass(kSettleMs - 1);
    EXPECT_EQ(spy.count(), 0);
    pass(1);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.front().front().toString(), path);
    pass(kLongestWaitMs);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(FileFollowerTest, FileStillBeingWrittenIsNotReported)
{
    // Deleted, then written anew in pieces: until the next look only the directory is watched,
    // and the pieces written meanwhile send no notice at all.
    ASSERT_TRUE(QFile::remove(path));
    passUntilQuiet();
    QByteArrayList seen;
    QObject::connect(&watcher, &FileFollower::changed, [&](const QString& changed) {
        QFile file(changed);
        seen << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable"));
    });

    // Many times quicker than the settle time, and all within the longest wait.
    constexpr std::int64_t kPieceIntervalMs = 5;
    const QByteArray whole = samplePattern(200);
    const QByteArrayList lines = whole.split('\n');
    ASSERT_LT(lines.size() * kPieceIntervalMs, kLongestWaitMs);
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out.write(lines[i] + (i + 1 < lines.size() ? "\n" : ""));
        out.flush();
        pass(kPieceIntervalMs);
    }
    out.close();

    passUntilQuiet();
    for (const QByteArray& reported : seen)
        EXPECT_EQ(reported.size(), whole.size());
    EXPECT_EQ(seen.size(), 1);
}

TEST_F(FileFollowerTest, OtherFilesInTheDirectoryAreNotChanges)
{
    writeFile(dir, "refinement.log", "cycle 1\n");
    replaceByRename(dir.filePath("notes.txt"), "unrelated\n");
    QFile::remove(dir.filePath("refinement.log"));
    passUntilQuiet();
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(FileFollowerTest, DeletedFileIsReportedWhenItComesBack)
{
    ASSERT_TRUE(QFile::remove(path));
    passUntilQuiet();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(watcher.isWatchingFile());

    writeFile(dir, "p.txt", samplePattern(7));
    passUntilQuiet();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(watcher.isWatchingFile());
    rewrite(path, samplePattern(8));
    passUntilQuiet();
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(FileFollowerTest, WatchingAnotherFileOrStoppingLetsGo)
{
    const QString second = writeFile(dir, "q.txt", samplePattern(5));
    watcher.followFile(second);
    EXPECT_EQ(watcher.path(), second);
    rewrite(path, samplePattern(9));
    passUntilQuiet();
    EXPECT_EQ(spy.count(), 0);

    watcher.stop();
    EXPECT_EQ(watcher.path(), QString());
    EXPECT_FALSE(watcher.isWatchingFile());
    rewrite(second, samplePattern(9));
    deliverNotices();
    EXPECT_FALSE(watcher.isSettling());
    pass(kLongestWaitMs);
    EXPECT_EQ(spy.count(), 0);
}

// The watcher on the real clock, with its own times: rewritten in place, then replaced.
TEST(FileFollowerOnRealClock, FollowsRewritesAndReplacements)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "p.txt", samplePattern(5));
    FileFollower watcher;
    QSignalSpy spy(&watcher, &FileFollower::changed);
    watcher.followFile(path);

    rewrite(path, samplePattern(6));
    ASSERT_TRUE(waitFor([&] { return spy.count() == 1; }));
    replaceByRename(path, samplePattern(7));
    ASSERT_TRUE(waitFor([&] { return spy.count() == 2; }));
    EXPECT_TRUE(waitFor([&] { return watcher.isWatchingFile(); }));
    ASSERT_TRUE(waitUntilQuiet(watcher));
    EXPECT_EQ(spy.count(), 2);
}

// The watcher on a series folder, on a clock of the test's: the folder's notices name what
// changed in it, however many files it holds.
class FolderFollowerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        first = writeFile(dir, "run_1.txt", samplePattern(5));
        second = writeFile(dir, "run_2.txt", samplePattern(5));
        watcher.follow({{}, dir.path().toStdString()});
        ASSERT_TRUE(waitFor([&] { return !watcher.isLooking(); }));
    }
    void passUntilQuiet() { ::passUntilQuiet(clock, watcher); }

    QTemporaryDir dir;
    QString first, second;
    TestClock clock;
    FileFollower watcher{nullptr, {}, clock};
    QSignalSpy spy{&watcher, &FileFollower::changed};
};

TEST_F(FolderFollowerTest, APatternWrittenAddedRemovedOrRenamedInIsAChangeOtherFilesAreNot)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        int changes;
    };
    const Case cases[] = {
        {"rewritten in place", [&] { rewrite(first, samplePattern(9)); }, 1},
        {"added", [&] { writeFile(dir, "run_3.txt", samplePattern(5)); }, 1},
        {"renamed into place", [&] { replaceByRename(second, samplePattern(7)); }, 1},
        {"removed", [&] { QFile::remove(first); }, 1},
        {"touched",
         [&] {
             const std::filesystem::path touched = second.toStdString();
             std::filesystem::last_write_time(touched,
                                              std::filesystem::last_write_time(touched) - std::chrono::minutes(1));
         },
         1},
        {"a writer's hidden temporary file", [&] { writeFile(dir, ".run_4.txt.swp", samplePattern(5)); }, 0},
        {"a file of another kind", [&] { writeFile(dir, "refinement.log", "cycle 1\n"); }, 0},
        {"a subfolder's pattern",
         [&] {
             QDir(dir.path()).mkdir("old");
             passUntilQuiet();
             spy.clear();
             writeFile(dir, "old/run_9.txt", samplePattern(5));
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spy.clear();
        c.act();
        passUntilQuiet();
        EXPECT_EQ(spy.count(), c.changes);
        if (!spy.isEmpty()) {
            EXPECT_EQ(spy.front().front().toString(), QString());  // a series names no one file
        }
    }
}

TEST_F(FolderFollowerTest, APatternLinkedFromElsewhereIsFollowedThroughItsLink)
{
    QTemporaryDir elsewhere;
    const QString target = writeFile(elsewhere, "far.txt", samplePattern(5));
    ASSERT_TRUE(QFile::link(target, dir.filePath("run_3.txt")));
    passUntilQuiet();
    EXPECT_EQ(spy.count(), 1);  // the link joined
    // Once reported, the folder is looked at, and the link found.
    ASSERT_TRUE(waitFor([&] { return !watcher.isLooking(); }));
    spy.clear();
    rewrite(target, samplePattern(8));
    passUntilQuiet();
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(FolderFollowerTest, AFolderRemovedAndMadeAgainIsFollowedAgain)
{
    const QString folder = dir.path();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    passUntilQuiet();
    EXPECT_EQ(spy.count(), 1);  // the series lost its patterns
    ASSERT_TRUE(waitFor([&] { return !watcher.isLooking(); }));
    ASSERT_TRUE(QDir().mkdir(folder));
    writeFile(dir, "run_5.txt", samplePattern(5));
    // Looked for every so often until it is back: a change once its pattern has settled.
    EXPECT_TRUE(waitFor([&] {
        ::pass(clock, watcher, kSettleMs);
        return spy.count() >= 2;
    }));
    // And watched again: a rewrite is noticed.
    ASSERT_TRUE(waitFor([&] { return !watcher.isLooking(); }));
    passUntilQuiet();
    spy.clear();
    rewrite(dir.filePath("run_5.txt"), samplePattern(9));
    passUntilQuiet();
    EXPECT_EQ(spy.count(), 1);
}

// Listing a folder of many patterns and stamping each holds up the window: it happens on the
// looker's thread, and what it found comes back to the watcher's.
TEST(FolderFollowerLooks, TheFolderIsLookedAtOnAnotherThreadAndTheWatcherMayGoMeanwhile)
{
    QTemporaryDir dir;
    writeFile(dir, "run_1.txt", samplePattern(5));
    std::atomic<int> onMainThread = 0, elsewhere = 0;
    std::atomic<bool> started = false;
    const LookFunction recorded = [&](const SeriesSource& source) {
        (QThread::currentThread() == qApp->thread() ? onMainThread : elsewhere)++;
        started = true;
        return lookAtFiles(source);
    };
    auto watcher = std::make_unique<FileFollower>(nullptr, SettleTimes{}, steadyClock(), recorded);
    watcher->follow({{}, dir.path().toStdString()});
    ASSERT_TRUE(waitFor([&] { return !watcher->isLooking(); }));
    EXPECT_EQ(onMainThread, 0);
    EXPECT_GE(elsewhere, 1);

    // Gone while it looks, as a window closed then: the look ends unanswered.
    const LookFunction slow = [&](const SeriesSource& source) {
        started = true;
        QThread::msleep(200);
        return lookAtFiles(source);
    };
    started = false;
    watcher = std::make_unique<FileFollower>(nullptr, SettleTimes{}, steadyClock(), slow);
    watcher->follow({{}, dir.path().toStdString()});
    ASSERT_TRUE(waitFor([&] { return started.load(); }));
    watcher.reset();
    deliverNotices();
}
