// SPDX-License-Identifier: GPL-3.0-or-later

#include "draw/FigureCanvas.h"

#include "draw/FigureLegend.h"

#include <QPaintEngine>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace velquin {

FigureCanvas::FigureCanvas(QWidget* parent) : QCustomPlot(parent)
{
    axisRect()->setAutoMargins(QCP::msNone);
    plotLayout()->setMargins(QMargins());
    setBackground(Qt::white);
    // In place of the plot's own legend, one that stays inside the axes.
    QCPLayoutInset* inset = axisRect()->insetLayout();
    // Its margins are the legend's own (negative above the axes), not ones a layout pass computes.
    inset->setAutoMargins(QCP::msNone);
    inset->remove(legend);
    legend_ = new FigureLegend;
    legend_->setVisible(false);
    inset->addElement(legend_, Qt::AlignRight | Qt::AlignTop);
    legend_->setLayer(QStringLiteral("legend"));
    legend = legend_;
    // The top and right axes only close the frame; they follow the data axes through pan and zoom.
    connect(xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), xAxis2,
            qOverload<const QCPRange&>(&QCPAxis::setRange));
    connect(yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), yAxis2,
            qOverload<const QCPRange&>(&QCPAxis::setRange));
}

void FigureCanvas::setFigureSize(int widthPx, int heightPx, QSizeF printedInches)
{
    figureSize_ = QSize(widthPx, heightPx);
    printedInches_ = printedInches.isEmpty() ? QSizeF(widthPx / kFigureDpi, heightPx / kFigureDpi) : printedInches;
    fitWidget();
    setViewport(QRect(QPoint(0, 0), figureSize_));
    setAxesFraction(fraction_);
}

void FigureCanvas::setDisplayScale(double scale)
{
    if (!(scale > 0) || scale == displayScale_)
        return;
    displayScale_ = scale;
    fitWidget();
    replot(rpQueuedReplot);
}

void FigureCanvas::fitWidget()
{
    // Whole pixels that hold the scaled figure, a rounding error aside.
    const auto cover = [this](int pixels) { return int(std::ceil(pixels * displayScale_ - 1e-6)); };
    setFixedSize(cover(figureSize_.width()), cover(figureSize_.height()));
    // The figure is laid out in its own pixels and drawn into buffers of as many device pixels as
    // the screen shows of it, so that it stays sharp.
    setBufferDevicePixelRatio(devicePixelRatioF() * displayScale_);
}

void FigureCanvas::paintEvent(QPaintEvent* event)
{
    if (displayScale_ == 1.0) {
        QCustomPlot::paintEvent(event);
        return;
    }
    // The buffers hold the figure's pixels at the display scale's resolution; drawn scaled,
    // each of their pixels falls on one of the screen's.
    QCPPainter painter(this);
    if (!painter.isActive())
        return;
    painter.scale(displayScale_, displayScale_);
    painter.fillRect(viewport(), Qt::white);
    drawBackground(&painter);
    for (const QSharedPointer<QCPAbstractPaintBuffer>& buffer : mPaintBuffers)
        buffer->draw(&painter);
}

void FigureCanvas::resizeEvent(QResizeEvent* /*event*/)
{
    // The layout stays in the figure's pixels whatever size the widget is shown at.
    setViewport(QRect(QPoint(0, 0), figureSize_));
    replot(rpQueuedRefresh);
}

QMouseEvent FigureCanvas::inFigurePixels(const QMouseEvent& event) const
{
    return QMouseEvent(event.type(), event.position() / displayScale_, event.scenePosition(), event.globalPosition(),
                       event.button(), event.buttons(), event.modifiers(), event.pointingDevice());
}

void FigureCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    QMouseEvent mapped = inFigurePixels(*event);
    QCustomPlot::mouseDoubleClickEvent(&mapped);
}

void FigureCanvas::mousePressEvent(QMouseEvent* event)
{
    QMouseEvent mapped = inFigurePixels(*event);
    QCustomPlot::mousePressEvent(&mapped);
}

void FigureCanvas::mouseMoveEvent(QMouseEvent* event)
{
    QMouseEvent mapped = inFigurePixels(*event);
    QCustomPlot::mouseMoveEvent(&mapped);
}

void FigureCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    QMouseEvent mapped = inFigurePixels(*event);
    QCustomPlot::mouseReleaseEvent(&mapped);
}

void FigureCanvas::wheelEvent(QWheelEvent* event)
{
    QWheelEvent mapped(event->position() / displayScale_, event->globalPosition(), event->pixelDelta(),
                       event->angleDelta(), event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                       event->source(), event->pointingDevice());
    QCustomPlot::wheelEvent(&mapped);
}

double FigureCanvas::imageScale(const QCPPainter& painter) const
{
    const QPaintEngine* engine = painter.paintEngine();
    if (engine && (engine->type() == QPaintEngine::Pdf || engine->type() == QPaintEngine::SVG))
        return vectorImageDpi_ / kFigureDpi;
    return std::max(1.0, painter.transform().m11());
}

QRect FigureCanvas::axesPixels() const
{
    const int w = figureSize_.width(), h = figureSize_.height();
    // Rounded, not truncated, so that 0.12 of 600 px is 72 px.
    const int left = qRound(fraction_.left * w);
    const int right = qRound((fraction_.left + fraction_.width) * w);
    const int bottomUp = qRound(fraction_.bottom * h);
    const int topUp = qRound((fraction_.bottom + fraction_.height) * h);
    return QRect(QPoint(left, h - topUp), QPoint(right - 1, h - bottomUp - 1));
}

void FigureCanvas::setAxesFraction(const Fraction& fraction)
{
    fraction_ = fraction;
    const QRect r = axesPixels();
    const int w = figureSize_.width(), h = figureSize_.height();
    axisRect()->setMargins(QMargins(r.left(), r.top(), w - r.right() - 1, h - r.bottom() - 1));
    // Laid out at once, so that the axes map plot units to these pixels before the first drawing:
    // the names and the legend are placed by them.
    updateLayout();
}

void FigureCanvas::setOrientedRange(QCPAxis* axis, double from, double to)
{
    axis->setRangeReversed(from > to);
    axis->setRange(QCPRange(std::min(from, to), std::max(from, to)));
    const auto twin = axis == axis->axisRect()->axis(QCPAxis::atBottom) ? QCPAxis::atTop
                      : axis == axis->axisRect()->axis(QCPAxis::atLeft) ? QCPAxis::atRight
                                                                        : axis->axisType();
    if (QCPAxis* other = axis->axisRect()->axis(twin); other != axis)
        other->setRangeReversed(from > to);
}

std::pair<double, double> FigureCanvas::orientedRange(const QCPAxis* axis)
{
    const QCPRange r = axis->range();
    return axis->rangeReversed() ? std::pair{r.upper, r.lower} : std::pair{r.lower, r.upper};
}

}  // namespace velquin
