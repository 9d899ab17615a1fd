/*
 * Writes the figure on a canvas to an image file whose format follows from the path's extension.
 * exportFigure settles the format before opening anything, draws into a QSaveFile and commits only
 * when drawing succeeded, so a failed export leaves an earlier file at that path in place. PNG and
 * JPEG go through a pixmap, PDF and SVG through a painter on a vector device, all at the canvas's
 * own size.
 */
#include "plot/FigureExport.h"

#include "plot/FigureCanvas.h"
#include "plot/GraphSettings.h"

#include <qcustomplot.h>

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace velquin {

ImageFormat imageFormatForPath(const QString& path)
{
    // Only the text after the last dot counts, so "run.1" has the suffix "1" and is Unknown, not
    // PNG.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty() || suffix == QLatin1String("png"))
        return ImageFormat::Png;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return ImageFormat::Jpeg;
    if (suffix == QLatin1String("pdf"))
        return ImageFormat::Pdf;
    if (suffix == QLatin1String("svg"))
        return ImageFormat::Svg;
    return ImageFormat::Unknown;
}

// exportFigure writes to the path exactly as given, so a caller who wants the added extension must
// apply this first.
QString imagePathWithExtension(const QString& path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1String(".png") : path;
}

namespace {

bool paintVector(QCustomPlot& plot, QPaintDevice& device, int widthPx, int heightPx)
{
    QCPPainter painter;
    if (!painter.begin(&device))
        return false;
    plot.toPainter(&painter, widthPx, heightPx);
    // The output is finished in end(), so its result counts as part of the write.
    return painter.end();
}

bool writeInto(QCustomPlot& plot, ImageFormat format, int widthPx, int heightPx, QSaveFile& file)
{
    switch (format) {
    case ImageFormat::Png:
    case ImageFormat::Jpeg: {
        QImage image = plot.toPixmap(widthPx, heightPx, 1.0).toImage().convertToFormat(QImage::Format_RGB32);
        // The resolution is stored per metre: 100 / 0.0254 gives 3937.
        image.setDotsPerMeterX(qRound(kFigureDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kFigureDpi / 0.0254));
        return format == ImageFormat::Png ? image.save(&file, "PNG") : image.save(&file, "JPEG", 95);
    }
    case ImageFormat::Pdf: {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Velquin"));
        writer.setResolution(int(kFigureDpi));
        // At this page size and resolution one device unit is one figure pixel: 1000 by 600 pixels
        // make a page of 10 by 6 inches. The empty margins below let the drawing start at the page
        // corner.
        writer.setPageSize(QPageSize(QSizeF(widthPx / kFigureDpi, heightPx / kFigureDpi), QPageSize::Inch));
        writer.setPageMargins(QMarginsF());
        return paintVector(plot, writer, widthPx, heightPx);
    }
    case ImageFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(QSize(widthPx, heightPx));
        svg.setViewBox(QRect(0, 0, widthPx, heightPx));
        svg.setResolution(int(kFigureDpi));
        svg.setTitle(QStringLiteral("Velquin figure"));
        return paintVector(plot, svg, widthPx, heightPx);
    }
    case ImageFormat::Unknown:
        break;
    }
    return false;
}

}  // namespace

// `error` must not be null; it is written on failure only.
bool exportFigure(FigureCanvas& canvas, const QString& path, QString* error)
{
    const int widthPx = canvas.figureSize().width(), heightPx = canvas.figureSize().height();
    const QString native = QDir::toNativeSeparators(path);
    const ImageFormat format = imageFormatForPath(path);
    if (format == ImageFormat::Unknown) {
        *error = native + QLatin1String(": unknown image type (use .png, .jpg, .pdf or .svg)");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = native + QLatin1String(": ") + file.errorString();
        return false;
    }
    if (!writeInto(canvas, format, widthPx, heightPx, file)) {
        // Read before cancelWriting(), which sets an error of its own. Drawing or encoding can
        // also fail without a file error, hence the general text.
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString()
                                                                    : QStringLiteral("the image could not be written");
        file.cancelWriting();
        *error = native + QLatin1String(": ") + reason;
        return false;
    }
    if (!file.commit()) {
        *error = native + QLatin1String(": ") + file.errorString();
        return false;
    }
    return true;
}

}  // namespace velquin
