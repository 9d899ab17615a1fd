// SPDX-License-Identifier: GPL-3.0-or-later

#include "draw/FigureItems.h"

#include "draw/FontResolver.h"

#include <QFontMetricsF>
#include <QRegularExpression>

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
                               std::make_unique<FigureText>(QString::fromStdString(g.name), font)});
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
        const QSizeF size = label.text->size();
        const double left = phaseNameLeft(leftmost, rightmost, size.width(), pixelBox(axes), gap_);
        const double middle = (y->coordToPixel(label.bottom) + y->coordToPixel(label.top)) / 2;
        painter->save();
        painter->setAntialiasing(true);
        label.text->draw(painter, QPointF(left, middle), Qt::AlignLeft | Qt::AlignVCenter, label.color);
        painter->restore();
    }
}

MagnificationMarker::MagnificationMarker(QCPAxisRect* axisRect, Magnification magnification, const QFont& font)
    : AxesLayer(axisRect, QCP::aeOther), magnification_(magnification),
      text_(std::make_unique<FigureText>(magnificationText(magnification), font)), gap_(labelGap(font))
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
    const QSizeF size = text_->size();
    const PixelBox label =
        magnificationLabelBox(start, rightwards, {size.width(), size.height()}, pixelBox(axes), gap_);
    text_->draw(painter, QPointF(label.left, label.top), Qt::AlignLeft | Qt::AlignTop, Qt::black);
    painter->restore();
}

namespace {

constexpr std::size_t kKeptTickTexts = 200;

// A tick label as the plotting component writes it, "1·10⁶" for "1e+06" included.
QString tickLabelText(const QString& label)
{
    static const QRegularExpression power(QStringLiteral("^(-?[0-9.]+)e([+-])0*([0-9]+)$"));
    const QRegularExpressionMatch match = power.match(label);
    if (!match.hasMatch())
        return label;
    const QString sign = match.captured(2) == QLatin1String("-") ? QStringLiteral("-") : QString();
    return QStringLiteral("$%1\\cdot10^{%2%3}$").arg(match.captured(1), sign, match.captured(3));
}

}  // namespace

TickLabels::TickLabels(QCPAxis* axis) : QCPLayerable(axis->parentPlot(), QString(), axis), axis_(axis) {}

TickLabels::~TickLabels() = default;

TickLabels* TickLabels::of(const QCPAxis* axis)
{
    for (QObject* child : axis->parentPlot()->children())
        if (auto* labels = dynamic_cast<TickLabels*>(child); labels && labels->axis_ == axis)
            return labels;
    return nullptr;
}

std::vector<TickLabels::Tick> TickLabels::ticks()
{
    // The ticks the axis draws, with the labels its ticker gives them.
    QVector<double> positions;
    QVector<QString> labels;
    axis_->ticker()->generate(axis_->range(), axis_->parentPlot()->locale(), axis_->numberFormat().at(0),
                              axis_->numberPrecision(), positions, nullptr, &labels);
    // Panning and zooming bring new labels without end; the texts of the labels shown are kept.
    if (texts_.size() > kKeptTickTexts)
        texts_.clear();
    std::vector<Tick> ticks;
    for (qsizetype i = 0; i < positions.size() && i < labels.size(); ++i) {
        if (!axis_->range().contains(positions[i]))
            continue;
        std::unique_ptr<FigureText>& text = texts_[labels[i]];
        if (!text)
            text = std::make_unique<FigureText>(tickLabelText(labels[i]), axis_->tickLabelFont());
        ticks.push_back({axis_->coordToPixel(positions[i]), text.get()});
    }
    return ticks;
}

double TickLabels::reach()
{
    double extent = 0;
    for (const Tick& tick : ticks())
        extent = std::max(extent, axis_->orientation() == Qt::Horizontal ? tick.text->size().height()
                                                                         : tick.text->size().width());
    return axis_->offset() + axis_->tickLengthOut() + axis_->tickLabelPadding() + extent;
}

