#include "tools/EditColorsWindow.h"

#include "plot/PlotColors.h"
#include "session/InputChecks.h"
#include "widgets/DialogProvider.h"
#include "widgets/GridPlacement.h"
#include "widgets/WindowGrid.h"
#include "widgets/WindowLook.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace velquin {

// One colour: its button, the chooser's title, the colour it sets and the swatch that shows it.
struct EditColorsWindow::Row {
    const char* button;
    int row;
    int ipadx;
    const char* title;
    std::string PlotColors::*color;
    QLineEdit* EditColorsWindow::*swatch;
};

namespace {

constexpr int kSwatchWidth = 20;

// In creation order, which the keyboard focus follows: the residual row first, though it is shown last.
const EditColorsWindow::Row kRows[] = {
    {QT_TR_NOOP("Select color for residual"), 5, 42, QT_TR_NOOP("Choose color for residual"),
     &PlotColors::color_code_residual, &EditColorsWindow::color_res},
    {QT_TR_NOOP("Select color for experiment"), 1, 33, QT_TR_NOOP("Choose color for experimental data points"),
     &PlotColors::color_code_experiment, &EditColorsWindow::color_exp},
    {QT_TR_NOOP("Select color for reflection 1"), 2, 33, QT_TR_NOOP("Choose color for the first set of reflections"),
     &PlotColors::color_code_reflection1, &EditColorsWindow::color_refl1},
    {QT_TR_NOOP("Select color for reflection 2"), 3, 33, QT_TR_NOOP("Choose color for the second set of reflections"),
     &PlotColors::color_code_reflection2, &EditColorsWindow::color_refl2},
    {QT_TR_NOOP("Select color for reflection 3"), 4, 33, QT_TR_NOOP("Choose color for the third set of reflections"),
     &PlotColors::color_code_reflection3, &EditColorsWindow::color_refl3},
};

}  // namespace

EditColorsWindow::EditColorsWindow(PlotColors& colors, std::shared_ptr<DialogProvider> dialogs, QWidget* parent)
    : ToolWindow(tr("Change Colors of the Graph"), parent), colors_(colors), dialogs_(std::move(dialogs))
{
    QGridLayout* grid = this->grid();
    QWidget* host = this->host();

    TabChain focusOrder;

    for (const Row& row : kRows) {
        QPushButton* button = makeButton(host, tr(row.button));
        connect(button, &QPushButton::clicked, this, [this, &row] { choose(row); });
        placeOnGrid(grid, button, {.row = row.row, .column = 0, .padx = 10, .pady = 10, .ipadx = row.ipadx});
        focusOrder.add(button);

        QLineEdit* swatch = makeEntry(host, kSwatchWidth);
        swatch->setEnabled(false);
        setSwatchColor(swatch, QString::fromStdString(colors_.*row.color));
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
    const auto chosen = dialogs_->chooseColor(this, tr(row.title));
    // A cancelled chooser keeps the colour.
    if (!alive || !chosen)
        return;
    if (auto stored = setPlotColor(colors_, row.color, chosen->toStdString()); !stored) {
        emit refused(QString::fromStdString(stored.error().message()));
        return;
    }
    setSwatchColor(this->*row.swatch, *chosen);
}

void EditColorsWindow::showColors()
{
    for (const Row& row : kRows)
        setSwatchColor(this->*row.swatch, QString::fromStdString(colors_.*row.color));
}

void EditColorsWindow::close_update_color()
{
    emit redrawRequested();
}

}  // namespace velquin
