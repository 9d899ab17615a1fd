// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGridLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace velquin {

// The grid a tool window lays its widgets on. Like the main window's, it sits at the top left
// and never forces the window larger than the size it was given; a smaller window narrows the
// columns rather than hiding the ones on the right.
inline QGridLayout* makeWindowGrid(QWidget* window)
{
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->setSizeConstraint(QLayout::SetNoConstraint);
    auto* host = new QWidget(window);
    auto* grid = new QGridLayout(host);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    outer->addWidget(host, 0, Qt::AlignLeft | Qt::AlignTop);
    outer->addStretch(1);
    return grid;
}

// Opens the window at `size`, or larger where the grid cannot narrow enough to fit: with a wide
// default font the grid outgrows the size the window is meant to have, and no widget should open
// cut off.
inline void resizeToShowGrid(QWidget* window, QGridLayout* grid, QSize size)
{
    window->resize(size.expandedTo(grid->minimumSize()));
}

// Keyboard focus moves through the widgets in the order they are added.
class TabChain {
public:
    void add(QWidget* next)
    {
        if (previous_)
            QWidget::setTabOrder(previous_, next);
        previous_ = next;
    }

private:
    QWidget* previous_ = nullptr;
};

}  // namespace velquin
