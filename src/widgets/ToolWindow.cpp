#include "widgets/ToolWindow.h"

#include "widgets/GridPlacement.h"
#include "widgets/WindowGrid.h"
#include "widgets/WindowLook.h"

#include <QLabel>
#include <QPushButton>

namespace velquin {

ToolWindow::ToolWindow(const QString& heading, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    applyWindowLook(this);
    grid_ = makeWindowGrid(this);
    heading_ = new QLabel(heading, host());
    heading_->setFont(fontWindow());
    placeOnGrid(grid_, heading_, {.row = 0, .column = 0, .columnspan = 3, .pady = Pad(10, 5)});
}

QWidget* ToolWindow::host() const
{
    return grid_->parentWidget();
}

QPushButton* ToolWindow::addRedrawButton(const QString& text)
{
    QPushButton* button = makeButton(host(), text);
    placeOnGrid(grid_, button, {.row = 6, .column = 3, .padx = 10, .pady = 10, .ipadx = 35});
    resizeToShowGrid(this, grid_, kOpenSize);
    return button;
}

}  // namespace velquin
