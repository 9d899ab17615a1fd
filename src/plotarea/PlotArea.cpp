// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotarea/PlotArea.h"

#include "draw/FigureBuilder.h"
#include "draw/FigureCanvas.h"
#include "draw/SeriesItems.h"
#include "plotarea/NavigationToolbar.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>

#include <utility>

namespace velquin {

PlotArea::PlotArea(QGridLayout* grid, const GridCell& canvasCell, const GridCell& toolbarCell, QObject* parent)
    : QObject(parent), grid_(grid), canvasCell_(canvasCell), toolbarCell_(toolbarCell)
{
}

bool PlotArea::mayReplaceNow()
{
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

void PlotArea::setScale(double scale)
{
    scale_ = scale;
    if (canvas_)
        canvas_->setDisplayScale(scale);
}

std::vector<std::string> PlotArea::show(FigureModel model, ShownView view)
{
    std::vector<std::string> notes;
    place([&](FigureCanvas& canvas) { notes = buildFigure(std::move(model), canvas); }, view);
    return notes;
}

void PlotArea::show(SeriesFigureModel model, ShownView view)
{
    // The canvas shown lends its map's rows to the new one where they are the same.
    place([&model, this](FigureCanvas& canvas) { drawSeriesFigure(std::move(model), canvas, canvas_); }, view);
}

void PlotArea::place(const std::function<void(FigureCanvas&)>& draw, ShownView view)
{
    QWidget* host = grid_->parentWidget();
    auto* canvas = new FigureCanvas(host);
    draw(*canvas);
    canvas->setDisplayScale(scale_);
    canvas->replot();

    auto* frame = new QFrame(host);
    frame->setAutoFillBackground(true);
    frame->setPalette(QApplication::palette());
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new NavigationToolbar(canvas, frame);
    frameLayout->addWidget(toolbar);
    connect(toolbar, &NavigationToolbar::saveRequested, this, &PlotArea::saveRequested);
    if (view == ShownView::Kept && toolbar_)
        toolbar->continueNavigation(toolbar_->navigation());
    else if (view == ShownView::KeptMargins && toolbar_)
        toolbar->keepMovedAxes(toolbar_->navigation());

    QWidget* focused = QApplication::focusWidget();
    const auto inside = [focused](QWidget* area) {
        return area && focused && (area == focused || area->isAncestorOf(focused));
    };
    const bool focusInPlotArea = inside(canvas_) || inside(frame_);

    // The new canvas and toolbar take the place of the old ones, which go once the new ones are in.
    QWidget* oldCanvas = std::exchange(canvas_, canvas);
    QWidget* oldFrame = std::exchange(frame_, frame);
    toolbar_ = toolbar;
    for (QWidget* old : {oldCanvas, oldFrame})
        if (old)
            removeFromGrid(grid_, old);
    placeOnGrid(grid_, canvas_, canvasCell_);
    placeOnGrid(grid_, frame_, toolbarCell_);
    // Focus in the plot area moves to the new canvas, shown by now, before the old one goes:
    // otherwise it would pass on to the next field in the tab order and select its text, and
    // the next key typed would replace it.
    if (focusInPlotArea)
        canvas_->setFocus(Qt::OtherFocusReason);
    for (QWidget* old : {oldCanvas, oldFrame})
        if (old)
            destroyPlaced(old);
}

}  // namespace velquin
