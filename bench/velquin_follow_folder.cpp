// SPDX-License-Identifier: GPL-3.0-or-later
// What following a big series folder costs the window. First the follower alone: it follows a
// folder of many small patterns, stays idle, and one pattern is written anew until it says so.
// Then the window: it opens the folder as Open Series Folder does, stays idle, and one pattern is
// written anew until the figure is drawn again (reading and drawing the series included).
//
//   velquin_follow_folder FOLDER COUNT [IDLE_S]
//
// FOLDER is filled with COUNT patterns (run_0.txt …) unless it holds them already; IDLE_S is how
// long each idle stretch lasts (30 s unless given). Prints one line for each stretch, e.g.
//   follower idle: wall_ms=30000.0 longest_event_ms=0.1 cpu_pct=0.1 events=302
//   window open: wall_ms=8123.0 longest_event_ms=8101.2 cpu_pct=97.1 events=120
// longest_event_ms is the longest the GUI thread took over one event (a timer, a notice, a queued
// result, a paint): how long the window could not answer. cpu_pct is the process's CPU time,
// all threads, user and system, as a percent of one core over the stretch's wall time (from
// /proc/self/stat, in clock ticks).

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

// A small pattern whose one peak sits by its number.
QByteArray patternText(int number)
{
    QByteArray text = "2theta Iobs Icalc\n";
    const double peak = 20 + (number % 1000) * 0.05;
    for (int i = 0; i < 40; ++i) {
        const double angle = 10 + i * 2.0;
        const double y = 10 + (std::abs(angle - peak) < 2 ? 500 : 0);
        text += QByteArray::number(angle, 'f', 4) + ' ' + QByteArray::number(y, 'f', 2) + ' ' +
                QByteArray::number(y, 'f', 2) + '\n';
    }
    return text;
}

bool writePattern(const QString& path, int number)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(patternText(number)) > 0;
}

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
    void print(const char* name) const
    {
        const double wall = double(wall_.nsecsElapsed()) / 1e6;
        std::printf("%s: wall_ms=%.1f longest_event_ms=%.1f (%s) cpu_pct=%.1f events=%ld\n", name, wall, app_.longestMs,
                    qPrintable(app_.longestWhat), 100 * (cpuMs() - cpu0_) / wall, app_.events);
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
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: velquin_follow_folder FOLDER COUNT [IDLE_S]\n");
        return 2;
    }
    const QString folder = arguments[1];
    const int count = arguments[2].toInt();
    const int idleS = arguments.size() > 3 ? arguments[3].toInt() : 30;
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("%1/run_%2.txt").arg(folder).arg(i);
        if (!QFileInfo::exists(path) && !writePattern(path, i)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    Session session;
    MainApplication window(session);
    window.show();
    runUntil([] { return false; }, 1000);

    {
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
        if (!writePattern(QStringLiteral("%1/run_1.txt").arg(folder), count))
            return 1;
        const bool said = runUntil([&] { return changes > 0; }, 120'000);
        // The look that follows the report is part of it.
        runUntil([] { return false; }, 2000);
        change.print("follower change");
        if (!said)
            return 1;
    }
    writePattern(QStringLiteral("%1/run_1.txt").arg(folder), 1);
    {
        const Stretch open(app);
        bool opened = false;
        QTimer::singleShot(0, [&] { opened = window.presenter().openSeriesFolder(folder); });
        if (!runUntil([&] { return opened; }, 600'000)) {
            std::fprintf(stderr, "the folder was not opened: %s\n", qPrintable(window.statusBar()->currentMessage()));
            return 1;
        }
        // What the open set going (the follower's first look) is part of opening.
        runUntil([] { return false; }, 3000);
        open.print("window open");
    }
    {
        const Stretch idle(app);
        runUntil([] { return false; }, idleS * 1000);
        idle.print("window idle");
    }
    {
        const Stretch change(app);
        // A redrawn figure is a new canvas.
        const QPointer<FigureCanvas> shown = window.canvas();
        if (!writePattern(QStringLiteral("%1/run_0.txt").arg(folder), count))
            return 1;
        const bool redrawn = runUntil([&] { return shown.isNull(); }, 120'000);
        runUntil([] { return false; }, 3000);
        change.print("window change");
        if (!redrawn) {
            std::fprintf(stderr, "not redrawn: %s\n", qPrintable(window.statusBar()->currentMessage()));
            return 1;
        }
    }
    writePattern(QStringLiteral("%1/run_0.txt").arg(folder), 0);
    return 0;
}
