#include "app/MainApplication.h"
#include "base/WholeFile.h"
#include "cli/CommandLine.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    velquin::reportFileSizeLimitAsError();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velquin"));
    QApplication::setApplicationVersion(velquin::programVersion());
    // Lets the desktop match the window to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("velquin"));
    velquin::MainApplication window;
    window.show();
    return QApplication::exec();
}
