// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSizeF>

namespace velquin {

// How the window shows a figure: as large as the plot area allows, with its text, lines and
// markers in their proportions to it, or at the screen's physical size. Save Plot and the
// exports draw the figure as it is, whichever is shown.
enum class FigureView { FitToWindow, ActualSize };

// The factor from the figure's own pixels (100 per inch) to the screen's: the plot area over the
// figure in its tighter direction, or the screen's pixels per inch over the figure's.
// `plotArea` is in the screen's pixels, as is `screenPixelsPerInch`.
double figureScale(FigureView view, QSizeF figure, QSizeF plotArea, double screenPixelsPerInch);

}  // namespace velquin
