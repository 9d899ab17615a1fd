// SPDX-License-Identifier: GPL-3.0-or-later
// The floor under velquin-render: the least a process that writes a figure must do. It starts
// the same Qt application as velquin-render, reads the pattern file into memory and writes a
// blank PNG of the figure's size, without parsing or drawing anything.
//
//   velquin_floor PATTERN -o OUT.png

#include "figure/GraphSettings.h"
#include "pattern/FileBytes.h"
#include "pattern/PatternFile.h"
#include "render/OffscreenProcess.h"
#include "session/InputChecks.h"

#include <QApplication>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    velquin::prepareOffscreenProcess(argc, argv);
    QApplication application(argc, argv);
    if (argc != 4 || std::strcmp(argv[2], "-o") != 0) {
        std::fprintf(stderr, "usage: velquin_floor PATTERN -o OUT.png\n");
        return 2;
    }
    velquin::FileBytes file;
    if (auto loaded = file.load(argv[1], velquin::kMaxPatternFileBytes); !loaded) {
        std::fprintf(stderr, "velquin_floor: %s: %s\n", argv[1], loaded.error().message().c_str());
        return 1;
    }
    // The figure velquin-render draws by default.
    const velquin::GraphSettings settings = velquin::GraphSettings::forScreen(1536, 864);
    const velquin::Result<velquin::FigureSettings> checked =
        velquin::checkGraphSettings(settings, velquin::DrawingKind::PatternPlot);
    if (!checked) {
        std::fprintf(stderr, "velquin_floor: the default graph settings do not check\n");
        return 1;
    }
    const velquin::FigureSettings& figure = *checked;
    QImage image(figure.width_px, figure.height_px, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(qRound(velquin::kFigureDpi / 0.0254));
    image.setDotsPerMeterY(qRound(velquin::kFigureDpi / 0.0254));
    return image.save(QFile::decodeName(argv[3]), "PNG") && !file.bytes().empty() ? 0 : 1;
}
