// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/HeapReuse.h"
#include "base/WholeFile.h"
#include "cli/CommandLine.h"
#include "cli/PathText.h"
#include "render/LibraryMessages.h"
#include "render/OffscreenProcess.h"
#include "render/RenderCommand.h"
#include "render/SeriesRender.h"
#include "render/ShareProcess.h"
#include "session/ReadAhead.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    velquin::reuseHeapBlocks();
    velquin::reportFileSizeLimitAsError();
    velquin::quietLibraryMessages();
    velquin::prepareOffscreenProcess(argc, argv);
    // Qt is given no arguments: it would take options such as --style for itself.
    const QStringList arguments = velquin::argumentsOfShare(velquin::argumentsOf(argc, argv));
    // The command line is read once, before anything touches a display.
    auto line = velquin::readRenderCommandLine(arguments);
    if (!line)
        return velquin::exitStatusFor(line.error());
    if (!*line)
        return velquin::kExitSuccess;
    velquin::ReadingPlan plan = (*line)->plan.reading();
    // A series fills a great many small blocks of memory: worth the restart (some 30 ms).
    if (plan.series)
        velquin::restartWithHeapOnHugePages(argv);
    // The files are read while Qt and its fonts start.
    velquin::ReadAhead ahead;
    ahead.start(std::move(plan), velquin::seriesReaderThreads());
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("velquin-render"));
    QApplication::setApplicationVersion(velquin::programVersion());
    return velquin::runRenderCommand(**line, &ahead);
}
