// SPDX-License-Identifier: GPL-3.0-or-later

#include "presenter/FigureView.h"

#include "figure/GraphSettings.h"

#include <algorithm>

namespace velquin {

// Turns sizes or screen density into one zoom factor, falling back to 1.0 when an input the view
// uses is not positive.
double figureScale(FigureView view, QSizeF figure, QSizeF plotArea, double screenPixelsPerInch)
{
    if (view == FigureView::ActualSize)
        return screenPixelsPerInch > 0 ? screenPixelsPerInch / kFigureDpi : 1.0;
    if (figure.isEmpty() || plotArea.isEmpty())
        return 1.0;
    // An 800x600 figure in a 400x450 area gives min(0.5, 0.75) = 0.5, so neither side overflows.
    return std::min(plotArea.width() / figure.width(), plotArea.height() / figure.height());
}

}  // namespace velquin
