// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "app/WindowCommand.h"
#include "cli/CommandLine.h"
#include "follow/FileFollower.h"
#include "widgets/RecentStore.h"

#include <QDir>
#include <QProcess>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace velquin;
using namespace velquin::test;

namespace {

// Checks how the window program takes its command line, at two levels. In process,
// readWindowCommand turns arguments into either a start value, whose patterns and series kind the
// tests read or hand to a MainWindowFixture's presenter, or an error that exitStatusFor maps to an
// exit status. Out of process, runWithoutDisplay runs a built program and brings back its status,
// stdout and stderr in a ProgramRun. What opening a file did is then read from the window's
// session, its status bar and RecentStore.
struct ProgramRun {
    // Stays -1 for a run that gave no exit code, so it cannot pass for one of the expected
    // statuses.
    int status = -1;
    QString out;
    QString err;
};

// Generous: the program runs under the sanitizers on a shared machine.
constexpr int kRunTimeoutMs = 120000;

// Runs a program with no display at all: a run that touched one would fail, since the X11
// platform it is pointed at has no server to connect to.
ProgramRun runWithoutDisplay(const QString& program, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Replaces any inherited value too: with offscreen carried over from the test's own
    // environment, a run that opened a window would go unnoticed.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // False on a timeout and also when the program could not be started; both end in a default
    // ProgramRun, with status -1 and no text.
    if (!process.waitForFinished(kRunTimeoutMs)) {
        process.kill();
        // Waits for the killed child to end, since QProcess must not be destroyed while its
        // process still runs.
        process.waitForFinished();
        return {};
    }
    // exitCode() means something only after a normal exit. A crash becomes -1 but keeps its
    // stderr, which the caller prints when the status differs.
    ProgramRun run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                   QString::fromLocal8Bit(process.readAllStandardOutput()),
                   QString::fromLocal8Bit(process.readAllStandardError())};
    return run;
}

}  // namespace

