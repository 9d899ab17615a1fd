// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "draw/AxesLayer.h"
#include "draw/FigureText.h"
#include "series/SeriesFigure.h"

#include <qcustomplot.h>

#include <map>
#include <memory>
#include <vector>

namespace velquin {

// The map of a series: each pattern a band of rows at its label, each pixel column the colour of
// the pattern's highest value under it (its value between points where the points are sparser
// than the pixels), computed afresh whenever the ranges or the size change, so zoom and pan show
// the data as read. The image of the last drawing is kept for the replots that change neither
// (the window lays out and paints a new figure more than once). Given the map drawn before in
// the same place (the figure of a followed series drawn again after one of its files changed),
// it copies the rows of the patterns whose curves and colouring are the same, and computes only
// the others: the pixels are those of a map computed whole.
class SeriesMapLayer : public AxesLayer {
public:
    SeriesMapLayer(QCPAxisRect* axisRect, std::shared_ptr<const SeriesFigureModel> model,
                   const SeriesMapLayer* earlier = nullptr);

protected:
    void draw(QCPPainter* painter) override;

private:
    // Everything the image depends on besides the model.
    struct ImageKey {
        QRectF area;
        double scale = 0;
        QCPRange x, y;
        bool xReversed = false, yReversed = false;
        // Exact: QRectF's own comparison forgives small differences, which move the columns.
        bool operator==(const ImageKey& other) const
        {
            return area.x() == other.area.x() && area.y() == other.area.y() && area.width() == other.area.width() &&
                   area.height() == other.area.height() && scale == other.scale && x.lower == other.x.lower &&
                   x.upper == other.x.upper && y.lower == other.y.lower && y.upper == other.y.upper &&
                   xReversed == other.xReversed && yReversed == other.yReversed;
        }
    };
    // An image and what it shows: the model, and for each row the entry whose colours it holds.
    struct MapImage {
        ImageKey key;
        QImage image;
        std::shared_ptr<const SeriesFigureModel> model;
        std::vector<int> rowEntry;  // -1 where no pattern shows
    };
    std::shared_ptr<const MapImage> image(const ImageKey& key) const;

    std::shared_ptr<const SeriesFigureModel> model_;
    std::shared_ptr<const MapImage> kept_;
    std::shared_ptr<const MapImage> earlier_;  // the map drawn before in its place; let go once used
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
// screen and every export. `earlier`, the canvas whose place it takes on the screen, lends its
// map's rows where they are the same.
class FigureCanvas;
void drawSeriesFigure(SeriesFigureModel model, FigureCanvas& canvas, const FigureCanvas* earlier = nullptr);

}  // namespace velquin
