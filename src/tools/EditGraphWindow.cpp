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
#include <tuple>
#include <utility>

namespace velquin {

namespace {

constexpr int kEntryWidth = 24;
// The first row below the fixed layout, free for settings that have no place in it.
constexpr int kFirstFreeRow = 7;
// Phases whose names the window edits, in the right half of the free rows; a style file or
// velquin-render names any phase.
constexpr int kEditedPhaseNames = 5;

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
        QLineEdit* entry = makeEntry(host, kEntryWidth);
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
    const QString current = QString::fromStdString(settings.initial_font);
    if (font_menu->findText(current) < 0)
        font_menu->addItem(current);
    font_menu->setCurrentText(current);
    connect(font_menu, &QComboBox::currentTextChanged, this,
            [&settings](const QString& text) { settings.initial_font = text.toStdString(); });
    placeOnGrid(grid, font_menu, {.row = 5, .column = 1, .padx = 10, .pady = 10});
    font_label = makeCaption(host, tr(kFontName.caption));
    placeOnGrid(grid, font_label, {.row = 5, .column = 0, .padx = 10, .pady = 10, .ipadx = 32});
    focusOrder.add(font_menu);

    // Settings without a place of their own above go in rows of their own below.
    int row = kFirstFreeRow;
    for (const SettingDescriptor& setting : kSettingTable) {
        const auto placed = [&](const Field& field) { return field.setting == setting.member; };
        if (std::any_of(std::begin(kFields), std::end(kFields), placed))
            continue;
        QLineEdit* entry = addField(setting.member, {.row = row, .column = 1, .padx = 10},
                                    {.row = row, .column = 0, .padx = 10, .ipadx = 8})
                               .first;
        moreEntries_.push_back({setting.member, entry});
        ++row;
    }

    for (int phase = 1; phase <= kEditedPhaseNames; ++phase) {
        const int row = kFirstFreeRow + phase - 1;
        QLineEdit* entry = makeEntry(host, kEntryWidth);
        connect(entry, &QLineEdit::textChanged, this, [&settings, phase](const QString& text) {
            if (text.isEmpty())
                settings.phase_names.erase(phase);
            else
                settings.phase_names[phase] = text.toStdString();
        });
        placeOnGrid(grid, entry, {.row = row, .column = 3, .padx = 10});
        placeOnGrid(grid, makeCaption(host, tr("Phase %1 Name").arg(phase)),
                    {.row = row, .column = 2, .padx = 10, .ipadx = 8});
        focusOrder.add(entry);
        phaseNameEntries_.push_back(entry);
    }
    showPhaseNames();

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
    for (const auto& [member, entry] : moreEntries_)
        show(member, entry);
    const QString font = QString::fromStdString(settings_.initial_font);
    if (font_menu->findText(font) < 0)
        font_menu->addItem(font);
    font_menu->setCurrentText(font);
    showPhaseNames();
}

QLineEdit* EditGraphWindow::moreEntry(LiveSetting GraphSettings::*setting) const
{
    for (const auto& [member, entry] : moreEntries_)
        if (member == setting)
            return entry;
    return nullptr;
}

void EditGraphWindow::showPhaseNames()
{
    for (std::size_t i = 0; i < phaseNameEntries_.size(); ++i) {
        const auto name = settings_.phase_names.find(int(i) + 1);
        const QString text = name == settings_.phase_names.end() ? QString() : QString::fromStdString(name->second);
        if (phaseNameEntries_[i]->text() != text)
            phaseNameEntries_[i]->setText(text);
    }
}

void EditGraphWindow::close_update_graph()
{
    emit redrawRequested();
}

}  // namespace velquin
