// SPDX-License-Identifier: GPL-3.0-or-later

#include "draw/FigureCanvas.h"

#include "draw/FigureLegend.h"

#include <QtMath>

namespace velquin {

FigureCanvas::FigureCanvas(QWidget* parent) : QCustomPlot(parent)
{
    axisRect()->setAutoMargins(QCP::msNone);
    plotLayout()->setMargins(QMargins());
    setBackground(Qt::white);
    // In place of the plot's own legend, one that stays inside the axes.
    QCPLayoutInset* inset = axisRect()->insetLayout();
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

void FigureCanvas::setFigureSize(int widthPx, int heightPx)
{
    figureSize_ = QSize(widthPx, heightPx);
    setFixedSize(figureSize_);
    setViewport(QRect(QPoint(0, 0), figureSize_));
    setAxesFraction(fraction_);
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
