// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "base/WholeFile.h"
#include "figure/GraphSettings.h"
#include "session/ExportPlan.h"

#include <QPoint>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <vector>

namespace velquin {

class FigureCanvas;

// A canvas painted at its place in a file: the whole figure, or one panel at its cell.
struct PlacedCanvas {
    FigureCanvas* canvas = nullptr;
    QPoint at;
};

// What one file shows: its canvases, its size in figure pixels and the inches it is printed at.
struct FigureSheet {
    std::vector<PlacedCanvas> canvases;
    QSize size;
    QSizeF printed;
};

// The sheet of a figure drawn on one canvas.
FigureSheet sheetOf(FigureCanvas& canvas);

// The rules of ExportPlan.h for names as the toolkit holds them.
ImageFormat imageFormatForPath(const QString& path);
QString imagePathWithExtension(const QString& path);

// Writes the figure as it stands. PNG, JPEG and TIFF (LZW) are the figure at `dpi` dots per
// inch on white: the same layout, fonts and lines at dpi/100 times the figure's pixels, with the
// resolution recorded in the file. PDF and SVG are vector drawings of the figure's size in inches
// and take no resolution. `dpi` is one checkResolution accepted. The file is replaced only when
// the new one is complete. A failure says the path and the reason. The path is the system's
// bytes.
Result<void> exportFigure(FigureCanvas& canvas, const std::string& path, int dpi = int(kFigureDpi));

// The same written into a batch, put in place with the batch's other files.
Result<void> addFigure(FileBatch& batch, FigureCanvas& canvas, const std::string& path, int dpi = int(kFigureDpi));
// A sheet of several canvases written likewise, as one image: each canvas painted at its place.
Result<void> addFigure(FileBatch& batch, const FigureSheet& sheet, const std::string& path, int dpi = int(kFigureDpi));

}  // namespace velquin
