// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSize>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velquin {

// The skeleton the tool windows share: the window look, a grid at the top
// left, a heading over the first three columns and, at the bottom right, the button that asks
// for a redraw. Whoever draws closes the window once the drawing took the new values.
class ToolWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kOpenSize{600, 400};
    static constexpr int kRedrawButtonRow = 6;

    QGridLayout* grid() const { return grid_; }
    QLabel* heading() const { return heading_; }

signals:
    void redrawRequested();

protected:
    ToolWindow(const QString& heading, QWidget* parent);

    QWidget* host() const;
    // An entry `chars` characters wide that narrows, down to half that, where the window's size
    // leaves less room: the window opens at its size with nothing cut off.
    QLineEdit* makeSettingEntry(int chars) const;
    // Places the button that ends the window's work at the bottom right (row 6, column 3, or
    // the row given) and opens the window at its size.
    QPushButton* addRedrawButton(const QString& text, int row = kRedrawButtonRow);

private:
    QGridLayout* grid_;
    QLabel* heading_;
};

// Brings an open tool window to the front; false when it is not open.
bool raiseIfOpen(QWidget* tool);

// Shows `text` as the menu's choice; a text the menu does not offer (from a style file) is added,
// so that showing a setting never changes it.
void showMenuChoice(QComboBox* menu, const QString& text);

}  // namespace velquin
