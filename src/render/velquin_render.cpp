#include "plot/OffscreenProcess.h"
#include "render/RenderCommand.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    velquin::prepareOffscreenProcess(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velquin-render"));
    QApplication::setApplicationVersion(QStringLiteral(VELQUIN_VERSION));
    return velquin::runRenderCommand(QApplication::arguments());
}
