// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/OffscreenProcess.h"

#include "draw/FigureExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace velquin {

void prepareOffscreenProcess(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i) {
        const ImageFormat format = imageFormatForPath(std::string_view(argv[i]));
        if (format == ImageFormat::Jpeg || format == ImageFormat::Tiff)
            return;
    }
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", QDir(plugins).filePath(QStringLiteral("platforms")).toLocal8Bit());
    QCoreApplication::setLibraryPaths({});
}

}  // namespace velquin
