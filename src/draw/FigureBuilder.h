// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "figure/FigureModel.h"
#include "figure/LegendPlacement.h"

#include <string>
#include <vector>

namespace velquin {

class FigureCanvas;
class PhaseLabels;

// The one drawing path: turns a checked figure model into a plot on a fresh canvas.
// The screen, Save Plot and the command-line renderer all go through it. The model's series
// move into the figure. What the drawing had to decide that the user should know (a phase's name
// moved into the margin or the legend, rows closer than their names) is returned, said as the
// model's notes are.
std::vector<std::string> buildFigure(FigureModel model, FigureCanvas& canvas);

// buildFigure in its two steps, for what writes the figure's data as drawn: first what is decided
// before the layers (the names' places, the legend, the range and the rows it rises to), which
// the model takes; then the layers.
struct FigureLayout {
    std::vector<std::string> notes;  // what buildFigure returns
    PhaseLabels* names = nullptr;    // on the canvas; none for the empty plot
    LegendLayout legend;
    LegendRequest request;
};
FigureLayout layOutFigure(FigureModel& model, FigureCanvas& canvas);
void drawLaidOutFigure(FigureModel model, const FigureLayout& layout, FigureCanvas& canvas);

// The model as a drawing of it lays it out (layOutFigure), drawn on a canvas of its own: the
// data it shows, as the figure draws it.
FigureModel laidOutFigure(FigureModel model);

// What every figure has: its size, the axes rectangle with its ranges, ticks and titles.
void setUpFrame(FigureCanvas& canvas, const FigureSettings& settings, AxisRange x, AxisRange y,
                const std::string& xTitle, const std::string& yTitle);

}  // namespace velquin
