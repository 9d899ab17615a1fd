// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/ToolWindow.h"

#include "widgets/GridPlacement.h"
#include "widgets/WindowGrid.h"
#include "widgets/WindowLook.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velquin {

namespace {

// Asks for its width in characters but takes less where the grid has less room.
class SettingEntry : public QLineEdit {
public:
    // With a zero 8 pixels wide, 10 characters prefer 90 pixels (8 * 10 + 10) and may shrink to 50
    // (8 * 10 / 2 + 10). The frame allowance is not halved.
    SettingEntry(QWidget* parent, int chars) : QLineEdit(parent)
    {
        const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
        preferred_ = charWidth * chars + kFrame;
        setMinimumWidth(charWidth * chars / 2 + kFrame);
        setMaximumWidth(preferred_);
    }
    QSize sizeHint() const override { return {preferred_, QLineEdit::sizeHint().height()}; }

private:
    static constexpr int kFrame = 10;
    int preferred_ = 0;
};

// As wide as its text: the inner padding the window gives it makes its width, not the style's
// minimum button width, so the window keeps its size.
class RedrawButton : public QPushButton {
public:
    RedrawButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}
    QSize sizeHint() const override
    {
        // A text 60 pixels wide gives 76; placeOnGrid() then adds twice the inner padding of 35,
        // which makes 146.
        return {fontMetrics().horizontalAdvance(text()) + 2 * kTextMargin, QPushButton::sizeHint().height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    static constexpr int kTextMargin = 8;
};

}  // namespace

ToolWindow::ToolWindow(const QString& heading, QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Closing destroys the window, so a pointer kept for raiseIfOpen() has to become null by then,
    // as a QPointer does.
    setAttribute(Qt::WA_DeleteOnClose);
    applyWindowLook(this);
    // Must come before the first use of host(), which is the parent widget of this grid.
    grid_ = makeWindowGrid(this);
    heading_ = new QLabel(heading, host());
    heading_->setFont(fontWindow());
    placeOnGrid(grid_, heading_, {.row = 0, .column = 0, .columnspan = 3, .pady = Pad(10, 5)});
}

QWidget* ToolWindow::host() const
{
    return grid_->parentWidget();
}

QLineEdit* ToolWindow::makeSettingEntry(int chars) const
{
    return new SettingEntry(host(), chars);
}

QPushButton* ToolWindow::addRedrawButton(const QString& text, int row)
{
    QPushButton* button = new RedrawButton(text, host());
    placeOnGrid(grid_, button, {.row = row, .column = 3, .padx = 10, .pady = 10, .ipadx = 35});
    // The grid's minimum is measured now, so the other widgets should already be placed; ones
    // added after this call do not enlarge the opening size.
    resizeToShowGrid(this, grid_, kOpenSize);
    return button;
}

bool raiseIfOpen(QWidget* tool)
{
    if (!tool)
        return false;
    tool->raise();
    tool->activateWindow();
    return true;
}

void showMenuChoice(QComboBox* menu, const QString& text)
{
    // findText() matches exactly, case included, so "red" is added beside an existing "Red".
    // Adding has to come first: on a box that is not editable, setCurrentText() can only select an
    // item that exists.
    if (menu->findText(text) < 0)
        menu->addItem(text);
    // Skipped when the text is already shown, which leaves the current selection untouched.
    if (menu->currentText() != text)
        menu->setCurrentText(text);
}

}  // namespace velquin
