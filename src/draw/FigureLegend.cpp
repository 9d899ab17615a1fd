// SPDX-License-Identifier: GPL-3.0-or-later

#include "draw/FigureLegend.h"

namespace velquin {

Qt::Alignment legendAlignment(LegendSpot spot)
{
    switch (spot) {
    case LegendSpot::UpperRight: return Qt::AlignRight | Qt::AlignTop;
    case LegendSpot::UpperLeft: return Qt::AlignLeft | Qt::AlignTop;
    case LegendSpot::LowerLeft: return Qt::AlignLeft | Qt::AlignBottom;
    case LegendSpot::LowerRight: return Qt::AlignRight | Qt::AlignBottom;
    case LegendSpot::Right:
    case LegendSpot::CenterRight: return Qt::AlignRight | Qt::AlignVCenter;
    case LegendSpot::CenterLeft: return Qt::AlignLeft | Qt::AlignVCenter;
    case LegendSpot::LowerCenter: return Qt::AlignHCenter | Qt::AlignBottom;
    case LegendSpot::UpperCenter: return Qt::AlignHCenter | Qt::AlignTop;
    case LegendSpot::Center: return Qt::AlignCenter;
    }
    return Qt::AlignRight | Qt::AlignTop;
}

void FigureLegend::placeAt(LegendSpot spot, int pad)
{
    auto* inset = qobject_cast<QCPLayoutInset*>(layout());
    if (!inset)
        return;
    // The inset layout spans the axes; its margins keep the legend `pad` pixels inside them.
    inset->setMargins(QMargins(pad, pad, pad, pad));
    const int index = int(inset->elements(false).indexOf(this));
    inset->setInsetPlacement(index, QCPLayoutInset::ipBorderAligned);
    inset->setInsetAlignment(index, legendAlignment(spot));
}

void FigureLegend::placeAbove(int pad)
{
    auto* inset = qobject_cast<QCPLayoutInset*>(layout());
    if (!inset)
        return;
    // A negative top margin lifts the inset's top edge above the frame by the legend's height.
    const int height = naturalSize().height();
    inset->setMargins(QMargins(pad, -(height + pad), 0, pad));
    const int index = int(inset->elements(false).indexOf(this));
    inset->setInsetPlacement(index, QCPLayoutInset::ipBorderAligned);
    inset->setInsetAlignment(index, Qt::AlignRight | Qt::AlignTop);
}

void FigureLegend::setEntriesInOneRow(bool oneRow)
{
    setWrap(0);
    setFillOrder(oneRow ? QCPLayoutGrid::foColumnsFirst : QCPLayoutGrid::foRowsFirst, true);
}

void FigureLegend::setEntriesInTwoColumns()
{
    setWrap(2);
    setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
}

void FigureLegend::setEntriesAcross(int width)
{
    setEntriesInOneRow(true);
    for (int columns = itemCount() - 1; columns > 1 && naturalSize().width() > width; --columns) {
        setWrap(columns);
        setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
    }
    if (naturalSize().width() > width)
        setEntriesInOneRow(false);
}

}  // namespace velquin
