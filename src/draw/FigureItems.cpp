#include "draw/FigureItems.h"

#include "draw/FontResolver.h"
#include "draw/MathTextQt.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The dashed line where the magnified part starts.
constexpr double kMagnificationLinePt = 0.6;
}  // namespace

namespace velquin {

ReflectionMarks::ReflectionMarks(QCPAxisRect* axisRect, std::vector<MarkGroup> groups, double penWidth)
    : AxesLayer(axisRect, QCP::aePlottables), groups_(std::move(groups)), penWidth_(penWidth)
{
}

void ReflectionMarks::draw(QCPPainter* painter)
{
    QCPAxis* x = axisRect_->axis(QCPAxis::atBottom);
    QCPAxis* y = axisRect_->axis(QCPAxis::atLeft);
    QVector<QLineF> lines;
    for (const MarkGroup& g : groups_) {
        lines.clear();
        lines.reserve(static_cast<qsizetype>(g.positions.size()));
        const double y0 = y->coordToPixel(g.bottom), y1 = y->coordToPixel(g.top);
        for (double position : g.positions) {
            // Whole pixels (the antialiasing painter adds the half-pixel shift to the pixel
            // centre), so that thin marks stay crisp and keep their colour.
            const double px = std::floor(x->coordToPixel(position));
            lines.append(QLineF(px, y0, px, y1));
        }
        QPen pen(QColor(QString::fromStdString(g.color)), penWidth_);
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        painter->drawLines(lines);
    }
}

namespace {

// Draws a laid-out text with its top left corner at the painter's origin, in one colour.
void drawDocument(QCPPainter* painter, const QTextDocument& document, const QColor& color)
{
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, color);
    document.documentLayout()->draw(painter, context);
}

}  // namespace

double labelGap(const QFont& font)
{
    return QFontMetricsF(font).height() / 3;
}

QString magnificationText(const Magnification& magnification)
{
    return QStringLiteral("×%1").arg(magnification.factor);
}

PixelBox pixelBox(const QRect& rect)
{
    return {double(rect.left()), double(rect.top()), double(rect.width()), double(rect.height())};
}

PhaseLabels::PhaseLabels(QCPAxisRect* axisRect, const std::vector<MarkGroup>& groups, const QFont& font)
    : AxesLayer(axisRect, QCP::aeOther), gap_(labelGap(font))
{
    for (const MarkGroup& g : groups)
        if (!g.name.empty())
            labels_.push_back({g.bottom, g.top, g.positions, QColor(QString::fromStdString(g.color)),
                               mathTextDocument(QString::fromStdString(g.name), font)});
}

PhaseLabels::~PhaseLabels() = default;

void PhaseLabels::draw(QCPPainter* painter)
{
    QCPAxis* x = axisRect_->axis(QCPAxis::atBottom);
    QCPAxis* y = axisRect_->axis(QCPAxis::atLeft);
    const QRect axes = axisRect_->rect();
    const QCPRange shown = x->range();
    for (const Label& label : labels_) {
        // The row's ends as drawn now, in pixels, whichever way the axis runs.
        double leftmost = std::numeric_limits<double>::infinity();
        double rightmost = -leftmost;
        for (double position : label.positions) {
            if (!shown.contains(position))
                continue;
            const double px = x->coordToPixel(position);
            leftmost = std::min(leftmost, px);
            rightmost = std::max(rightmost, px);
        }
        const QSizeF size = label.document->size();
        const double left = phaseNameLeft(leftmost, rightmost, size.width(), pixelBox(axes), gap_);
        const double middle = (y->coordToPixel(label.bottom) + y->coordToPixel(label.top)) / 2;
        painter->save();
        painter->setAntialiasing(true);
        painter->translate(left, middle - size.height() / 2);
        drawDocument(painter, *label.document, label.color);
        painter->restore();
    }
}

MagnificationMarker::MagnificationMarker(QCPAxisRect* axisRect, Magnification magnification, const QFont& font)
    : AxesLayer(axisRect, QCP::aeOther), magnification_(magnification),
      document_(mathTextDocument(magnificationText(magnification), font)), gap_(labelGap(font))
{
}

MagnificationMarker::~MagnificationMarker() = default;

