// SPDX-License-Identifier: GPL-3.0-or-later
// What following a big series folder costs the window. First the follower alone: it follows a
// folder of many small patterns, stays idle, and one pattern is written anew until it says so.
// Then the window: it opens the folder as Open Series Folder does, stays idle, and one pattern is
// written anew until the figure is drawn again (reading and drawing the series included).
//
//   velquin_follow_folder FOLDER COUNT [IDLE_S [POINTS]] [--window-only] [--stop]
//
// FOLDER is filled with COUNT patterns of POINTS points (run_0.txt …; 40 points unless given)
// unless it holds them already; IDLE_S is how long each idle stretch lasts (30 s unless given).
// --window-only leaves out the follower alone. --stop only opens the folder in the window,
// presses Stop once the progress shows, and says how long the window took to stop. Prints one
// line for each stretch, e.g.
//   follower idle: wall_ms=30000.0 longest_event_ms=0.1 cpu_pct=0.1 events=302
//   window open: wall_ms=8123.0 longest_event_ms=8101.2 cpu_pct=97.1 events=120 shown_ms=850.2 progress=1
//   window change: ... shown_ms=61.0
// longest_event_ms is the longest the GUI thread took over one event (a timer, a notice, a queued
// result, a paint): how long the window could not answer. cpu_pct is the process's CPU time,
// all threads, user and system, as a percent of one core over the stretch's wall time (from
// /proc/self/stat, in clock ticks). shown_ms: for the opening, from the command to the new
// figure's first paint; for a change, from the follower's report that the file settled to the
// new figure's first paint. progress: whether the status bar showed the reading's progress.

#include "app/MainApplication.h"
#include "base/HeapReuse.h"
#include "draw/FigureCanvas.h"
#include "follow/FileFollower.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

namespace velquin {
namespace {

// The process's CPU time so far, all threads, user and system, in milliseconds.
double cpuMs()
{
    std::ifstream in("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold blanks and parentheses: fields are counted after the last ')'.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::stoull(field);
        if (i == 15)
            system = std::stoull(field);
    }
    return double(user + system) * 1e3 / double(sysconf(_SC_CLK_TCK));
}

// A pattern of `points` points from 10 to 90 degrees whose one peak sits by its number.
QByteArray patternText(int number, int points)
{
    QByteArray text = "2theta Iobs Icalc\n";
    const double peak = 20 + (number % 1000) * 0.05;
    const double step = 80.0 / points;
    const double width = std::max(2.0, 4 * step);
    for (int i = 0; i < points; ++i) {
        const double angle = 10 + i * step;
        const double y = 10 + (std::abs(angle - peak) < width ? 500 : 0);
        text += QByteArray::number(angle, 'f', 4) + ' ' + QByteArray::number(y, 'f', 2) + ' ' +
                QByteArray::number(y, 'f', 2) + '\n';
    }
    return text;
}

bool writePattern(const QString& path, int number, int points)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(patternText(number, points)) > 0;
}

// Notes when a figure canvas other than the one shown before is first painted.
class NewCanvasPaint : public QObject {
public:
    QElapsedTimer clock;
    double paintedMs = -1;            // on `clock`; -1 until painted
    const QObject* before = nullptr;  // the canvas shown before

    void await(const QObject* shown)
    {
        before = shown;
        paintedMs = -1;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (paintedMs < 0 && event->type() == QEvent::Paint && watched != before &&
            qobject_cast<FigureCanvas*>(watched) != nullptr)
            paintedMs = double(clock.nsecsElapsed()) / 1e6;
        return QObject::eventFilter(watched, event);
    }
};

// The application, timing each event the GUI thread handles, from the outermost dispatch.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    double longestMs = 0;
    QString longestWhat;  // the receiver's class and the event's type
    long events = 0;

    bool notify(QObject* receiver, QEvent* event) override
    {
        // Other threads' events (the follower's looks) hold up no window.
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        if (depth_++ > 0) {
            const bool done = QApplication::notify(receiver, event);
            --depth_;
            return done;
        }
        QElapsedTimer timer;
        timer.start();
        const bool done = QApplication::notify(receiver, event);
        if (const double ms = double(timer.nsecsElapsed()) / 1e6; ms > longestMs) {
            longestMs = ms;
            longestWhat = QStringLiteral("%1/%2").arg(receiver->metaObject()->className()).arg(int(event->type()));
        }
        ++events;
        --depth_;
        return done;
    }

private:
    int depth_ = 0;
};

// Times one stretch: its wall time, CPU and longest event.
class Stretch {
public:
    explicit Stretch(TimedApplication& app) : app_(app), cpu0_(cpuMs())
    {
        app_.longestMs = 0;
        app_.longestWhat.clear();
        app_.events = 0;
        wall_.start();
    }
    void print(const char* name, const QString& more = {}) const
    {
        const double wall = double(wall_.nsecsElapsed()) / 1e6;
        std::printf("%s: wall_ms=%.1f longest_event_ms=%.1f (%s) cpu_pct=%.1f events=%ld%s\n", name, wall,
                    app_.longestMs, qPrintable(app_.longestWhat), 100 * (cpuMs() - cpu0_) / wall, app_.events,
                    qPrintable(more));
        std::fflush(stdout);
    }

private:
    TimedApplication& app_;
    double cpu0_;
    QElapsedTimer wall_;
};

// Runs the event loop until `done` holds, for `limitMs` at most; whether it came to hold. It
// looks every kCheckMs, a cost too small to show in the idle figure.
template <typename Done>
bool runUntil(Done done, int limitMs)
{
    constexpr int kCheckMs = 100;
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done() || elapsed.elapsed() >= limitMs)
            loop.quit();
    });
    check.start(kCheckMs);
    if (!done())
        loop.exec();
    return done();
}

}  // namespace
}  // namespace velquin

