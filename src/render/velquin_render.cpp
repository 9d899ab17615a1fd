#include "render/RenderCommand.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Figures are drawn offscreen: the renderer needs no display, and offscreen images are
    // pixel-identical to those drawn for a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velquin-render"));
    QApplication::setApplicationVersion(QStringLiteral(VELQUIN_VERSION));
    return velquin::runRenderCommand(QApplication::arguments());
}
