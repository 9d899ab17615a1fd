// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QTextDocument;

namespace velquin {

// A figure's text in TeX-like notation (MathText.h) at its exact size in points, on any device.
// Qt sets a font in whole pixels of the painter's units, the figure's 100 dpi pixels, so a 6 pt
// label would print at 5.76 pt at every resolution. The text is therefore set again for the
// device it is drawn on: in whole pixels of an image, on a fine grid in PDF and SVG, where it
// stays text.
class FigureText {
public:
    // `font` is made by figureFont. `plain` text is not math: every '$' is shown.
    FigureText(const QString& text, const QFont& font, bool plain = false);
    ~FigureText();

    // In figure pixels, at the exact size.
    QSizeF size() const;
    // The width it may take on any device: on the coarsest, the figure's own pixels, whole-pixel
    // glyphs may set it a little wider than exact. A box around it leaves that much room.
    double widestWidth() const;
    // The width and height it may take on any device, so for its box: at least its exact size.
    QSizeF extent() const;

    // Drawn with its `align` side or corner at `anchor`, in the painter's figure pixels.
    void draw(QPainter* painter, QPointF anchor, Qt::Alignment align, const QColor& color) const;

private:
    QString text_;
    QFont font_;
    bool plain_;
    QSizeF size_;
    // The text as last set for a device, and that device's pixels per figure pixel.
    mutable std::unique_ptr<QTextDocument> drawn_;
    mutable double drawnScale_ = 0;
    mutable std::optional<QSizeF> extent_;  // set at the first ask
};

}  // namespace velquin
