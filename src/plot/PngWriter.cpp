/*
 * Encodes an image as an 8-bit RGB PNG onto a QIODevice through libpng. libpng hands its output to
 * writeBytes, which passes it to the device; an error there or in libpng itself jumps back to the
 * setjmp in writeFigurePng, which frees the encoder and gives the reason. The compression settings
 * favour speed over file size.
 */
#include "plot/PngWriter.h"

#include <QIODevice>
#include <QImage>

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <vector>

namespace velquin {

namespace {

struct Sink {
    QIODevice* device;
    bool failed = false;
};

void writeBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    // A short write counts as a failure too. png_error does not return but jumps to the setjmp, so
    // the flag is set before it; it tells a device error from one of libpng's own.
    if (sink->device->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length)) {
        sink->failed = true;
        png_error(png, "write failed");
    }
}

// Given a null flush function, libpng would use its default, which takes the sink for a FILE.
void flushNothing(png_structp) {}

}  // namespace

bool writeFigurePng(const QImage& image, QIODevice& device, QString* reason)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Also reached with a null png, which this call accepts.
        png_destroy_write_struct(&png, nullptr);
        *reason = QStringLiteral("out of memory for the PNG encoder");
        return false;
    }
    Sink sink{&device};
    // Rows are gathered before the jump point so that no object with a destructor is skipped.
    std::vector<png_const_bytep> rows(std::size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        rows[std::size_t(y)] = rgb.constScanLine(y);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *reason = sink.failed ? device.errorString() : QStringLiteral("the PNG encoder failed");
        return false;
    }
    png_set_write_fn(png, &sink, writeBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(rgb.width()), png_uint_32(rgb.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    // An image without a resolution gets no pHYs chunk.
    if (rgb.dotsPerMeterX() > 0 && rgb.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, png_uint_32(rgb.dotsPerMeterX()), png_uint_32(rgb.dotsPerMeterY()), PNG_RESOLUTION_METER);
    // Unfiltered rows keep an even background as runs of equal bytes, which Z_RLE finds quickly.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    // QImage::Format_RGB32 holds each pixel as 0xffRRGGBB: blue first in memory on little-endian
    // machines, and a byte to drop.
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    png_write_rows(png, const_cast<png_bytepp>(rows.data()), png_uint_32(rows.size()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace velquin
