#pragma once

#include "plot/LegendPlacement.h"

#include <qcustomplot.h>

namespace velquin {

// The figure's legend. It sits at a spot of the axes (a corner, a side's middle or the centre),
// aligned anew by every layout, so that it keeps its spot inside the axes frame when the axes
// rectangle moves or the figure is drawn at another size. A legend larger than the axes is
// cut at the frame rather than reaching out of it.
class FigureLegend : public QCPLegend {
public:
    FigureLegend() = default;

    // Puts the legend at `spot`, `pad` pixels inside the axes frame.
    void placeAt(LegendSpot spot, int pad);
    // The size the legend's items ask for, whatever room the axes leave.
    QSize naturalSize() const { return QCPLegend::minimumOuterSizeHint(); }
    // Where the legend may draw: the axes.
    QRect frame() const;
    QSize minimumOuterSizeHint() const override;

protected:
    QRect clipRect() const override;
};

Qt::Alignment legendAlignment(LegendSpot spot);

}  // namespace velquin
