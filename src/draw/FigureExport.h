#pragma once

#include "figure/GraphSettings.h"

#include <QString>

namespace velquin {

class FigureCanvas;

enum class ImageFormat { Png, Jpeg, Tiff, Pdf, Svg, Unknown };

// Format from the file name's extension, any letter case; no extension means PNG.
ImageFormat imageFormatForPath(const QString& path);

// The refusal of a name whose extension is no image type this program writes.
QString unknownImageTypeMessage(const QString& path);

// The name written: a name without an extension gets ".png".
QString imagePathWithExtension(const QString& path);

// Writes the figure as it stands. PNG, JPEG and TIFF (LZW) are the figure at `dpi` dots per
// inch on white: the same layout, fonts and lines at dpi/100 times the figure's pixels, with the
// resolution recorded in the file. PDF and SVG are vector drawings of the figure's size in inches
// and take no resolution. `dpi` is one checkResolution accepted. The file is replaced only when
// the new one is complete. On failure returns false and sets *error to the path and the reason.
bool exportFigure(FigureCanvas& canvas, const QString& path, QString* error, int dpi = int(kFigureDpi));

}  // namespace velquin