void TickLabels::applyDefaultAntialiasingHint(QCPPainter* painter) const
{
    applyAntialiasingHint(painter, false, QCP::aeAxes);
}

void TickLabels::draw(QCPPainter* painter)
{
    const QRect rect = axis_->axisRect()->rect();
    const int distance = axis_->offset() + axis_->tickLengthOut() + axis_->tickLabelPadding();
    for (const Tick& tick : ticks()) {
        switch (axis_->axisType()) {
        case QCPAxis::atBottom:
            tick.text->draw(painter, QPointF(tick.position, rect.bottom() + distance), Qt::AlignHCenter | Qt::AlignTop,
                            axis_->tickLabelColor());
            break;
        case QCPAxis::atTop:
            tick.text->draw(painter, QPointF(tick.position, rect.top() - distance), Qt::AlignHCenter | Qt::AlignBottom,
                            axis_->tickLabelColor());
            break;
        case QCPAxis::atLeft:
            tick.text->draw(painter, QPointF(rect.left() - distance, tick.position), Qt::AlignRight | Qt::AlignVCenter,
                            axis_->tickLabelColor());
            break;
        case QCPAxis::atRight:
            tick.text->draw(painter, QPointF(rect.right() + distance, tick.position), Qt::AlignLeft | Qt::AlignVCenter,
                            axis_->tickLabelColor());
            break;
        }
    }
}

RichAxisTitle::RichAxisTitle(QCPAxis* axis, const QString& text, const QFont& font)
    : QCPLayerable(axis->parentPlot(), QString(), axis), axis_(axis), text_(std::make_unique<FigureText>(text, font))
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
    const QSizeF size = text_->size();
    // Distance from the axis line to the title: ticks, their labels and the usual paddings.
    TickLabels* labels = TickLabels::of(axis_);
    const double reach = (labels ? labels->reach() : axis_->offset() + axis_->tickLengthOut()) + axis_->labelPadding();

    painter->save();
    if (axis_->orientation() == Qt::Horizontal) {
        text_->draw(painter, QPointF(rect.center().x() + 0.5, rect.bottom() + 1 + reach),
                    Qt::AlignHCenter | Qt::AlignTop, Qt::black);
    } else {
        painter->translate(rect.left() - reach - size.height(), rect.center().y() + 0.5);
        painter->rotate(-90);
        text_->draw(painter, QPointF(0, 0), Qt::AlignHCenter | Qt::AlignTop, Qt::black);
    }
    painter->restore();
}

RichLegendItem::RichLegendItem(QCPLegend* legend, const QString& text, const QFont& font, Sample sample)
    : QCPAbstractLegendItem(legend), text_(std::make_unique<FigureText>(text, font)), sample_(std::move(sample))
{
    setFont(font);
}

RichLegendItem::~RichLegendItem() = default;

QSize RichLegendItem::minimumOuterSizeHint() const
{
    const QSize icon = mParentLegend->iconSize();
    const QSizeF text = text_->size();
    QSize result(icon.width() + mParentLegend->iconTextPadding() + qCeil(text_->widestWidth()),
                 std::max(icon.height(), qCeil(text.height())));
    result.rwidth() += mMargins.left() + mMargins.right();
    result.rheight() += mMargins.top() + mMargins.bottom();
    return result;
}

void RichLegendItem::draw(QCPPainter* painter)
{
    const QSize iconSize = mParentLegend->iconSize();
    // In whole pixels, as the legend's layout is: the sample line stays on a row of pixels.
    const double rowHeight = std::max<double>(iconSize.height(), qCeil(text_->size().height()));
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
    text_->draw(painter,
                QPointF(mRect.left() + iconSize.width() + mParentLegend->iconTextPadding(),
                        mRect.top() + rowHeight / 2),
                Qt::AlignLeft | Qt::AlignVCenter, Qt::black);
    painter->restore();
}

}  // namespace velquin
