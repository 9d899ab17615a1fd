#pragma once

#include "widgets/GridPlacement.h"
#include "widgets/WindowLook.h"

#include <QPushButton>
#include <QSize>

class QGridLayout;
class QLabel;

namespace velquin {

// The skeleton the Edit Graph and Edit Colors windows share: the window look, a grid at the top
// left, a heading over the first three columns and a closing button at the bottom right.
inline constexpr QSize kToolWindowSize{600, 400};
inline constexpr GridCell kToolCloseCell{.row = 6, .column = 3, .padx = 10, .pady = 10, .ipadx = 35};

// Gives a tool window its look and deletion on close; returns the grid to lay it out on.
QGridLayout* makeToolWindow(QWidget* window);

// The heading in the window font at the top of the grid.
QLabel* makeToolHeading(QGridLayout* grid, const QString& text);

// The button that ends the window's work, running `command` of the window.
template <typename Window>
QPushButton* makeToolCloseButton(QGridLayout* grid, const QString& text, Window* window, void (Window::*command)())
{
    QPushButton* button = makeButton(grid->parentWidget(), text);
    QObject::connect(button, &QPushButton::clicked, window, command);
    placeOnGrid(grid, button, kToolCloseCell);
    return button;
}

}  // namespace velquin
