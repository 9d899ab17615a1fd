// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/GridPlacement.h"

#include <QHBoxLayout>
#include <QVariant>

namespace velquin {

namespace {

// Wraps widgets in slot widgets on a QGridLayout and reads their placement back later. The first
// placement creates the slot and moves the widget into it; later placements reuse that slot, and
// removing, destroying or querying finds it again through the widget's parent. What was asked for
// is stored on the widgets as dynamic properties, so it goes away together with them and no
// separate table has to be kept in step.
constexpr char kSlotProperty[] = "velquinGridSlot";
constexpr char kBaseWidthProperty[] = "velquinBaseWidth";
constexpr char kCellProperty[] = "velquinGridCell";

// Each placed widget sits in a transparent slot whose margins are the outer padding.
QWidget* slotOf(QWidget* widget)
{
    QWidget* parent = widget->parentWidget();
    return parent && parent->property(kSlotProperty).toBool() ? parent : nullptr;
}

}  // namespace

void placeOnGrid(QGridLayout* grid, QWidget* widget, const GridCell& cell)
{
    QWidget* slot = slotOf(widget);
    if (!slot) {
        slot = new QWidget(grid->parentWidget());
        slot->setProperty(kSlotProperty, true);
        auto* box = new QHBoxLayout(slot);
        box->setSpacing(0);
        box->addWidget(widget, 0, Qt::AlignCenter);
        // Recorded once, when the slot is made, so placing the widget again starts from the same
        // width. A base of 80 with ipadx 35 gives a minimum of 150 however often it is placed.
        widget->setProperty(kBaseWidthProperty, widget->sizeHint().width());
    } else {
        grid->removeWidget(slot);
    }
    slot->layout()->setContentsMargins(cell.padx.before, cell.pady.before, cell.padx.after, cell.pady.after);
    if (cell.ipadx > 0)
        widget->setMinimumWidth(widget->property(kBaseWidthProperty).toInt() + 2 * cell.ipadx);
    // The order matters: gridCellOf() reads these nine numbers back by index. Column span comes
    // before row span here, the reverse of the addWidget() call below.
    slot->setProperty(kCellProperty, QVariant::fromValue(QList<int>{cell.row, cell.column, cell.columnspan,
                                                                    cell.rowspan, cell.padx.before, cell.padx.after,
                                                                    cell.pady.before, cell.pady.after, cell.ipadx}));
    grid->addWidget(slot, cell.row, cell.column, cell.rowspan, cell.columnspan, Qt::AlignCenter);
    slot->show();
    widget->show();
}

void removeFromGrid(QGridLayout* grid, QWidget* widget)
{
    // The slot stays the widget's parent after removal, so indexOf() is what tells a placed widget
    // from a removed one.
    if (QWidget* slot = slotOf(widget); slot && grid->indexOf(slot) >= 0) {
        grid->removeWidget(slot);
        slot->hide();
    }
}

void destroyPlaced(QWidget* widget)
{
    QWidget* slot = slotOf(widget);
    // Deleting the slot deletes the widget too, as its child; deleting only the widget would leave
    // an empty slot in the grid.
    delete (slot ? slot : widget);
}

bool isOnGrid(QGridLayout* grid, QWidget* widget)
{
    QWidget* slot = slotOf(widget);
    return slot && grid->indexOf(slot) >= 0;
}

std::optional<GridCell> gridCellOf(QGridLayout* grid, QWidget* widget)
{
    if (!isOnGrid(grid, widget))
        return std::nullopt;
    const auto v = slotOf(widget)->property(kCellProperty).value<QList<int>>();
    return GridCell{v[0], v[1], v[2], v[3], Pad(v[4], v[5]), Pad(v[6], v[7]), v[8]};
}

}  // namespace velquin
