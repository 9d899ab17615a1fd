// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "figure/GraphSettings.h"

#include <qcustomplot.h>

#include <functional>

namespace velquin {

class FigureLegend;

// Pictures inside a vector drawing have at least this many pixels per inch: what submission
// systems ask of images.
inline constexpr int kLeastVectorImageDpi = 300;

// The widget a figure is drawn on: a plot of a fixed pixel size whose axes sit at a fractional
// rectangle of the figure (no automatic layout), as on paper.
class FigureCanvas : public QCustomPlot {
    Q_OBJECT
public:
    explicit FigureCanvas(QWidget* parent = nullptr);

    using Fraction = AxesFraction;
    // The figure is laid out in whole pixels; `printedInches` is the size asked for, which a
    // vector page takes exactly (the pixels' own size when none is given).
    void setFigureSize(int widthPx, int heightPx, QSizeF printedInches = {});
    QSize figureSize() const { return figureSize_; }
    QSizeF printedInches() const { return printedInches_; }
    // Shows the figure `scale` times its own pixels on the screen, text, lines and markers in
    // their proportions to it (the figure drawn at that many pixels per figure pixel); mouse
    // positions are taken back to the figure's pixels. What is written of it stays as it is.
    void setDisplayScale(double scale);
    double displayScale() const { return displayScale_; }
    void setAxesFraction(const Fraction& fraction);
    Fraction axesFraction() const { return fraction_; }
    // The axes rectangle in pixels for the current figure size.
    QRect axesPixels() const;

    // The legend, which keeps its spot inside the axes (also reachable as `legend`).
    FigureLegend* figureLegend() const { return legend_; }

    // Places the legend for the view shown now, as the figure's drawing set it to (none for a
    // figure without a legend to place): after the user zoomed or panned, the legend moves off
    // what the new view shows.
    void setLegendPlacement(std::function<void()> place) { placeLegend_ = std::move(place); }
    void placeLegendForView()
    {
        if (placeLegend_)
            placeLegend_();
    }

    // The resolution of pictures inside a vector drawing (a map's image in PDF and SVG), in
    // pixels per inch of the printed figure; a raster drawing's pictures have its own.
    void setVectorImageDpi(int dpi) { vectorImageDpi_ = dpi; }
    // Image pixels per figure pixel where `painter` draws now.
    double imageScale(const QCPPainter& painter) const;

    // Sets an axis range as the user gave it; a lower end above the upper end reverses the axis.
    static void setOrientedRange(QCPAxis* axis, double from, double to);
    static std::pair<double, double> orientedRange(const QCPAxis* axis);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The widget's size on the screen for the figure's size and the display scale.
    void fitWidget();
    // A mouse event at the figure's pixels.
    QMouseEvent inFigurePixels(const QMouseEvent& event) const;

    double displayScale_ = 1.0;
    FigureLegend* legend_;
    QSize figureSize_;
    QSizeF printedInches_;
    int vectorImageDpi_ = kLeastVectorImageDpi;
    std::function<void()> placeLegend_;
    Fraction fraction_ = kDefaultAxes;
};

}  // namespace velquin
