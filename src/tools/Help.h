// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QWidget;

namespace velquin {

// The address the Documentations and About texts give for questions and error reports.
QString contactAddress();

// A help window with one fixed text. The window lives on after the Help that made it; any
// number may be open.
class Help {
public:
    explicit Help(QWidget* main);
    void welcome();
    void documentary();
    void about();

    QWidget* screen_help;

private:
    void showText(const QString& text, int lines);
};

}  // namespace velquin
