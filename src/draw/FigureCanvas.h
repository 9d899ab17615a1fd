// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "figure/GraphSettings.h"

#include <qcustomplot.h>

namespace velquin {

class FigureLegend;

// The widget a figure is drawn on: a plot of a fixed pixel size whose axes sit at a fractional
// rectangle of the figure (no automatic layout), as on paper.
class FigureCanvas : public QCustomPlot {
    Q_OBJECT
public:
    explicit FigureCanvas(QWidget* parent = nullptr);

    using Fraction = AxesFraction;
    void setFigureSize(int widthPx, int heightPx);
    QSize figureSize() const { return figureSize_; }
    void setAxesFraction(const Fraction& fraction);
    Fraction axesFraction() const { return fraction_; }
    // The axes rectangle in pixels for the current figure size.
    QRect axesPixels() const;

    // The legend, which keeps its spot inside the axes (also reachable as `legend`).
    FigureLegend* figureLegend() const { return legend_; }

    // Sets an axis range as the user gave it; a lower end above the upper end reverses the axis.
    static void setOrientedRange(QCPAxis* axis, double from, double to);
    static std::pair<double, double> orientedRange(const QCPAxis* axis);

private:
    FigureLegend* legend_;
    QSize figureSize_;
    Fraction fraction_ = kDefaultAxes;
};

}  // namespace velquin
