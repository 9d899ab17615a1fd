// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/Help.h"

#include "widgets/GridPlacement.h"
#include "widgets/WindowGrid.h"
#include "widgets/WindowLook.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <cmath>

namespace velquin {

namespace {

// Shows one of three fixed texts in a window of its own. The constructor builds the window with an
// empty grid; welcome(), documentary() and about() each put a text together and hand it to
// showText(), which sizes a text box, places it in the grid and shows the window. Each of these
// calls adds another box in the same cell, so one Help serves for one text.
constexpr int kColumns = 80;
constexpr int kDefaultLines = 24;
constexpr int kShortLines = 15;

}  // namespace

QString contactAddress()
{
    // The macro must expand to a string literal, since QStringLiteral builds its data from it at
    // compile time.
    return QStringLiteral(VELQUIN_CONTACT_ADDRESS);
}

Help::Help(QWidget* main) : screen_help(new QWidget(main, Qt::Window))
{
    // Closing the window deletes it, so screen_help must not be used after that.
    screen_help->setAttribute(Qt::WA_DeleteOnClose);
    applyWindowLook(screen_help);
    screen_help->resize(700, 300);
    makeWindowGrid(screen_help);
}

void Help::showText(const QString& text, int lines)
{
    // Finds the grid that makeWindowGrid() set up in the constructor. The box becomes a child of
    // the widget carrying that grid, which deletes it in the end.
    auto* grid = screen_help->findChild<QGridLayout*>();
    auto* box = new QPlainTextEdit(grid->parentWidget());
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    box->setWordWrapMode(QTextOption::WrapAnywhere);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Sized in characters and lines of its font; the cursor needs one pixel beyond the last one.
    const QFontMetricsF metrics(box->font());
    const qreal margin = box->document()->documentMargin();
    const int frame = 2 * box->frameWidth();
    // With digits 8 pixels wide, a margin of 4 and a frame width of 1, the width is 80 * 8 + 2 * 4
    // = 648, plus 2 for the frame and 1 for the cursor: 651.
    box->setFixedSize(int(std::ceil(kColumns * metrics.horizontalAdvance(QLatin1Char('0')) + 2 * margin)) + frame + 1,
                      int(std::ceil(lines * metrics.lineSpacing() + 2 * margin)) + frame);

    box->setPlainText(text);
    placeOnGrid(grid, box, {.row = 0, .column = 0, .padx = 10, .pady = Pad(30, 10)});
    screen_help->show();
}

void Help::welcome()
{
    QString text;
    text += QStringLiteral("Welcome to Velquin! Produce publishable plots in a short    period of time! \n");
    text += QStringLiteral("\n");
    text += QStringLiteral("\n");
    // The two blanks after "check" fill columns 79 and 80, so the wrapping puts "out" at the start
    // of the next line.
    text += QStringLiteral("You can adjust the figure as you would like it. Quick and simple. Please check  out the "
                           "documentaries for more information!  \n \n Thank you for choosing the Velquin!");
    showText(text, kShortLines);
}

void Help::documentary()
{
    QString text;
    text += QStringLiteral("Welcome to Velquin! \n");
    text += QStringLiteral("\n");
    text += QStringLiteral("Please read the documentations or send an email to: \n");
    text += QLatin1Char(' ') + contactAddress() + QStringLiteral(" \n");
    showText(text, kShortLines);
}

void Help::about()
{
    QString text;
    text +=
        QStringLiteral("This is a program to plot publishable figures using data files from the Fendrel software. \n");
    text += QStringLiteral("\n");
    text += QStringLiteral("Velquin was written in C++ with Qt and QCustomPlot by the Velquin developers.");
    text += QStringLiteral("  This is version v1.0 and I am  looking for any suggestions and reports of errors. \n");
    text += QStringLiteral("\n");
    text += QStringLiteral(" \n");
    text += QStringLiteral("\n");
    text += QStringLiteral("If you have suggestions, concerns, or find errors, please send me an email: \n");
    text += QLatin1Char(' ') + contactAddress() + QStringLiteral(" \n ");
    text += QStringLiteral("\n");
    text += QStringLiteral("Thank you for choosing the Velquin. \n \n");
    text += QStringLiteral("  The Velquin developers \n \n");
    text += QStringLiteral("Velquin is free software made by the Velquin developers.");
    showText(text, kDefaultLines);
}

}  // namespace velquin
