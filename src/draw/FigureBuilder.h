// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "figure/FigureModel.h"

namespace velquin {

class FigureCanvas;

// The one drawing path: turns a checked figure model into a plot on a fresh canvas.
// The screen, Save Plot and the command-line renderer all go through it. The model's series
// move into the figure.
void buildFigure(FigureModel model, FigureCanvas& canvas);

// What every figure has: its size, the axes rectangle with its ranges, ticks and titles.
void setUpFrame(FigureCanvas& canvas, const FigureSettings& settings, AxisRange x, AxisRange y,
                const std::string& xTitle, const std::string& yTitle);

}  // namespace velquin
