#include "draw/FigureExport.h"

#include "base/WholeFile.h"
#include "draw/FigureCanvas.h"
#include "draw/PngWriter.h"
#include "figure/GraphSettings.h"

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
    return imageFormatForPath(path.toStdString());
}

QString imagePathWithExtension(const QString& path)
{
    return QString::fromStdString(imagePathWithExtension(path.toStdString()));
}

QString unknownImageTypeMessage(const QString& path)
{
    return QDir::toNativeSeparators(path) + QLatin1String(": ") + QString::fromLatin1(kUnknownImageType);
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
Result<void, QString> writeRaster(QCustomPlot& plot, ImageFormat format, int widthPx, int heightPx, int dpi,
                                  QIODevice& file)
{
    QImage image = plot.toPixmap(widthPx, heightPx, dpi / kFigureDpi).toImage().convertToFormat(QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / kMetresPerInch));
    image.setDotsPerMeterY(qRound(dpi / kMetresPerInch));
    if (format == ImageFormat::Png)
        return writeFigurePng(image, file);
    QImageWriter writer(&file, format == ImageFormat::Jpeg ? "jpeg" : "tiff");
    if (format == ImageFormat::Jpeg)
        writer.setQuality(kJpegQuality);
    if (format == ImageFormat::Tiff)
        writer.setCompression(kTiffLzw);
    if (writer.write(image))
        return {};
    return writer.error() == QImageWriter::UnsupportedFormatError
               ? QStringLiteral("this installation cannot write %1 images (Qt's image format plugin is missing)")
                     .arg(QString::fromLatin1(writer.format()).toUpper())
               : writer.errorString();
}

// A vector drawing that could not be painted says so in the same words for PDF and SVG.
Result<void, QString> painted(bool done)
{
    if (done)
        return {};
    return QString();
}

Result<void, QString> writeInto(QCustomPlot& plot, ImageFormat format, int widthPx, int heightPx, int dpi,
                                QIODevice& file)
{
    switch (format) {
    case ImageFormat::Png:
    case ImageFormat::Jpeg:
    case ImageFormat::Tiff: return writeRaster(plot, format, widthPx, heightPx, dpi, file);
    case ImageFormat::Pdf: {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Velquin"));
        writer.setResolution(int(kFigureDpi));
        writer.setPageSize(QPageSize(QSizeF(widthPx / kFigureDpi, heightPx / kFigureDpi), QPageSize::Inch));
        writer.setPageMargins(QMarginsF());
        return painted(paintVector(plot, writer, widthPx, heightPx));
    }
    case ImageFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(QSize(widthPx, heightPx));
        svg.setViewBox(QRect(0, 0, widthPx, heightPx));
        svg.setResolution(int(kFigureDpi));
        svg.setTitle(QStringLiteral("Velquin figure"));
        return painted(paintVector(plot, svg, widthPx, heightPx));
    }
    case ImageFormat::Unknown: break;
    }
    return QString();
}

}  // namespace

Result<void, QString> exportFigure(FigureCanvas& canvas, const QString& path, int dpi)
{
    const int widthPx = canvas.figureSize().width(), heightPx = canvas.figureSize().height();
    const QString native = QDir::toNativeSeparators(path);
    const ImageFormat format = imageFormatForPath(path);
    if (format == ImageFormat::Unknown)
        return unknownImageTypeMessage(path);
    const std::string localPath = QFile::encodeName(path).toStdString();
    if (const std::string reason = unwritableFileReason(localPath); !reason.empty())
        return native + QLatin1String(": ") + QString::fromStdString(reason);
    // The whole image is encoded in memory first: a file is only ever written complete.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (auto drawn = writeInto(canvas, format, widthPx, heightPx, dpi, buffer); !drawn) {
        const QString reason = drawn.error().isEmpty() ? QStringLiteral("the image could not be encoded")
                                                       : drawn.error();
        return native + QLatin1String(": ") + reason;
    }
    buffer.close();
    if (auto written = writeWholeFile(localPath, std::string_view(encoded.constData(), std::size_t(encoded.size())));
        !written)
        return native + QLatin1String(": ") + QString::fromStdString(written.error());
    return {};
}

}  // namespace velquin
