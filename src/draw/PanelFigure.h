// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "draw/FigureExport.h"
#include "figure/FigureModel.h"
#include "figure/GraphSettings.h"
#include "figure/PanelGrid.h"

#include <memory>
#include <string>
#include <vector>

namespace velquin {

class FigureCanvas;

// A figure of several panels. Each panel is drawn by the one drawing path on a canvas of its own,
// the size of its cell, as a figure of that size drawn alone; the file shows each canvas at its
// cell. The panels of a column share the cell's width and the axes' fractions of it, so the left
// edges of their axes are one; those of a row share its height, so their bottoms are one. A
// cell whose panel is not drawn stays white.
class PanelFigure {
public:
    // `figure` is the figure's own settings, checked: its size, fonts and axes rectangle.
    PanelFigure(const PanelGrid& grid, const FigureSettings& figure);
    ~PanelFigure();
    PanelFigure(const PanelFigure&) = delete;
    PanelFigure& operator=(const PanelFigure&) = delete;

    const PanelGrid& grid() const { return grid_; }
    const CellBox& cell(int index) const { return cells_[std::size_t(index)]; }

    // Makes room in the column of panel `index` for what the figure of `model` writes left of its
    // axes (its tick labels and y title, which must stay inside the cell) and for the panel's
    // label in `style` above them: the axes of the whole column then start further in. Called
    // for each panel of a pattern before any panel is drawn.
    void makeRoom(int index, const FigureModel& model, PanelLabelStyle style);

    // The settings panel `index` is drawn with: its own (`panel`, checked) at its cell's size,
    // with the figure's margins around the axes in pixels, the left one as its column needs it,
    // so that the axes of a column start at one edge and those of a row end at one line.
    FigureSettings settingsOf(int index, const FigureSettings& panel) const;

    // The canvas of panel `index`, for the drawing path; the panel counts as drawn from then on.
    FigureCanvas& canvas(int index);

    // Writes each drawn panel's label (a), (b), … in its upper left corner, at the axis titles'
    // size. A figure of one panel has none.
    void labelPanels(PanelLabelStyle style);

    // What a file of the figure shows.
    FigureSheet sheet() const;

private:
    PanelGrid grid_;
    FigureSettings figure_;
    std::vector<CellBox> cells_;
    // The figure's margins around the axes, in pixels of a cell as wide as the figure.
    int leftMargin_ = 0, rightMargin_ = 0;
    std::vector<int> extraLeft_;  // by column: what its panels need beyond the figure's left margin
    std::vector<std::unique_ptr<FigureCanvas>> canvases_;  // none for a panel not drawn
};

}  // namespace velquin
