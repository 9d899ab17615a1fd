#pragma once

#include "draw/AxesLayer.h"
#include "series/SeriesFigure.h"

#include <qcustomplot.h>

#include <memory>

class QTextDocument;

namespace velquin {

// The map of a series: each pattern a band of rows at its label, each pixel column the colour of
// the pattern's highest value under it (its value between points where the points are sparser
// than the pixels), computed afresh at every drawing, so zoom and pan show the data as read.
class SeriesMapLayer : public AxesLayer {
public:
    SeriesMapLayer(QCPAxisRect* axisRect, std::shared_ptr<const SeriesFigureModel> model);

protected:
    void draw(QCPPainter* painter) override;

private:
    std::shared_ptr<const SeriesFigureModel> model_;
};

// What a series figure draws beside its axes, outside them: text and a frame, antialiased.
class BesideAxes : public QCPLayerable {
public:
    BesideAxes(QCPAxisRect* axisRect, std::shared_ptr<const SeriesFigureModel> model, const QFont& font,
               std::unique_ptr<QTextDocument> title);
    ~BesideAxes() override;

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;

    QCPAxisRect* axisRect_;
    std::shared_ptr<const SeriesFigureModel> model_;
    QFont font_;
    std::unique_ptr<QTextDocument> title_;
};

// The colour bar beside a map's axes: the colour map from the low end of the levels to the high
// one, its ticks in percent (in the tick font), and its title (in the axis titles' font).
class ColorBar : public BesideAxes {
public:
    ColorBar(QCPAxisRect* axisRect, const std::shared_ptr<const SeriesFigureModel>& model, const QFont& tickFont,
             const QFont& titleFont);

protected:
    void draw(QCPPainter* painter) override;
};

// The labels of a waterfall's curves, right of the axes at the height where each curve ends,
// under the series' title; a label that would overlap the one above is left out.
class WaterfallLabels : public BesideAxes {
public:
    WaterfallLabels(QCPAxisRect* axisRect, const std::shared_ptr<const SeriesFigureModel>& model, const QFont& font);

protected:
    void draw(QCPPainter* painter) override;
};

// Draws a checked series figure on a fresh canvas: the one drawing path of series, for the
// screen and every export.
class FigureCanvas;
void drawSeriesFigure(SeriesFigureModel model, FigureCanvas& canvas);

}  // namespace velquin
