// SPDX-License-Identifier: GPL-3.0-or-later

#include "draw/PanelFigure.h"

#include "draw/FigureBuilder.h"
#include "draw/FigureCanvas.h"
#include "draw/FigureItems.h"
#include "draw/FigureText.h"
#include "draw/FontResolver.h"
#include "figure/SettingTable.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace velquin {

namespace {

// The label stands this far in from its cell's top and left edges, in points.
constexpr double kPanelLabelInsetPt = 2.0;

// A panel's label, as text in every format, with its top left corner at a point of the figure.
class PanelLabel : public QCPLayerable {
public:
    PanelLabel(QCustomPlot* plot, const QString& text, const QFont& font, QPointF corner)
        : QCPLayerable(plot), text_(text, font, true), corner_(corner)
    {
    }

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override
    {
        applyAntialiasingHint(painter, true, QCP::aeOther);
    }
    void draw(QCPPainter* painter) override { text_.draw(painter, corner_, Qt::AlignLeft | Qt::AlignTop, Qt::black); }

private:
    FigureText text_;
    QPointF corner_;
};

}  // namespace

PanelFigure::PanelFigure(const PanelGrid& grid, const FigureSettings& figure)
    : grid_(grid), figure_(figure), cells_(layOutCells(grid, figure)), extraLeft_(std::size_t(grid.columns)),
      canvases_(std::size_t(grid.cells()))
{
    // Rounded as the canvas rounds the axes rectangle, so that a cell as wide as the figure has
    // the figure's axes to the pixel.
    const int w = figure.width_px;
    leftMargin_ = qRound(figure.axes.left * w);
    rightMargin_ = w - qRound((figure.axes.left + figure.axes.width) * w);
}

PanelFigure::~PanelFigure() = default;

FigureSettings PanelFigure::settingsOf(int index, const FigureSettings& panel) const
{
    FigureSettings settings = cellSettings(panel, cell(index));
    const int w = settings.width_px;
    const int left = leftMargin_ + extraLeft_[std::size_t(cellOf(grid_, index).column)];
    settings.axes = figure_.axes;
    settings.axes.left = double(left) / w;
    // Never narrower than the narrowest axes a figure may have.
    settings.axes.width = std::max(kMinAxesShare, double(w - left - rightMargin_) / w);
    return settings;
}

void PanelFigure::makeRoom(int index, const FigureModel& model, PanelLabelStyle style)
{
    // A figure of one panel is the figure drawn alone, as its settings lay it out.
    if (grid_.cells() == 1)
        return;
    FigureCanvas scratch;
    const FigureSettings settings = settingsOf(index, model.settings);
    setUpFrame(scratch, settings, model.x_range, model.y_range, model.x_title, model.y_title);
    std::vector<PixelBox> written;
    if (TickLabels* labels = TickLabels::of(scratch.yAxis))
        written = labels->boxes();
    for (const RichAxisTitle* title : RichAxisTitle::of(scratch.yAxis))
        written.push_back(title->box());
    const double inset = pointsToFigurePixels(kPanelLabelInsetPt);
    double shift = 0;
    for (const PixelBox& box : written)
        shift = std::max(shift, inset - box.left);
    // The label keeps a gap of its own height's fifth from what the axis writes beside it.
    const std::string label = panelLabel(index, style);
    if (!label.empty()) {
        const QSizeF size =
            FigureText(QString::fromStdString(label), figureFont(settings.font_family, settings.font_size_axes), true)
                .extent();
        const PixelBox labelBox{inset, inset, size.width(), size.height()};
        const double gap = size.height() / 5;
        for (const PixelBox& box : written)
            if (box.top < labelBox.bottom() + gap && labelBox.top < box.bottom() + gap)
                shift = std::max(shift, labelBox.right() + gap - box.left);
    }
    int& extra = extraLeft_[std::size_t(cellOf(grid_, index).column)];
    extra = std::max(extra, int(std::ceil(shift)));
}

FigureCanvas& PanelFigure::canvas(int index)
{
    auto& canvas = canvases_[std::size_t(index)];
    if (!canvas)
        canvas = std::make_unique<FigureCanvas>();
    return *canvas;
}

void PanelFigure::labelPanels(PanelLabelStyle style)
{
    if (grid_.cells() == 1 || style == PanelLabelStyle::None)
        return;
    const QFont font = figureFont(figure_.font_family, figure_.font_size_axes);
    const double inset = pointsToFigurePixels(kPanelLabelInsetPt);
    for (std::size_t i = 0; i < canvases_.size(); ++i)
        if (canvases_[i]) {
            auto* label = new PanelLabel(canvases_[i].get(), QString::fromStdString(panelLabel(int(i), style)), font,
                                         QPointF(inset, inset));
            // Above whatever the panel draws.
            label->setLayer(canvases_[i]->layer(canvases_[i]->layerCount() - 1));
        }
}

FigureSheet PanelFigure::sheet() const
{
    const SheetSize size = sheetSize(grid_, figure_);
    FigureSheet sheet{{}, QSize(size.width, size.height), QSizeF(size.widthInches, size.heightInches)};
    for (std::size_t i = 0; i < canvases_.size(); ++i)
        if (canvases_[i])
            sheet.canvases.push_back({canvases_[i].get(), QPoint(cells_[i].left, cells_[i].top)});
    return sheet;
}

}  // namespace velquin
