// SPDX-License-Identifier: GPL-3.0-or-later

#include "draw/FigureExport.h"

#include "base/ShownText.h"
#include "base/WholeFile.h"
#include "draw/FigureCanvas.h"
#include "draw/FontResolver.h"
#include "draw/PngWriter.h"
#include "figure/GraphSettings.h"
#include "session/ExportTarget.h"

#include <qcustomplot.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

namespace velquin {

ImageFormat imageFormatForPath(const QString& path)
{
    return imageFormatForPath(path.toStdString());
}

QString imagePathWithExtension(const QString& path)
{
    return QString::fromStdString(imagePathWithExtension(path.toStdString()));
}

namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr int kJpegQuality = 95;
constexpr int kTiffLzw = 1;  // the compression number Qt's TIFF writer takes for LZW

// Whether the sheet is a figure drawn alone: one canvas filling it.
bool isSingleCanvas(const FigureSheet& sheet)
{
    return sheet.canvases.size() == 1 && sheet.canvases.front().at == QPoint() &&
           sheet.canvases.front().canvas->figureSize() == sheet.size;
}

// Each canvas at its place, in the painter's figure pixels.
void paintCanvases(QCPPainter& painter, const FigureSheet& sheet)
{
    for (const PlacedCanvas& placed : sheet.canvases) {
        const QSize size = placed.canvas->figureSize();
        if (placed.at.isNull()) {
            placed.canvas->toPainter(&painter, size.width(), size.height());
            continue;
        }
        painter.save();
        painter.translate(placed.at);
        placed.canvas->toPainter(&painter, size.width(), size.height());
        painter.restore();
    }
}

// The figure's pixels drawn `scale` times larger on the device.
bool paintVector(const FigureSheet& sheet, QPaintDevice& device, double scale)
{
    QCPPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.scale(scale, scale);
    paintCanvases(painter, sheet);
    return painter.end();
}

// The sheet at `scale` times its pixels on white, drawn as QCustomPlot draws one canvas into a
// picture (QCustomPlot::toPixmap), which a figure drawn alone is.
QImage rasterOf(const FigureSheet& sheet, double scale)
{
    if (isSingleCanvas(sheet))
        return sheet.canvases.front()
            .canvas->toPixmap(sheet.size.width(), sheet.size.height(), scale)
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    QImage image(qRound(sheet.size.width() * scale), qRound(sheet.size.height() * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QCPPainter painter;
    if (!painter.begin(&image))
        return {};
    painter.setMode(QCPPainter::pmNoCaching);
    if (!qFuzzyCompare(scale, 1.0)) {
        // Lines stay in proportion to the figure when it is drawn larger.
        if (scale > 1.0)
            painter.setMode(QCPPainter::pmNonCosmetic);
        painter.scale(scale, scale);
    }
    paintCanvases(painter, sheet);
    painter.end();
    return image;
}

// Why an image could not be made, when the painter or encoder gives no reason of its own.
constexpr const char* kNotEncoded = "the image could not be encoded";

// A device or encoder that gives an empty reason still refuses.
Error notWritten(const QString& reason)
{
    return Error::plain(Error::Kind::File, reason.isEmpty() ? kNotEncoded : reason.toStdString());
}

// The figure at `dpi`: QCustomPlot draws the same layout through a painter scaled by dpi/100.
Result<void> writeRaster(const FigureSheet& sheet, ImageFormat format, int dpi, QIODevice& file)
{
    QImage image = rasterOf(sheet, dpi / kFigureDpi);
    if (image.isNull())
        return notWritten({});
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
    if (writer.error() == QImageWriter::UnsupportedFormatError)
        return Error::plain(Error::Kind::System,
                            QStringLiteral(
                                "this installation cannot write %1 images (Qt's image format plugin is missing)")
                                .arg(QString::fromLatin1(writer.format()).toUpper())
                                .toStdString());
    return notWritten(writer.errorString());
}

// The page of a PDF the toolkit wrote, in whole points from its top left, made the figure's size
// to the hundredth of a point: its box keeps the page's top edge, where the drawing starts, and
// ends where the figure does. Rewritten in place, padded to its length, so that every offset
// the file records stays right.
void fitPageToFigure(QByteArray& pdf, double widthPoints, double heightPoints)
{
    const QByteArray key("/MediaBox [");
    const qsizetype start = pdf.indexOf(key);
    const qsizetype end = start < 0 ? -1 : pdf.indexOf(']', start);
    if (end < 0)
        return;
    const QList<QByteArray> numbers = pdf.mid(start + key.size(), end - start - key.size()).simplified().split(' ');
    bool read = numbers.size() == 4;
    const double top = read ? numbers[3].toDouble(&read) : 0;
    if (!read)
        return;
    const auto number = [](double points) { return QByteArray::number(std::round(points * 100) / 100, 'f', 2); };
    QByteArray box = "0 " + number(top - heightPoints) + ' ' + number(widthPoints) + ' ' + number(top);
    const qsizetype room = end - start - key.size();
    if (box.size() > room)
        return;
    box.append(QByteArray(room - box.size(), ' '));
    pdf.replace(start + key.size(), room, box);
}

// A vector drawing that could not be painted says so in the same words for PDF and SVG.
Result<void> painted(bool done)
{
    if (done)
        return {};
    return notWritten({});
}

Result<void> writeInto(const FigureSheet& sheet, ImageFormat format, int dpi, QIODevice& file)
{
    const int widthPx = sheet.size.width(), heightPx = sheet.size.height();
    switch (format) {
    case ImageFormat::Png:
    case ImageFormat::Jpeg:
    case ImageFormat::Tiff: return writeRaster(sheet, format, dpi, file);
    case ImageFormat::Pdf: {
        QByteArray pdf;
        QBuffer written(&pdf);
        written.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&written);
            writer.setCreator(QStringLiteral("Velquin"));
            // The resolution the figure's fonts are sized by (figureFontDpi), so that text keeps
            // its points; the figure's pixels are scaled to it.
            writer.setResolution(figureFontDpi());
            writer.setPageSize(QPageSize(QSizeF(widthPx / kFigureDpi, heightPx / kFigureDpi), QPageSize::Inch));
            writer.setPageMargins(QMarginsF());
            if (auto done = painted(paintVector(sheet, writer, figureFontDpi() / kFigureDpi)); !done)
                return done;
        }
        // The page is the size asked for; the drawing, in whole pixels, ends within a pixel of it.
        const QSizeF printed = sheet.printed;
        fitPageToFigure(pdf, printed.width() * kPointsPerInch, printed.height() * kPointsPerInch);
        if (file.write(pdf) != pdf.size())
            return notWritten(file.errorString());
        return {};
    }
    case ImageFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        // Drawn in the figure's pixels, which the view box maps onto the printed size. The
        // resolution is the one the figure's fonts are sized by (figureFontDpi), so that text
        // keeps its points; the size in its pixels gives the millimetres written, within half
        // such a pixel of the figure's.
        const int dpi = figureFontDpi();
        svg.setSize(QSize(qRound(widthPx * dpi / kFigureDpi), qRound(heightPx * dpi / kFigureDpi)));
        svg.setViewBox(QRect(0, 0, widthPx, heightPx));
        svg.setResolution(dpi);
        svg.setTitle(QStringLiteral("Velquin figure"));
        return painted(paintVector(sheet, svg, 1.0));
    }
    case ImageFormat::Unknown: break;
    }
    return notWritten({});
}

}  // namespace