TEST(WindowCommand, PatternsAreOpenedFromWhereTheCommandRunsAndQtKeepsItsOwnOptions)
{
    // Relative patterns are expected as absolute paths: run from /w, "p.txt" becomes "/w/p.txt",
    // while "/data/a.txt" stays as it is. The test creates none of these files, so reading the
    // command line must not depend on them.
    const QString here = QDir::currentPath();
    struct Case {
        QStringList arguments;  // after the program's name
        QStringList patterns;
        QStringList qtArguments;
    };
    // Qt's options come out in Qt's own spelling and in the order given: "--platform=offscreen"
    // becomes "-platform", "offscreen", and "-reverse" follows it although a pattern stood between
    // them. A repeated option is kept each time.
    const Case cases[] = {
        {{}, {}, {}},
        {{"p.txt"}, {here + "/p.txt"}, {}},
        {{"/data/a.txt", "run 2/b.txt"}, {"/data/a.txt", here + "/run 2/b.txt"}, {}},
        {{"-style", "fusion", "p.txt"}, {here + "/p.txt"}, {"-style", "fusion"}},
        {{"--platform=offscreen", "p.txt", "-reverse"}, {here + "/p.txt"}, {"-platform", "offscreen", "-reverse"}},
        {{"-plugin", "a", "-plugin", "b"}, {}, {"-plugin", "a", "-plugin", "b"}},
        // After --, a file named like one of Qt's options is a file, and Qt never sees it.
        {{"--", "-reverse", "-style"}, {here + "/-reverse", here + "/-style"}, {}},
    };
    for (const Case& c : cases) {
        const auto start = readWindowCommand(QStringList{"velquin"} + c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        // Must be an ASSERT, as the lines below dereference start.
        ASSERT_TRUE(start) << what;
        EXPECT_FALSE(start->answered) << what;
        EXPECT_EQ(start->patterns, c.patterns) << what;
        EXPECT_EQ(start->qtArguments, c.qtArguments) << what;
    }
}

TEST(WindowCommand, SeriesOpensTheFilesGivenAsOneSeriesOfThatKind)
{
    QTemporaryDir dir;
    const QString one = writeFile(dir, "scan_1.txt", samplePattern(60));
    const auto start = readWindowCommand({"velquin", "--series", "waterfall", one});
    ASSERT_TRUE(start);
    ASSERT_TRUE(start->seriesKind.has_value());
    EXPECT_EQ(*start->seriesKind, SeriesKind::Waterfall);

    // Even one file is a series then.
    MainWindowFixture f;
    // The kind is copied into the session by hand before opening, because openGivenAsSeries is
    // handed only the patterns.
    f.window->session().seriesSettings.kind = *start->seriesKind;
    f.window->presenter().openGivenAsSeries(start->patterns);
    EXPECT_EQ(f.window->session().shown(), Session::Shown::SeriesPlot);
    EXPECT_EQ(f.window->statusBar()->currentMessage(), "Series of 1 pattern");

    // The first has a word that is no kind, the second a kind with no file after it.
    for (const QStringList& refused : {QStringList{"--series", "blob", one}, QStringList{"--series", "map"}}) {
        testing::internal::CaptureStderr();
        const auto wrong = readWindowCommand(QStringList{"velquin"} + refused);
        // Fetched before the assertions, so that a failing ASSERT cannot leave the capture open;
        // GoogleTest allows one stderr capture at a time.
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_FALSE(wrong) << refused.join(' ').toStdString();
        EXPECT_EQ(exitStatusFor(wrong.error()), kExitUsage);
        EXPECT_NE(said.find("--series"), std::string::npos) << said;
    }
}

TEST(WindowCommand, HelpVersionAndUsageErrorsAnswerWithoutADisplay)
{
    struct Case {
        QStringList arguments;
        int status;
        // Null and "" differ here: contains() is true for an empty text whatever the output, so a
        // null value selects the check for no output at all.
        QString out;  // part of stdout; null where it must be empty
        QString err;  // all of stderr
    };
    const Case cases[] = {
        {{"--version"}, kExitSuccess, "velquin " + programVersion() + "\n", ""},
        {{"-v"}, kExitSuccess, "velquin " + programVersion() + "\n", ""},
        {{"--help"}, kExitSuccess, "Usage: velquin [options] [PATTERN...]\n", ""},
        {{"-h", "p.txt"}, kExitSuccess, "Given several files, or a\nfolder, it opens them as a series", ""},
        {{"--help-all"}, kExitSuccess, "  -style NAME\n", ""},
        {{"--bogus", "p.txt"}, kExitUsage, QString(), "velquin: Unknown option 'bogus'; see velquin --help\n"},
        {{"p.txt", "-style"}, kExitUsage, QString(), "velquin: Missing value after '-style'; see velquin --help\n"},
        {{"-"},
         kExitUsage,
         QString(),
         "velquin: the window follows files, not standard input (-); velquin-render - draws it; see velquin --help\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runWithoutDisplay(QStringLiteral(VELQUIN_PATH), c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        // Checked even where the texts would match: a run that timed out has empty stdout and
        // stderr, and only its status of -1 tells.
        EXPECT_EQ(run.status, c.status) << what << "\n" << run.err.toStdString();
        if (c.out.isNull())
            EXPECT_EQ(run.out, "") << what;
        else
            EXPECT_TRUE(run.out.contains(c.out)) << what << "\n" << run.out.toStdString();
        EXPECT_EQ(run.err, c.err) << what;
    }
    // velquin-render answers through the same helper.
    const ProgramRun render = runWithoutDisplay(QStringLiteral(VELQUIN_RENDER_PATH), {"--version"});
    EXPECT_EQ(render.status, kExitSuccess);
    EXPECT_EQ(render.out, "velquin-render " + programVersion() + "\n");
}

// Both programs' exit statuses come from the kind of the error a run ends with: 2 for a wrong
// command line, 1 for anything else that could not be done.
TEST(ExitStatus, FollowsTheKindOfTheErrorARunEndsWith)
{
    // An empty argument is a run that ended with no error.
    EXPECT_EQ(exitStatusOf({}), kExitSuccess);
    const std::pair<Error::Kind, int> kinds[] = {
        {Error::Kind::Input, kExitFailure},
        {Error::Kind::File, kExitFailure},
        {Error::Kind::System, kExitFailure},
        {Error::Kind::Usage, kExitUsage},
    };
    for (const auto& [kind, status] : kinds) {
        EXPECT_EQ(exitStatusFor(Error::plain(kind, "why")), status);
        EXPECT_EQ(exitStatusOf(Error::plain(kind, "why")), status);
    }

    // A command line that cannot be taken is said on stderr and is a usage error.
    testing::internal::CaptureStderr();
    // The closing full stop of the message gives way to the hint: "Unknown option 'x'." is printed
    // as "Unknown option 'x'; see prog --help".
    const Error refused = usageError("prog", "Unknown option 'x'.");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "prog: Unknown option 'x'; see prog --help\n");
    EXPECT_EQ(refused.kind, Error::Kind::Usage);
    testing::internal::CaptureStderr();
    const auto start = readWindowCommand({"velquin", "-"});
    // Ends the capture and drops the text; only the kind of the error matters here.
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(start);
    EXPECT_EQ(exitStatusFor(start.error()), kExitUsage);
}

TEST(WindowCommand, APatternGivenIsOpenedAndFollowedAsUploadDoesAndSeveralOrAFolderAsASeries)
{
    QTemporaryDir dir;
    const QString first = writeFile(dir, "first.txt", samplePattern(80));
    {
        MainWindowFixture f;
        f.window->presenter().openGiven({first});
        EXPECT_EQ(f.window->session().patternPath(), first.toStdString());
        EXPECT_EQ(f.window->parts().filename->get_name(), first);
        EXPECT_EQ(f.window->presenter().follower()->path(), first);
        EXPECT_TRUE(f.window->reloadAction()->isChecked());
        // value(0) gives an empty string for an empty list, so a missing entry fails the check
        // instead of reading out of range.
        EXPECT_EQ(RecentStore::files(RecentStore::Kind::Pattern).value(0), first);
        EXPECT_EQ(f.window->statusBar()->currentMessage(), "first.txt: 80 points, 3 reflections");
        EXPECT_GT(countColor(renderCanvas(*f.window), QColor(Qt::red)), 100) << "the calculated curve is drawn";
    }
    const QString second = writeFile(dir, "second.txt", samplePattern(80));
    // The folder must hold exactly first.txt and second.txt by now, since it is expected to give
    // the same two patterns as naming both.
    for (const QStringList& given : {QStringList{first, second}, QStringList{dir.path()}}) {
        MainWindowFixture f;
        f.window->presenter().openGiven(given);
        EXPECT_EQ(f.window->session().shown(), Session::Shown::SeriesPlot) << given.join(' ').toStdString();
        EXPECT_TRUE(f.window->statusBar()->currentMessage().startsWith("Series of 2 patterns"))
            << f.window->statusBar()->currentMessage().toStdString();
    }
}

TEST(WindowCommand, APatternThatCannotBeLoadedLeavesTheEmptyPlotAndSaysWhy)
{
    QTemporaryDir dir;
    const QString bad = writeFile(dir, "bad.txt", "h\n1 2 x\n");
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {dir.filePath("missing.txt"), "missing.txt: cannot be read"},
        {bad, "bad.txt, line 2: field 3 'x' is not a number"},
        // The window reads no standard input, so it does not offer "-" for a pipe.
        {dir.filePath("pipe.txt"), "pipe.txt: cannot be read: is not a regular file (a device or a pipe)"},
        {dir.filePath("empty"), "holds no pattern file (*.txt)"},
    };
    // Nothing ever writes to this pipe, so a loader that simply opened it for reading would block
    // and hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe.txt")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkpath("empty"));
    // A new window for each path, so that the empty plot and the message can only come from this
    // one.
    for (const auto& c : cases) {
        MainWindowFixture f;
        f.window->presenter().openGiven({c.path});
        EXPECT_EQ(f.window->session().shown(), Session::Shown::EmptyPlot) << c.path.toStdString();
        EXPECT_TRUE(f.window->statusBar()->currentMessage().contains(c.reason))
            << f.window->statusBar()->currentMessage().toStdString();
        EXPECT_FALSE(f.window->statusBar()->currentMessage().contains("give -"));
        // A path that failed to load must not be offered again among the recent files.
        EXPECT_FALSE(RecentStore::files(RecentStore::Kind::Pattern).contains(c.path));
    }
}
