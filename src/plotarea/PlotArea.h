// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "figure/FigureModel.h"
#include "figure/ShownView.h"
#include "series/SeriesFigure.h"
#include "widgets/GridPlacement.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QFrame;
class QGridLayout;

namespace velquin {

class FigureCanvas;
class NavigationToolbar;

// The plot area of the main window: the figure's canvas and the navigation toolbar in its frame
// below it, each in its cell of the window's grid. It owns both and replaces them with each new
// figure, carrying the user's navigation over when asked.
class PlotArea : public QObject {
    Q_OBJECT
public:
    PlotArea(QGridLayout* grid, const GridCell& canvasCell, const GridCell& toolbarCell, QObject* parent);

    // Puts a figure in place of the shown one. The keyboard focus, when it was in the plot area,
    // goes to the new canvas. Returns what the drawing says (buildFigure).
    std::vector<std::string> show(FigureModel model, ShownView view);
    // The same for the figure of a series.
    void show(SeriesFigureModel model, ShownView view);

    // Shows this figure and the next ones `scale` times their own pixels (FigureView.h).
    void setScale(double scale);

    // Nothing is replaced while a dialog or menu runs its own event loop: that loop may be using
    // the canvas or the toolbar.
    static bool mayReplaceNow();

    FigureCanvas* canvas() const { return canvas_; }
    NavigationToolbar* toolbar() const { return toolbar_; }
    QFrame* toolbarFrame() const { return frame_; }

signals:
    // The toolbar's save button.
    void saveRequested();

private:
    // Puts a canvas that `draw` fills in place of the shown one.
    void place(const std::function<void(FigureCanvas&)>& draw, ShownView view);

    QGridLayout* grid_;
    GridCell canvasCell_;
    GridCell toolbarCell_;
    double scale_ = 1.0;
    FigureCanvas* canvas_ = nullptr;
    QFrame* frame_ = nullptr;
    NavigationToolbar* toolbar_ = nullptr;
};

}  // namespace velquin
