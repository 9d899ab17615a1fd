// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGridLayout>
#include <QWidget>

#include <optional>

namespace velquin {

// Outer padding on one axis: before (left or above) and after (right or below).
struct Pad {
    int before = 0;
    int after = 0;
    constexpr Pad() = default;
    constexpr Pad(int both) : before(both), after(both) {}
    constexpr Pad(int b, int a) : before(b), after(a) {}
};

// A widget's place on a window grid: cell, spans, outer padding and inner horizontal padding.
struct GridCell {
    int row = 0;
    int column = 0;
    int columnspan = 1;
    int rowspan = 1;
    Pad padx;
    Pad pady;
    int ipadx = 0;
};

// Places a widget on a grid the way every window of the program is laid out: the outer padding
// surrounds it, the inner padding widens it on both sides, and it keeps its natural size,
// centred in its cells. Placing a widget again moves it to the new cell.
void placeOnGrid(QGridLayout* grid, QWidget* widget, const GridCell& cell);

// Takes a placed widget off its grid without destroying it; placeOnGrid puts it back.
void removeFromGrid(QGridLayout* grid, QWidget* widget);

// Destroys a widget placed on a grid, with what the grid added around it; taken off first
// (removeFromGrid) or not.
void destroyPlaced(QWidget* widget);

// True when the widget is currently placed on the grid.
bool isOnGrid(QGridLayout* grid, QWidget* widget);

// Where the widget currently is on its grid, or nothing.
std::optional<GridCell> gridCellOf(QGridLayout* grid, QWidget* widget);

}  // namespace velquin
