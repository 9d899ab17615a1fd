// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "draw/AxesLayer.h"
#include "draw/FigureText.h"
#include "series/SeriesFigure.h"

#include <qcustomplot.h>

#include <map>
#include <memory>

namespace velquin {

// The map of a series: each pattern a band of rows at its label, each pixel column the colour of
// the pattern's highest value under it (its value between points where the points are sparser
// than the pixels), computed afresh whenever the ranges or the size change, so zoom and pan show
// the data as read. The image of the last drawing is kept for the replots that change neither
// (the window lays out and paints a new figure more than once).
class SeriesMapLayer : public AxesLayer {
public:
    SeriesMapLayer(QCPAxisRect* axisRect, std::shared_ptr<const SeriesFigureModel> model);

protected:
    void draw(QCPPainter* painter) override;

private:
    // Everything the image depends on besides the model.
    struct ImageKey {
        QRectF area;
        double scale = 0;
        QCPRange x, y;
        bool xReversed = false, yReversed = false;
        bool operator==(const ImageKey& other) const
        {
            return area == other.area && scale == other.scale && x.lower == other.x.lower && x.upper == other.x.upper &&
                   y.lower == other.y.lower && y.upper == other.y.upper && xReversed == other.xReversed &&
                   yReversed == other.yReversed;
        }
    };
    QImage image(const ImageKey& key) const;

    std::shared_ptr<const SeriesFigureModel> model_;
    ImageKey keptKey_;
    QImage kept_;
};

// What a series figure draws beside its axes, outside them: text at its exact size in points
// (FigureText.h) and a frame, antialiased.
class BesideAxes : public QCPLayerable {
public:
    BesideAxes(QCPAxisRect* axisRect, std::shared_ptr<const SeriesFigureModel> model, const QFont& font,
               const QString& title, const QFont& titleFont);
    ~BesideAxes() override;

    // How far it reaches right of axes drawn at `axes` and above them, in figure pixels: the
    // axes leave that much room inside the figure.
    virtual double reachRight(const QRect& axes) const = 0;
    virtual double reachAbove() const { return 0; }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    // A short text in `font_` as written, '$' and all; set once.
    const FigureText& plainText(const QString& text) const;

    QCPAxisRect* axisRect_;
    std::shared_ptr<const SeriesFigureModel> model_;
    QFont font_;
    std::unique_ptr<FigureText> title_;

private:
    mutable std::map<QString, std::unique_ptr<FigureText>> texts_;
};

// The colour bar beside a map's axes: the colour map from the low end of the levels to the high
// one, its ticks in percent (in the tick font), and its title (in the axis titles' font).
class ColorBar : public BesideAxes {
public:
    ColorBar(QCPAxisRect* axisRect, const std::shared_ptr<const SeriesFigureModel>& model, const QFont& tickFont,
             const QFont& titleFont);
    double reachRight(const QRect& axes) const override;

protected:
    void draw(QCPPainter* painter) override;

private:
    // The bar's rectangle beside axes whose right edge is `axesRight`.
    QRectF barBeside(double axesRight, double top, double height) const;
    // The ticks' percents and their labels.
    std::vector<std::pair<double, QString>> ticks() const;
    double widestTickLabel() const;
};

// The labels of a waterfall's curves as written, right of the axes at the height where each
// curve ends, under the series' title, in the curve's colour (darkened where it would be too light
// to read, as the curve is); where they would overlap, every n-th of them, and always the first
// and the last pattern's.
class WaterfallLabels : public BesideAxes {
public:
    WaterfallLabels(QCPAxisRect* axisRect, const std::shared_ptr<const SeriesFigureModel>& model, const QFont& font);
    double reachRight(const QRect& axes) const override;
    double reachAbove() const override;

protected:
    void draw(QCPPainter* painter) override;

private:
    struct Written {
        const SeriesEntry* entry;
        double height;  // of the curve's right end, in pixels
    };
    // The labels written beside `axes`, from the top curve down.
    std::vector<Written> written(const QRect& axes) const;
    double labelGap() const;
};

// Draws a checked series figure on a fresh canvas: the one drawing path of series, for the
// screen and every export.
class FigureCanvas;
void drawSeriesFigure(SeriesFigureModel model, FigureCanvas& canvas);

}  // namespace velquin
