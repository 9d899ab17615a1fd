// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QIcon>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace velquin {

// The look every window of the program shares.
inline constexpr char kWindowTitle[] = "Velquin";
inline constexpr char kIconFile[] = "icon_spb.ico";

QString windowBackground();  // #f1a5c1

// The icon from "icon_spb.ico" in the working directory; when that file is missing or
// unreadable, the same icon built into the program.
QIcon programIcon();
QIcon iconFromFileOrBuiltIn(const QString& path);

// Title, icon and background colour of a top-level window.
void applyWindowLook(QWidget* window);

// Helvetica 10 bold: main-window buttons and the tool windows' headings.
QFont fontWindow();

// A single-line entry `width` characters wide.
QLineEdit* makeEntry(QWidget* parent, int width);

// A caption with a ridge border and its text to the left.
QLabel* makeCaption(QWidget* parent, const QString& text);

// Shows a colour as the background of a disabled entry.
void setSwatchColor(QLineEdit* swatch, const QString& color);

// A button with the given background and text colours (empty: the style's own).
QPushButton* makeButton(QWidget* parent, const QString& text, const QString& background = {},
                        const QString& foreground = {}, bool windowFont = false);

}  // namespace velquin
