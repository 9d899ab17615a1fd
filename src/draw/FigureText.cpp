// SPDX-License-Identifier: GPL-3.0-or-later

#include "draw/FigureText.h"

#include "draw/FontResolver.h"
#include "draw/MathTextQt.h"
#include "figure/GraphSettings.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace velquin {

namespace {

// In PDF and SVG, and for the exact layout, text is set in a font of about this many pixels, on
// a grid that fine; much larger fonts are more than the font engine takes. A long text gets a
// smaller one: the layout's fixed-point lengths reach only some 30 million pixels.
constexpr double kFinePixels = 10000.0;
constexpr double kLongestFineLine = 1e7;

// A whole number of grid pixels per hundredth of a point where the font allows: sizes given to
// the hundredth of a point (a 5 pt script of 6 pt text) are then set exactly, none a hair below.
double fineScale(const QFont& font, qsizetype length)
{
    const double pixels = std::min(kFinePixels, kLongestFineLine / double(std::max<qsizetype>(length, 1)));
    const double hundredths = 100 * figureFontPoints(font);
    const double perHundredth = hundredths <= pixels ? std::round(pixels / hundredths) : pixels / hundredths;
    return perHundredth * 100 * kPointsPerInch / kFigureDpi;
}

// Device pixels per figure pixel where the painter draws now.
double deviceScale(const QPainter& painter, const QFont& font, qsizetype length)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (engine && (engine->type() == QPaintEngine::Pdf || engine->type() == QPaintEngine::SVG))
        return fineScale(font, length);
    const double scale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    return scale > 0 ? scale : 1.0;
}

}  // namespace

FigureText::FigureText(const QString& text, const QFont& font, bool plain) : text_(text), font_(font), plain_(plain)
{
    const double scale = fineScale(font, text.size());
    const std::unique_ptr<QTextDocument> exact = mathTextDocument(text, font, scale, plain);
    size_ = exact->size() / scale;
}

FigureText::~FigureText() = default;

QSizeF FigureText::size() const
{
    return size_;
}

double FigureText::widestWidth() const
{
    // Set only for the few texts framed by a box: every other text is placed by its exact size.
    return std::max(size_.width(), mathTextDocument(text_, font_, 1.0, plain_)->size().width());
}

QSizeF FigureText::extent() const
{
    if (!extent_)
        extent_ = size_.expandedTo(mathTextDocument(text_, font_, 1.0, plain_)->size());
    return *extent_;
}

void FigureText::draw(QPainter* painter, QPointF anchor, Qt::Alignment align, const QColor& color) const
{
    const double scale = deviceScale(*painter, font_, text_.size());
    if (!drawn_ || drawnScale_ != scale) {
        drawn_ = mathTextDocument(text_, font_, scale, plain_);
        drawnScale_ = scale;
    }
    // Placed by its size as set, so that text a little smaller or larger than exact on a coarse
    // device still lines up with its anchor.
    const QSizeF size = drawn_->size() / scale;
    QPointF topLeft = anchor;
    if (align & Qt::AlignRight)
        topLeft.rx() -= size.width();
    else if (align & Qt::AlignHCenter)
        topLeft.rx() -= size.width() / 2;
    if (align & Qt::AlignBottom)
        topLeft.ry() -= size.height();
    else if (align & Qt::AlignVCenter)
        topLeft.ry() -= size.height() / 2;
    painter->save();
    painter->translate(topLeft);
    painter->scale(1 / scale, 1 / scale);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, color);
    drawn_->documentLayout()->draw(painter, context);
    painter->restore();
}

}  // namespace velquin
