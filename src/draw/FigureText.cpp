#include "draw/FigureText.h"

#include "draw/MathTextQt.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace velquin {

namespace {

// Pixels of the grid text is set on in PDF and SVG, per figure pixel: a ten-thousandth of an inch.
constexpr double kVectorTextScale = 100.0;

// Device pixels per figure pixel where the painter draws now.
double deviceScale(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (engine && (engine->type() == QPaintEngine::Pdf || engine->type() == QPaintEngine::SVG))
        return kVectorTextScale;
    const double scale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    return scale > 0 ? scale : 1.0;
}

}  // namespace

FigureText::FigureText(const QString& text, const QFont& font) : text_(text), font_(font)
{
    const std::unique_ptr<QTextDocument> exact = mathTextDocument(text, font, kVectorTextScale);
    size_ = exact->size() / kVectorTextScale;
}

FigureText::~FigureText() = default;

QSizeF FigureText::size() const
{
    return size_;
}

void FigureText::draw(QPainter* painter, QPointF anchor, Qt::Alignment align, const QColor& color) const
{
    const double scale = deviceScale(*painter);
    if (!drawn_ || drawnScale_ != scale) {
        drawn_ = mathTextDocument(text_, font_, scale);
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
