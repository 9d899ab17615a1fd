// SPDX-License-Identifier: GPL-3.0-or-later

#include "draw/PngWriter.h"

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
    if (sink->device->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length)) {
        sink->failed = true;
        png_error(png, "write failed");
    }
}

void flushNothing(png_structp) {}

struct PngLayout {
    png_uint_32 width;
    png_uint_32 height;
    png_uint_32 dotsPerMetreX;
    png_uint_32 dotsPerMetreY;
};

// libpng reports errors by jumping back to the setjmp here, across every frame in between: this
// function and the callbacks hold no object with a destructor, and nothing read after the jump
// is changed after the setjmp, so an error is an ordinary false.
bool encodeRows(png_structp png, png_infop info, Sink* sink, const PngLayout* layout, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, sink, writeBytes, flushNothing);
    png_set_IHDR(png, info, layout->width, layout->height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (layout->dotsPerMetreX > 0 && layout->dotsPerMetreY > 0)
        png_set_pHYs(png, info, layout->dotsPerMetreX, layout->dotsPerMetreY, PNG_RESOLUTION_METER);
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
    png_write_rows(png, rows, layout->height);
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

Result<void> writeFigurePng(const QImage& image, QIODevice& device)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return Error::plain(Error::Kind::System, "out of memory for the PNG encoder");
    }
    Sink sink{&device};
    std::vector<png_bytep> rows(std::size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        rows[std::size_t(y)] = const_cast<png_bytep>(rgb.constScanLine(y));
    const PngLayout layout{png_uint_32(rgb.width()), png_uint_32(rgb.height()),
                           png_uint_32(std::max(rgb.dotsPerMeterX(), 0)),
                           png_uint_32(std::max(rgb.dotsPerMeterY(), 0))};
    const bool encoded = encodeRows(png, info, &sink, &layout, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!encoded)
        return sink.failed ? Error::plain(Error::Kind::File, device.errorString().toStdString())
                           : Error::plain(Error::Kind::System, "the PNG encoder failed");
    return {};
}

}  // namespace velquin
