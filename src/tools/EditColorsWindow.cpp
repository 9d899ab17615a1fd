// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/EditColorsWindow.h"

#include "figure/SettingTable.h"
#include "presenter/MainPresenter.h"
#include "widgets/DialogProvider.h"
#include "widgets/GridPlacement.h"
#include "widgets/WindowGrid.h"
#include "widgets/WindowLook.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace velquin {

// One colour as this window shows it: where its button sits and the swatch that shows it. Its
// button text and the chooser's title come from the colour table.
struct EditColorsWindow::Row {
    std::string PlotColors::*color;
    int row;
    int ipadx;
    QLineEdit* EditColorsWindow::*swatch;
};

namespace {

constexpr int kSwatchWidth = 20;

// In creation order, which the keyboard focus follows: the residual row first, though it is shown last.
const EditColorsWindow::Row kRows[] = {
    {&PlotColors::color_code_residual, 5, 42, &EditColorsWindow::color_res},
    {&PlotColors::color_code_experiment, 1, 33, &EditColorsWindow::color_exp},
    {&PlotColors::color_code_reflection1, 2, 33, &EditColorsWindow::color_refl1},
    {&PlotColors::color_code_reflection2, 3, 33, &EditColorsWindow::color_refl2},
    {&PlotColors::color_code_reflection3, 4, 33, &EditColorsWindow::color_refl3},
};

}  // namespace

EditColorsWindow::EditColorsWindow(MainPresenter& presenter, std::shared_ptr<DialogProvider> dialogs, QWidget* parent)
    : ToolWindow(tr("Change Colors of the Graph"), parent), presenter_(presenter), dialogs_(std::move(dialogs))
{
    QGridLayout* grid = this->grid();
    QWidget* host = this->host();

    TabChain focusOrder;

    for (const Row& row : kRows) {
        QPushButton* button = makeButton(host, tr(describe(row.color).button));
        connect(button, &QPushButton::clicked, this, [this, &row] { choose(row); });
        placeOnGrid(grid, button, {.row = row.row, .column = 0, .padx = 10, .pady = 10, .ipadx = row.ipadx});
        focusOrder.add(button);

        QLineEdit* swatch = makeEntry(host, kSwatchWidth);
        swatch->setEnabled(false);
        setSwatchColor(swatch, QString::fromStdString(presenter_.session().colors.*row.color));
        placeOnGrid(grid, swatch, {.row = row.row, .column = 2, .padx = 10});
        this->*row.swatch = swatch;
    }

    QPushButton* close = addRedrawButton(tr("Close && Update"));
    connect(close, &QPushButton::clicked, this, &EditColorsWindow::close_update_color);
    focusOrder.add(close);
}

void EditColorsWindow::choose(const Row& row)
{
    // The chooser runs its own event loop, in which this window may be closed and deleted.
    const QPointer<EditColorsWindow> alive(this);
    const auto chosen = dialogs_->chooseColor(this, tr(describe(row.color).chooserTitle));
    // A cancelled chooser keeps the colour.
    if (!alive || !chosen)
        return;
    if (!presenter_.chooseColorOf(row.color, chosen->toStdString()))
        return;
    setSwatchColor(this->*row.swatch, *chosen);
}

void EditColorsWindow::showColors()
{
    for (const Row& row : kRows)
        setSwatchColor(this->*row.swatch, QString::fromStdString(presenter_.session().colors.*row.color));
}

void EditColorsWindow::close_update_color()
{
    emit redrawRequested();
}

}  // namespace velquin
