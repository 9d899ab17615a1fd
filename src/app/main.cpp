// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/MainApplication.h"
#include "app/WindowCommand.h"
#include "base/HeapReuse.h"
#include "base/WholeFile.h"
#include "cli/CommandLine.h"
#include "cli/PathText.h"

#include <QApplication>

#include <vector>

int main(int argc, char* argv[])
{
    velquin::restartWithHeapOnHugePages(argv);
    velquin::reuseHeapBlocks();
    velquin::reportFileSizeLimitAsError();
    const QStringList arguments = velquin::argumentsOf(argc, argv);
    const auto start = velquin::readWindowCommand(arguments);
    if (!start)
        return velquin::exitStatusFor(start.error());
    if (start->answered)
        return velquin::exitStatusOf({});

    // Qt gets its own options only; they must outlive the application object.
    std::vector<QByteArray> qtStrings{QByteArray(argv[0])};
    for (const QString& argument : start->qtArguments)
        qtStrings.push_back(QByteArray::fromStdString(velquin::localPath(argument)));
    std::vector<char*> qtArgv;
    qtArgv.reserve(qtStrings.size() + 1);
    for (QByteArray& argument : qtStrings)
        qtArgv.push_back(argument.data());
    qtArgv.push_back(nullptr);
    int qtArgc = int(qtStrings.size());
    QApplication application(qtArgc, qtArgv.data());
    QApplication::setApplicationName(QStringLiteral("Velquin"));
    QApplication::setApplicationVersion(velquin::programVersion());
    // Lets the desktop match the window to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("velquin"));
    // The session outlives the window that shows it.
    velquin::Session session;
    velquin::MainApplication window(session);
    // Loaded before the window shows, so that its first picture is the figure.
    if (start->seriesKind) {
        session.seriesSettings.kind = *start->seriesKind;
        window.presenter().openGivenAsSeries(start->patterns);
    } else {
        window.presenter().openGiven(start->patterns);
    }
    window.show();
    return QApplication::exec();
}