void MagnificationMarker::draw(QCPPainter* painter)
{
    QCPAxis* x = axisRect_->axis(QCPAxis::atBottom);
    const QRect axes = axisRect_->rect();
    const QCPRange shown = x->range();
    if (magnification_.from >= shown.upper)
        return;  // nothing shown is magnified
    // The magnified side in pixels: right on an ascending axis, left on a reversed one.
    const bool rightwards = !x->rangeReversed();
    const double start = x->coordToPixel(std::max(magnification_.from, shown.lower));
    painter->save();
    if (shown.contains(magnification_.from) && magnification_.from > shown.lower) {
        QPen pen(Qt::black, pointsToFigurePixels(kMagnificationLinePt), Qt::DashLine, Qt::FlatCap);
        painter->setPen(pen);
        const double px = std::floor(start);
        painter->drawLine(QLineF(px, axes.top(), px, axes.bottom() + 1));
    }
    painter->setAntialiasing(true);
    const QSizeF size = document_->size();
    const PixelBox label =
        magnificationLabelBox(start, rightwards, {size.width(), size.height()}, pixelBox(axes), gap_);
    painter->translate(label.left, label.top);
    drawDocument(painter, *document_, Qt::black);
    painter->restore();
}

RichAxisTitle::RichAxisTitle(QCPAxis* axis, const QString& text, const QFont& font)
    : QCPLayerable(axis->parentPlot(), QString(), axis), axis_(axis), document_(mathTextDocument(text, font))
{
}

RichAxisTitle::~RichAxisTitle() = default;

void RichAxisTitle::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    applyAntialiasingHint(painter, true, QCP::aeAxes);
}

void RichAxisTitle::draw(QCPPainter* painter)
{
    const QRect rect = axis_->axisRect()->rect();
    const QSizeF size = document_->size();
    const QFontMetrics ticks(axis_->tickLabelFont());
    // Distance from the axis line to the title: ticks, their labels and the usual paddings.
    const int reach = axis_->offset() + axis_->tickLengthOut() + axis_->tickLabelPadding() + axis_->labelPadding();

    painter->save();
    if (axis_->orientation() == Qt::Horizontal) {
        const double top = rect.bottom() + 1 + reach + ticks.height();
        painter->translate(rect.center().x() + 0.5 - size.width() / 2, top);
    } else {
        int widest = 0;
        for (const QString& label : axis_->tickVectorLabels())
            widest = std::max(widest, ticks.horizontalAdvance(label));
        const double right = rect.left() - reach - widest;
        painter->translate(right - size.height(), rect.center().y() + 0.5 + size.width() / 2);
        painter->rotate(-90);
    }
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    document_->documentLayout()->draw(painter, context);
    painter->restore();
}

RichLegendItem::RichLegendItem(QCPLegend* legend, const QString& text, const QFont& font, Sample sample)
    : QCPAbstractLegendItem(legend), document_(mathTextDocument(text, font)), sample_(std::move(sample))
{
    setFont(font);
}

RichLegendItem::~RichLegendItem() = default;

QSize RichLegendItem::minimumOuterSizeHint() const
{
    const QSize icon = mParentLegend->iconSize();
    const QSizeF text = document_->size();
    QSize result(icon.width() + mParentLegend->iconTextPadding() + qCeil(text.width()),
                 std::max(icon.height(), qCeil(text.height())));
    result.rwidth() += mMargins.left() + mMargins.right();
    result.rheight() += mMargins.top() + mMargins.bottom();
    return result;
}

void RichLegendItem::draw(QCPPainter* painter)
{
    const QSize iconSize = mParentLegend->iconSize();
    const QSizeF text = document_->size();
    const double rowHeight = std::max<double>(iconSize.height(), text.height());
    const QRectF icon(mRect.left(), mRect.top() + (rowHeight - iconSize.height()) / 2, iconSize.width(),
                      iconSize.height());

    painter->save();
    painter->setAntialiasing(true);
    if (sample_.marker.shape() != QCPScatterStyle::ssNone) {
        sample_.marker.applyTo(painter, sample_.pen);
        sample_.marker.drawShape(painter, icon.center());
    } else {
        painter->setPen(sample_.pen);
        painter->drawLine(QLineF(icon.left(), icon.center().y(), icon.right(), icon.center().y()));
    }
    painter->translate(mRect.left() + iconSize.width() + mParentLegend->iconTextPadding(),
                       mRect.top() + (rowHeight - text.height()) / 2);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    document_->documentLayout()->draw(painter, context);
    painter->restore();
}

}  // namespace velquin
