#include "draw/FigureExport.h"

#include "base/WholeFile.h"
#include "draw/FigureCanvas.h"
#include "figure/GraphSettings.h"
#include "draw/PngWriter.h"

#include <qcustomplot.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace velquin {

ImageFormat imageFormatForPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty() || suffix == QLatin1String("png"))
        return ImageFormat::Png;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return ImageFormat::Jpeg;
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        return ImageFormat::Tiff;
    if (suffix == QLatin1String("pdf"))
        return ImageFormat::Pdf;
    if (suffix == QLatin1String("svg"))
        return ImageFormat::Svg;
    return ImageFormat::Unknown;
}

QString unknownImageTypeMessage(const QString& path)
{
    return QDir::toNativeSeparators(path) + QLatin1String(": unknown image type (use .png, .jpg, .tif, .pdf or .svg)");
}

QString imagePathWithExtension(const QString& path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1String(".png") : path;
}

namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr int kJpegQuality = 95;
constexpr int kTiffLzw = 1;  // the compression number Qt's TIFF writer takes for LZW

bool paintVector(QCustomPlot& plot, QPaintDevice& device, int widthPx, int heightPx)
{
    QCPPainter painter;
    if (!painter.begin(&device))
        return false;
    plot.toPainter(&painter, widthPx, heightPx);
    return painter.end();
}

// The figure at `dpi`: QCustomPlot draws the same layout through a painter scaled by dpi/100.
bool writeRaster(QCustomPlot& plot, ImageFormat format, int widthPx, int heightPx, int dpi, QIODevice& file,
                 QString* reason)
{
    QImage image =
        plot.toPixmap(widthPx, heightPx, dpi / kFigureDpi).toImage().convertToFormat(QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / kMetresPerInch));
    image.setDotsPerMeterY(qRound(dpi / kMetresPerInch));
    if (format == ImageFormat::Png)
        return writeFigurePng(image, file, reason);
    QImageWriter writer(&file, format == ImageFormat::Jpeg ? "jpeg" : "tiff");
    if (format == ImageFormat::Jpeg)
        writer.setQuality(kJpegQuality);
    if (format == ImageFormat::Tiff)
        writer.setCompression(kTiffLzw);
    if (writer.write(image))
        return true;
    *reason = writer.error() == QImageWriter::UnsupportedFormatError
                  ? QStringLiteral("this installation cannot write %1 images (Qt's image format plugin is missing)")
                        .arg(QString::fromLatin1(writer.format()).toUpper())
                  : writer.errorString();
    return false;
}

bool writeInto(QCustomPlot& plot, ImageFormat format, int widthPx, int heightPx, int dpi, QIODevice& file,
               QString* reason)
{
    switch (format) {
    case ImageFormat::Png:
    case ImageFormat::Jpeg:
    case ImageFormat::Tiff:
        return writeRaster(plot, format, widthPx, heightPx, dpi, file, reason);
    case ImageFormat::Pdf: {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Velquin"));
        writer.setResolution(int(kFigureDpi));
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

bool exportFigure(FigureCanvas& canvas, const QString& path, QString* error, int dpi)
{
    const int widthPx = canvas.figureSize().width(), heightPx = canvas.figureSize().height();
    const QString native = QDir::toNativeSeparators(path);
    const ImageFormat format = imageFormatForPath(path);
    if (format == ImageFormat::Unknown) {
        *error = unknownImageTypeMessage(path);
        return false;
    }
    const std::string localPath = QFile::encodeName(path).toStdString();
    if (const std::string reason = unwritableFileReason(localPath); !reason.empty()) {
        *error = native + QLatin1String(": ") + QString::fromStdString(reason);
        return false;
    }
    // The whole image is encoded in memory first: a file is only ever written complete.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QString reason;
    if (!writeInto(canvas, format, widthPx, heightPx, dpi, buffer, &reason)) {
        if (reason.isEmpty())
            reason = QStringLiteral("the image could not be encoded");
        *error = native + QLatin1String(": ") + reason;
        return false;
    }
    buffer.close();
    if (auto written = writeWholeFile(localPath, std::string_view(encoded.constData(), std::size_t(encoded.size())));
        !written) {
        *error = native + QLatin1String(": ") + QString::fromStdString(written.error());
        return false;
    }
    return true;
}

}  // namespace velquin
