#pragma once

#include <QString>


namespace velquin {

class FigureCanvas;

enum class ImageFormat { Png, Jpeg, Pdf, Svg, Unknown };

// Format from the file name's extension, any letter case; no extension means PNG.
ImageFormat imageFormatForPath(const QString& path);

// The name written: a name without an extension gets ".png".
QString imagePathWithExtension(const QString& path);

// Writes the figure as it stands, at its own size (100 dots per inch): PNG and JPEG exactly
// that many pixels on white, PDF and SVG of the same size in inches. The file is
// replaced only when the new one is complete. On failure returns false and sets *error to the
// path and the system's reason.
bool exportFigure(FigureCanvas& canvas, const QString& path, QString* error);

}  // namespace velquin
