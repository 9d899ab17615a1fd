// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QString>

#include <memory>

class QTextDocument;

namespace velquin {

// Lays out TeX-like figure text (see MathText.h) with Qt's rich-text engine: italic math
// letters, sub- and superscripts sized by scriptPoints, Greek letters. `font` is made by
// figureFont; the text is set in whole pixels of a device with `scale` pixels per figure pixel,
// and its layout is in those pixels.
// `plain` text is laid out as it is written, '$' and all (a series' labels, taken from file names).
std::unique_ptr<QTextDocument> mathTextDocument(const QString& text, const QFont& font, double scale = 1.0,
                                                bool plain = false);

}  // namespace velquin
