#include "app/RenderCommand.h"
#include "plot/FigureExport.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>

namespace {

// The renderer needs one plugin, the offscreen platform. Without a plugin path Qt loads no other
// plugin, in particular not every image format plugin when a PNG is written (it asks each one
// whether it would rather write PNG); only a JPEG needs its plugin.
void loadOnlyNeededPlugins(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (velquin::imageFormatForPath(QString::fromLocal8Bit(argv[i])) == velquin::ImageFormat::Jpeg)
            return;
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", QDir(plugins).filePath(QStringLiteral("platforms")).toLocal8Bit());
    QCoreApplication::setLibraryPaths({});
}

}  // namespace

int main(int argc, char* argv[])
{
    // Figures are drawn offscreen: the renderer needs no display, and offscreen images are
    // pixel-identical to those drawn for a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    loadOnlyNeededPlugins(argc, argv);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velquin-render"));
    QApplication::setApplicationVersion(QStringLiteral(VELQUIN_VERSION));
    return velquin::runRenderCommand(QApplication::arguments());
}
