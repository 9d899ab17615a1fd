// SPDX-License-Identifier: GPL-3.0-or-later
// Time from process start to the first painted main window: starts as the program does,
// shows the main window with its empty plot, and stops once the plot has been painted.
//
//   velquin_first_window [--open PATTERN | --open-series FOLDER]
//
// Prints one line, e.g. "first_window_ms=212.4 main_ms=151.0 cpu_ms=140.0 platform=xcb":
//   first_window_ms  since the kernel started the process (/proc/self/stat starttime, counted in
//                    clock ticks, so 10 ms steps on most kernels); includes loading the libraries
//   main_ms          since main() was entered (steady clock); the part Velquin's own code decides
//   cpu_ms           CPU time of the process until then, all threads, user and system: what the
//                    start costs when the machine is busy with other work
// With --open, the window then loads PATTERN as the open dialog does once Return is pressed in
// it, and the line also holds
//   open_ms          from the start of loading to the painted figure (steady clock)
//   open_cpu_ms      CPU time of the process over the same stretch
// With --open-series, the window opens every pattern of FOLDER as one series (its map), as Open
// Series Folder does once the folder is chosen, and the line holds the same two times.
// Exits 1 when nothing was painted within 30 s.

#include "app/MainApplication.h"
#include "base/HeapReuse.h"
#include "draw/FigureCanvas.h"

#include <QApplication>
#include <QEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace velquin {
namespace {

// Milliseconds since the kernel started this process, or a negative value when unknown.
double msSinceProcessStart()
{
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold blanks and parentheses: fields are counted after the last ')'.
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22)
            startTicks = std::stoull(field);
    timespec now{};
    if (startTicks == 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return -1;
    const double nowMs = now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    return nowMs - double(startTicks) * 1e3 / double(sysconf(_SC_CLK_TCK));
}

double cpuMsSoFar()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

class PaintWatcher : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Loading a pattern puts a new canvas in the old one's place: any canvas counts.
        if (event->type() == QEvent::Paint && qobject_cast<FigureCanvas*>(watched) != nullptr)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace
}  // namespace velquin

int main(int argc, char* argv[])
{
    const auto mainEntered = std::chrono::steady_clock::now();
    velquin::restartWithHeapOnHugePages(argv);  // as the program does
    velquin::reuseHeapBlocks();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velquin"));
    // The pattern opened here is not one of the user's recent files.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

    velquin::Session session;
    velquin::MainApplication window(session);
    velquin::PaintWatcher watcher;
    application.installEventFilter(&watcher);
    window.show();

    // The paint event is seen before it is handled; the flush to the window follows in the same
    // dispatch, so the time is taken once processEvents returns.
    const auto waitForPaint = [&] {
        bool timedOut = false;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, [&timedOut] { timedOut = true; });
        timeout.start(30'000);
        while (!watcher.painted && !timedOut)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return watcher.painted;
    };
    const bool painted = waitForPaint();
    const double sinceStart = velquin::msSinceProcessStart();
    const double cpu = velquin::cpuMsSoFar();
    const std::chrono::duration<double, std::milli> sinceMain = std::chrono::steady_clock::now() - mainEntered;
    if (!painted) {
        std::fprintf(stderr, "velquin_first_window: the main window was not painted within 30 s\n");
        return 1;
    }
    std::printf("first_window_ms=%.1f main_ms=%.1f cpu_ms=%.1f platform=%s", sinceStart, sinceMain.count(), cpu,
                QApplication::platformName().toLocal8Bit().constData());

    const QStringList arguments = QApplication::arguments();
    const bool series = arguments.size() == 3 && arguments[1] == QLatin1String("--open-series");
    if (arguments.size() == 3 && (arguments[1] == QLatin1String("--open") || series)) {
        // Whatever else is pending goes first, so that only the loading is timed.
        QApplication::processEvents();
        watcher.painted = false;
        const double cpu0 = velquin::cpuMsSoFar();
        const auto t0 = std::chrono::steady_clock::now();
        const bool opened = series ? window.presenter().openSeriesFolder(arguments[2])
                                   : window.presenter().loadFile(arguments[2]);
        if (!opened || !waitForPaint()) {
            std::fprintf(stderr, "\nvelquin_first_window: %s was not loaded and painted\n",
                         arguments[2].toLocal8Bit().constData());
            return 1;
        }
        const std::chrono::duration<double, std::milli> open = std::chrono::steady_clock::now() - t0;
        std::printf(" open_ms=%.1f open_cpu_ms=%.1f", open.count(), velquin::cpuMsSoFar() - cpu0);
    }
    std::printf("\n");
    return 0;
}
