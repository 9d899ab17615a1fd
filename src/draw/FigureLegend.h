// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "figure/LegendPlacement.h"

#include <qcustomplot.h>

namespace velquin {

// The figure's legend. It sits at a spot of the axes (a corner, a side's middle or the centre),
// aligned anew by every layout, so that it keeps its spot inside the axes frame when the axes
// rectangle moves or the figure is drawn at another size. Its text is never cut: a legend larger
// than the axes keeps its alignment and reaches beyond them.
class FigureLegend : public QCPLegend {
public:
    FigureLegend() = default;

    // Puts the legend at `spot`, `pad` pixels inside the axes frame.
    void placeAt(LegendSpot spot, int pad);
    // Puts the legend above the axes frame, its entries side by side, `pad` pixels above the
    // frame and flush with its right end.
    void placeAbove(int pad);
    // Entries side by side (above the axes) or one below the other (inside).
    void setEntriesInOneRow(bool oneRow);
    // Entries in two columns, filled row by row (inside, where one column finds no room).
    void setEntriesInTwoColumns();
    // Entries side by side in as many columns as fit `width` pixels, row after row (above the
    // axes, where one row is wider than they are).
    void setEntriesAcross(int width);
    // The size the legend's items ask for, whatever room the axes leave.
    QSize naturalSize() const { return QCPLegend::minimumOuterSizeHint(); }
};

Qt::Alignment legendAlignment(LegendSpot spot);

}  // namespace velquin
