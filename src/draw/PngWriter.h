// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"

#include <QString>

class QImage;
class QIODevice;

namespace velquin {

// Writes a figure as PNG (8-bit RGB, with the image's dots per metre) tuned for figures: they are
// mostly runs of one colour, which run-length deflate without row filters packs within a fifth of
// the default settings' size in a third of their time, and the PNG encoding is most of the cost
// of writing a figure. A failure says why: the device's reason, or the encoder's.
Result<void> writeFigurePng(const QImage& image, QIODevice& device);

}  // namespace velquin
