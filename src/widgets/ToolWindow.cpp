#include "widgets/ToolWindow.h"

#include "widgets/WindowGrid.h"

#include <QLabel>

namespace velquin {

QGridLayout* makeToolWindow(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    applyWindowLook(window);
    return makeWindowGrid(window);
}

QLabel* makeToolHeading(QGridLayout* grid, const QString& text)
{
    auto* heading = new QLabel(text, grid->parentWidget());
    heading->setFont(fontWindow());
    placeOnGrid(grid, heading, {.row = 0, .column = 0, .columnspan = 3, .pady = Pad(10, 5)});
    return heading;
}

}  // namespace velquin