int main(int argc, char* argv[])
{
    using namespace velquin;
    restartWithHeapOnHugePages(argv);  // as the program does
    reuseHeapBlocks();
    TimedApplication app(argc, argv);
    QStringList arguments = QApplication::arguments();
    const bool windowOnly = arguments.removeAll(QStringLiteral("--window-only")) > 0;
    const bool stopOnly = arguments.removeAll(QStringLiteral("--stop")) > 0;
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: velquin_follow_folder FOLDER COUNT [IDLE_S [POINTS]] [--window-only] [--stop]\n");
        return 2;
    }
    const QString folder = arguments[1];
    const int count = arguments[2].toInt();
    const int idleS = arguments.size() > 3 ? arguments[3].toInt() : 30;
    const int points = arguments.size() > 4 ? arguments[4].toInt() : 40;
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("%1/run_%2.txt").arg(folder).arg(i);
        if (!QFileInfo::exists(path) && !writePattern(path, i, points)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    Session session;
    MainApplication window(session);
    NewCanvasPaint newCanvas;
    newCanvas.clock.start();
    app.installEventFilter(&newCanvas);
    window.show();
    runUntil([] { return false; }, 1000);

    if (stopOnly) {
        // Opened, then stopped once the progress shows: the figure stays the empty plot.
        const Stretch stop(app);
        const QPointer<FigureCanvas> shown = window.canvas();
        QTimer::singleShot(0, [&] { window.presenter().openSeriesFolder(folder); });
        const bool progress = runUntil([&] { return window.progressBar()->isVisible(); }, 60'000);
        const double stopAt = double(newCanvas.clock.nsecsElapsed()) / 1e6;
        window.stopButton()->click();
        const bool stopped = runUntil([&] { return !window.presenter().isDrawingSeries(); }, 60'000);
        const double stoppedMs = double(newCanvas.clock.nsecsElapsed()) / 1e6 - stopAt;
        runUntil([] { return false; }, 1000);
        stop.print("window stop", QStringLiteral(" progress=%1 stop_ms=%2 figure_kept=%3")
                                      .arg(int(progress))
                                      .arg(stoppedMs, 0, 'f', 1)
                                      .arg(int(!shown.isNull() && window.canvas() == shown.data())));
        std::printf("status: %s\n", qPrintable(window.statusBar()->currentMessage()));
        return progress && stopped ? 0 : 1;
    }

    if (!windowOnly) {
        const Stretch open(app);
        FileFollower follower;
        int changes = 0;
        QObject::connect(&follower, &FileFollower::changed, [&] { ++changes; });
        follower.follow({{}, QFile::encodeName(folder).toStdString()});
        if (!runUntil([&] { return !follower.isLooking(); }, 600'000))
            return 1;
        open.print("follower open");
        const Stretch idle(app);
        runUntil([] { return false; }, idleS * 1000);
        idle.print("follower idle");
        const Stretch change(app);
        if (!writePattern(QStringLiteral("%1/run_1.txt").arg(folder), count, points))
            return 1;
        const bool said = runUntil([&] { return changes > 0; }, 120'000);
        // The look that follows the report is part of it.
        runUntil([] { return false; }, 2000);
        change.print("follower change");
        if (!said)
            return 1;
        writePattern(QStringLiteral("%1/run_1.txt").arg(folder), 1, points);
    }
    {
        const Stretch open(app);
        bool progress = false;
        const double openedAt = double(newCanvas.clock.nsecsElapsed()) / 1e6;
        newCanvas.await(window.canvas());
        QTimer::singleShot(0, [&] {
            if (!window.presenter().openSeriesFolder(folder))
                std::fprintf(stderr, "refused: %s\n", qPrintable(window.statusBar()->currentMessage()));
        });
        const bool shown = runUntil(
            [&] {
                progress = progress || window.progressBar()->isVisible();
                return newCanvas.paintedMs >= 0;
            },
            600'000);
        if (!shown) {
            std::fprintf(stderr, "the folder was not opened: %s\n", qPrintable(window.statusBar()->currentMessage()));
            return 1;
        }
        const double shownMs = newCanvas.paintedMs - openedAt;
        // What the open set going (the follower's first look) is part of opening.
        runUntil([] { return false; }, 3000);
        open.print("window open",
                   QStringLiteral(" shown_ms=%1 progress=%2").arg(shownMs, 0, 'f', 1).arg(int(progress)));
    }
    {
        const Stretch idle(app);
        runUntil([] { return false; }, idleS * 1000);
        idle.print("window idle");
    }
    {
        const Stretch change(app);
        // The follower's report that the file settled starts the time; the new canvas's first
        // paint ends it.
        double settledAt = -1;
        const auto noted = QObject::connect(window.presenter().follower(), &FileFollower::changed, [&] {
            if (settledAt < 0)
                settledAt = double(newCanvas.clock.nsecsElapsed()) / 1e6;
        });
        newCanvas.await(window.canvas());
        if (!writePattern(QStringLiteral("%1/run_0.txt").arg(folder), count, points))
            return 1;
        const bool redrawn = runUntil([&] { return newCanvas.paintedMs >= 0; }, 120'000);
        QObject::disconnect(noted);
        runUntil([] { return false; }, 3000);
        change.print("window change", QStringLiteral(" shown_ms=%1").arg(newCanvas.paintedMs - settledAt, 0, 'f', 1));
        if (!redrawn) {
            std::fprintf(stderr, "not redrawn: %s\n", qPrintable(window.statusBar()->currentMessage()));
            return 1;
        }
    }
    writePattern(QStringLiteral("%1/run_0.txt").arg(folder), 0, points);
    return 0;
}
