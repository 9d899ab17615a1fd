// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/EditGraphWindow.h"

#include "figure/SettingTable.h"
#include "widgets/GridPlacement.h"
#include "widgets/WindowGrid.h"
#include "widgets/WindowLook.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <iterator>
#include <tuple>

namespace velquin {

namespace {

constexpr int kEntryWidth = 24;

// One numeric field: its setting, where its entry and caption are held, and their cells.
struct Field {
    LiveSetting GraphSettings::*setting;
    QLineEdit* EditGraphWindow::*entry;
    QLabel* EditGraphWindow::*label;
    GridCell entryCell;
    GridCell labelCell;
};

// In creation order, which is also the focus order: the left half, "Figure Width" in the free
// row below it, then the right half.
// clang-format off
constexpr Field kFields[] = {
    {&GraphSettings::font_size_axes, &EditGraphWindow::font_size_axes_entry, &EditGraphWindow::font_size_axes_label,
     {.row = 1, .column = 1, .padx = 10, .pady = Pad(50, 10)},
     {.row = 1, .column = 0, .padx = 10, .pady = Pad(50, 10), .ipadx = 8}},
    {&GraphSettings::font_size_ticks, &EditGraphWindow::font_size_ticks_entry, &EditGraphWindow::font_size_ticks_label,
     {.row = 2, .column = 1, .padx = 10}, {.row = 2, .column = 0, .padx = 10, .ipadx = 8}},
    {&GraphSettings::font_size_legend, &EditGraphWindow::font_size_legend_entry,
     &EditGraphWindow::font_size_legend_label, {.row = 3, .column = 1, .padx = 10},
     {.row = 3, .column = 0, .padx = 10, .ipadx = 8}},
    {&GraphSettings::space_y_axis, &EditGraphWindow::space_y_axis_entry, &EditGraphWindow::space_y_axis_label,
     {.row = 4, .column = 1, .padx = 10}, {.row = 4, .column = 0, .padx = 10, .ipadx = 15}},
    {&GraphSettings::size_x, &EditGraphWindow::size_x_entry, &EditGraphWindow::size_x_label,
     {.row = 6, .column = 1, .padx = 10}, {.row = 6, .column = 0, .padx = 10, .ipadx = 17}},
    {&GraphSettings::size_y, &EditGraphWindow::size_y_entry, &EditGraphWindow::size_y_label,
     {.row = 1, .column = 3, .padx = 10, .pady = 10}, {.row = 1, .column = 2, .padx = 10, .pady = 10, .ipadx = 15}},
    {&GraphSettings::size_x_space, &EditGraphWindow::size_x_space_entry, &EditGraphWindow::size_x_space_label,
     {.row = 2, .column = 3, .padx = 10, .pady = 10}, {.row = 2, .column = 2, .padx = 10, .pady = 10, .ipadx = 16}},
    {&GraphSettings::size_y_space, &EditGraphWindow::size_y_space_entry, &EditGraphWindow::size_y_space_label,
     {.row = 3, .column = 3, .padx = 10, .pady = 10}, {.row = 3, .column = 2, .padx = 10, .pady = 10, .ipadx = 16}},
    {&GraphSettings::size_x_length, &EditGraphWindow::size_x_length_entry, &EditGraphWindow::size_x_length_label,
     {.row = 4, .column = 3, .padx = 10, .pady = 10}, {.row = 4, .column = 2, .padx = 10, .pady = 10, .ipadx = 20}},
    {&GraphSettings::size_y_length, &EditGraphWindow::size_y_length_entry, &EditGraphWindow::size_y_length_label,
     {.row = 5, .column = 3, .padx = 10, .pady = 10}, {.row = 5, .column = 2, .padx = 10, .pady = 10, .ipadx = 20}},
};
// clang-format on

}  // namespace

EditGraphWindow::EditGraphWindow(GraphSettings& settings, QWidget* parent)
    : ToolWindow(tr("Change Parameters of the Graph"), parent), settings_(settings)
{
    QGridLayout* grid = this->grid();
    QWidget* host = this->host();
    label_input = heading();

    TabChain focusOrder;

    // One field: the entry is the setting, so nothing waits for an Apply.
    const auto addField = [&](LiveSetting GraphSettings::*member, const GridCell& entryCell,
                              const GridCell& labelCell) {
        LiveSetting& setting = settings.*member;
        QLineEdit* entry = makeSettingEntry(kEntryWidth);
        entry->setText(QString::fromStdString(setting.text()));
        connect(entry, &QLineEdit::textChanged, this,
                [&setting](const QString& text) { setting.setText(text.toStdString()); });
        placeOnGrid(grid, entry, entryCell);
        QLabel* label = makeCaption(host, QString::fromStdString(setting.caption()));
        placeOnGrid(grid, label, labelCell);
        focusOrder.add(entry);
        return std::pair{entry, label};
    };
    for (const Field& field : kFields)
        std::tie(this->*field.entry, this->*field.label) = addField(field.setting, field.entryCell, field.labelCell);

    font_menu = new QComboBox(host);
    for (std::string_view option : GraphSettings::font_options)
        font_menu->addItem(QString::fromUtf8(option.data(), qsizetype(option.size())));
    showMenuChoice(font_menu, QString::fromStdString(settings.initial_font));
    connect(font_menu, &QComboBox::currentTextChanged, this,
            [&settings](const QString& text) { settings.initial_font = text.toStdString(); });
    placeOnGrid(grid, font_menu, {.row = 5, .column = 1, .padx = 10, .pady = 10});
    font_label = makeCaption(host, tr(kFontName.caption));
    placeOnGrid(grid, font_label, {.row = 5, .column = 0, .padx = 10, .pady = 10, .ipadx = 32});
    focusOrder.add(font_menu);

    QPushButton* close = addRedrawButton(tr("Close"));
    connect(close, &QPushButton::clicked, this, &EditGraphWindow::close_update_graph);
    focusOrder.add(close);
}

void EditGraphWindow::showSettings()
{
    const auto show = [this](LiveSetting GraphSettings::*member, QLineEdit* entry) {
        const QString text = QString::fromStdString((settings_.*member).text());
        if (entry->text() != text)
            entry->setText(text);
    };
    for (const Field& field : kFields)
        show(field.setting, this->*field.entry);
    showMenuChoice(font_menu, QString::fromStdString(settings_.initial_font));
}

bool EditGraphWindow::holds(LiveSetting GraphSettings::*setting)
{
    return std::any_of(std::begin(kFields), std::end(kFields),
                       [setting](const Field& field) { return field.setting == setting; });
}

void EditGraphWindow::close_update_graph()
{
    emit redrawRequested();
}

}  // namespace velquin