Result<void> exportFigure(FigureCanvas& canvas, const std::string& path, int dpi)
{
    FileBatch batch;
    if (auto added = addFigure(batch, canvas, path, dpi); !added)
        return added;
    if (auto committed = batch.commit(); !committed)
        return Error::plain(committed.error().kind,
                            shownText(path, kShownPathChars) + ": " + committed.error().message());
    return {};
}

FigureSheet sheetOf(FigureCanvas& canvas)
{
    return {{{&canvas, QPoint()}}, canvas.figureSize(), canvas.printedInches()};
}

Result<void> addFigure(FileBatch& batch, FigureCanvas& canvas, const std::string& localPath, int dpi)
{
    return addFigure(batch, sheetOf(canvas), localPath, dpi);
}

Result<void> addFigure(FileBatch& batch, const FigureSheet& sheet, const std::string& localPath, int dpi)
{
    const std::string named = shownText(localPath, kShownPathChars);
    // The refusal as the export's: the file named, then why.
    const auto refused = [&](const Error& error) { return Error::plain(error.kind, named + ": " + error.message()); };
    const auto format = checkImageType(localPath);
    if (!format)
        return format.error();
    if (auto writable = checkWritableName(localPath); !writable)
        return refused(writable.error());
    // The whole image is encoded in memory first: a file is only ever written complete.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // Pictures inside a vector drawing at the resolution asked, and never coarser than print takes.
    for (const PlacedCanvas& placed : sheet.canvases)
        placed.canvas->setVectorImageDpi(std::max(kLeastVectorImageDpi, dpi));
    if (auto drawn = writeInto(sheet, *format, dpi, buffer); !drawn)
        return refused(drawn.error().reason.empty() ? notWritten({}) : drawn.error());
    buffer.close();
    if (auto written = batch.add(localPath, std::string_view(encoded.constData(), std::size_t(encoded.size())));
        !written)
        return refused(written.error());
    return {};
}

}  // namespace velquin
