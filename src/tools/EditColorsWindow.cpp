#include "tools/EditColorsWindow.h"

#include "app/DialogProvider.h"
#include "app/GridPlacement.h"
#include "app/MainApplication.h"
#include "app/WindowLook.h"
#include "app/WindowGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velquin {

namespace {

constexpr int kSwatchWidth = 20;

struct ColorRow {
    const char* button;
    int row;
    int ipadx;
    void (EditColorsWindow::*command)();
    std::string PlotColors::*color;
    QLineEdit* EditColorsWindow::*swatch;
};

// In creation order, which the keyboard focus follows: the residual row first, though it is shown last.
constexpr ColorRow kRows[] = {
    {QT_TR_NOOP("Select color for residual"), 5, 42, &EditColorsWindow::color_residual,
     &PlotColors::color_code_residual, &EditColorsWindow::color_res},
    {QT_TR_NOOP("Select color for experiment"), 1, 33, &EditColorsWindow::color_experiment,
     &PlotColors::color_code_experiment, &EditColorsWindow::color_exp},
    {QT_TR_NOOP("Select color for reflection 1"), 2, 33, &EditColorsWindow::color_reflection1,
     &PlotColors::color_code_reflection1, &EditColorsWindow::color_refl1},
    {QT_TR_NOOP("Select color for reflection 2"), 3, 33, &EditColorsWindow::color_reflection2,
     &PlotColors::color_code_reflection2, &EditColorsWindow::color_refl2},
    {QT_TR_NOOP("Select color for reflection 3"), 4, 33, &EditColorsWindow::color_reflection3,
     &PlotColors::color_code_reflection3, &EditColorsWindow::color_refl3},
};

}  // namespace

EditColorsWindow::EditColorsWindow(MainApplication* main) : QWidget(main, Qt::Window), main_(main)
{
    setAttribute(Qt::WA_DeleteOnClose);
    applyWindowLook(this);
    grid_ = makeWindowGrid(this);
    QWidget* host = grid_->parentWidget();

    auto* heading = new QLabel(tr("Change Colors of the Graph"), host);
    heading->setFont(main->font_window);
    placeOnGrid(grid_, heading, {.row = 0, .column = 0, .columnspan = 3, .pady = Pad(10, 5)});

    TabChain focusOrder;

    for (const ColorRow& row : kRows) {
        QPushButton* button = makeButton(host, tr(row.button));
        connect(button, &QPushButton::clicked, this, row.command);
        placeOnGrid(grid_, button, {.row = row.row, .column = 0, .padx = 10, .pady = 10, .ipadx = row.ipadx});
        focusOrder.add(button);

        QLineEdit* swatch = makeEntry(host, kSwatchWidth);
        swatch->setEnabled(false);
        setSwatchColor(swatch, QString::fromStdString(main->colors.*row.color));
        placeOnGrid(grid_, swatch, {.row = row.row, .column = 2, .padx = 10});
        this->*row.swatch = swatch;
    }

    QPushButton* close = makeButton(host, tr("Close && Update"));
    connect(close, &QPushButton::clicked, this, &EditColorsWindow::close_update_color);
    placeOnGrid(grid_, close, {.row = 6, .column = 3, .padx = 10, .pady = 10, .ipadx = 35});
    focusOrder.add(close);
    resizeToShowGrid(this, grid_, QSize(600, 400));
}

void EditColorsWindow::choose(const QString& title, std::string PlotColors::*color, QLineEdit* swatch)
{
    const auto chosen = main_->dialogs().chooseColor(this, title);
    // A cancelled chooser keeps the colour.
    if (!chosen)
        return;
    main_->colors.*color = chosen->toStdString();
    setSwatchColor(swatch, *chosen);
}

void EditColorsWindow::color_experiment()
{
    choose(tr("Choose color for experimental data points"), &PlotColors::color_code_experiment, color_exp);
}

void EditColorsWindow::color_reflection1()
{
    choose(tr("Choose color for the first set of reflections"), &PlotColors::color_code_reflection1, color_refl1);
}

void EditColorsWindow::color_reflection2()
{
    choose(tr("Choose color for the second set of reflections"), &PlotColors::color_code_reflection2, color_refl2);
}

void EditColorsWindow::color_reflection3()
{
    choose(tr("Choose color for the third set of reflections"), &PlotColors::color_code_reflection3, color_refl3);
}

void EditColorsWindow::color_residual()
{
    choose(tr("Choose color for residual"), &PlotColors::color_code_residual, color_res);
}

void EditColorsWindow::close_update_color()
{
    // A refused value keeps the window open; the status bar names the field.
    if (main_->redraw())
        close();
}

}  // namespace velquin
