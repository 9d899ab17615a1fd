// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/PaperSettingsWindow.h"

#include "figure/SettingTable.h"
#include "presenter/MainPresenter.h"
#include "widgets/GridPlacement.h"
#include "widgets/WindowGrid.h"
#include "widgets/WindowLook.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace velquin {

namespace {

// Builds a form in two halves from the kSettingTable rows for this window, the names of the first
// phases and the kColorTable colours that have no button, color_code aside. The constructor
// gathers all their widgets in one list, which decides both grid place and focus order, and also
// files each under entries_, menus_, phaseNameEntries_ or colorEntries_. Edits go to the presenter
// at once. showSettings() walks those four lists to bring the widgets back in line with the
// session, and the lookups by member search three of them.
constexpr int kEntryWidth = 24;
// Phases whose names the window edits; a style file or velquin-render names any phase.
constexpr int kEditedPhaseNames = 5;

}  // namespace

PaperSettingsWindow::PaperSettingsWindow(MainPresenter& presenter, QWidget* parent)
    : ToolWindow(tr("Change the Figure for a Paper"), parent), presenter_(presenter)
{
    const GraphSettings& settings = presenter.session().settings;
    QGridLayout* grid = this->grid();
    QWidget* host = this->host();
    TabChain focusOrder;

    // Settings first, then the phases' names: down the left half, then down the right.
    std::vector<std::pair<QWidget*, QString>> fields;
    // Taken in table order. A field's position follows from its index in fields, not from the
    // place given in the table.
    for (const SettingDescriptor& setting : kSettingTable) {
        if (setting.window != SettingWindow::PaperSettings)
            continue;
        const LiveSetting& live = settings.*setting.member;
        // Serves the menu and the entry alike. It holds its own copy of the member pointer, so it
        // stays valid after the loop.
        const auto edit = [this, member = setting.member](const QString& text) {
            presenter_.editSetting(member, text.toStdString());
        };
        if (setting.unit == SettingUnit::Choice) {
            // One of a few words: chosen, not typed.
            auto* menu = new QComboBox(host);
            for (std::string_view word : choiceWords(setting))
                menu->addItem(QString::fromUtf8(word.data(), qsizetype(word.size())));
            showMenuChoice(menu, QString::fromStdString(live.text()));
            connect(menu, &QComboBox::currentTextChanged, this, edit);
            fields.push_back({menu, QString::fromStdString(live.caption())});
            menus_.push_back({setting.member, menu});
            // Without this the setting would get a text entry besides its menu.
            continue;
        }
        QLineEdit* entry = makeSettingEntry(kEntryWidth);
        entry->setText(QString::fromStdString(live.text()));
        connect(entry, &QLineEdit::textChanged, this, edit);
        fields.push_back({entry, QString::fromStdString(live.caption())});
        entries_.push_back({setting.member, entry});
    }
    // Phases count from 1 and the list from 0, so phase 1 is phaseNameEntries_[0].
    // showPhaseNames() relies on this order.
    for (int phase = 1; phase <= kEditedPhaseNames; ++phase) {
        QLineEdit* entry = makeSettingEntry(kEntryWidth);
        connect(entry, &QLineEdit::textChanged, this,
                [this, phase](const QString& text) { presenter_.namePhase(phase, text.toStdString()); });
        fields.push_back({entry, tr("Phase %1 Name").arg(phase)});
        phaseNameEntries_.push_back(entry);
    }
    // The connections are already made here, so a name filled in also passes through namePhase().
    showPhaseNames();
    // The colours Edit Colors has no row for: typed as #rrggbb, checked when the figure is drawn.
    for (const ColorDescriptor& color : kColorTable) {
        if (color.button || color.member == &PlotColors::color_code)
            continue;
        QLineEdit* entry = makeSettingEntry(kEntryWidth);
        entry->setText(QString::fromStdString(presenter.session().colors.*color.member));
        // Seen while the entry is empty, it names the colour this one follows. A placeholder is
        // not text and does not reach editColor().
        if (color.follows)
            entry->setPlaceholderText(tr("as %1").arg(QString::fromLatin1(describe(color.follows).name.caption)));
        connect(entry, &QLineEdit::textChanged, this, [this, member = color.member](const QString& text) {
            // Blanks at either end are cut off here, while settings and phase names are passed on
            // as typed.
            presenter_.editColor(member, text.trimmed().toStdString());
        });
        fields.push_back({entry, QString::fromLatin1(color.name.caption)});
        colorEntries_.push_back({color.member, entry});
    }

    // Rounds up, so that an odd field goes to the left half: 9 fields give 5 rows, fields 0 to 4
    // fill rows 1 to 5 on the left, and field 5 starts again at row 1 in column 2.
    const int rows = int(fields.size() + 1) / 2;
    for (int i = 0; i < int(fields.size()); ++i) {
        const auto& [entry, caption] = fields[std::size_t(i)];
        const int row = 1 + i % rows;
        const int column = i < rows ? 0 : 2;
        placeOnGrid(grid, makeCaption(host, caption),
                    {.row = row, .column = column, .padx = 10, .pady = 4, .ipadx = 8});
        placeOnGrid(grid, entry, {.row = row, .column = column + 1, .padx = 10, .pady = 4});
        focusOrder.add(entry);
    }

    // The button keeps to kRedrawButtonRow while the form is short and moves to the row below the
    // last field once the form reaches that far.
    QPushButton* close = addRedrawButton(tr("Close"), std::max(rows + 1, kRedrawButtonRow));
    connect(close, &QPushButton::clicked, this, &PaperSettingsWindow::close_update_graph);
    focusOrder.add(close);
}

void PaperSettingsWindow::showSettings()
{
    const GraphSettings& settings = presenter_.session().settings;
    for (const auto& [member, entry] : entries_) {
        const QString text = QString::fromStdString((settings.*member).text());
        // Setting an equal text would still move the cursor and clear the undo history.
        if (entry->text() != text)
            entry->setText(text);
    }
    for (const auto& [member, menu] : menus_)
        showMenuChoice(menu, QString::fromStdString((settings.*member).text()));
    showPhaseNames();
    for (const auto& [member, entry] : colorEntries_) {
        const QString text = QString::fromStdString(presenter_.session().colors.*member);
        if (entry->text() != text)
            entry->setText(text);
    }
}

QLineEdit* PaperSettingsWindow::colorEntry(std::string PlotColors::*color) const
{
    for (const auto& [member, entry] : colorEntries_)
        if (member == color)
            return entry;
    return nullptr;
}

QComboBox* PaperSettingsWindow::menu(LiveSetting GraphSettings::*setting) const
{
    for (const auto& [member, menu] : menus_)
        if (member == setting)
            return menu;
    return nullptr;
}

QLineEdit* PaperSettingsWindow::entry(LiveSetting GraphSettings::*setting) const
{
    for (const auto& [member, entry] : entries_)
        if (member == setting)
            return entry;
    return nullptr;
}

void PaperSettingsWindow::showPhaseNames()
{
    const GraphSettings& settings = presenter_.session().settings;
    for (std::size_t i = 0; i < phaseNameEntries_.size(); ++i) {
        const auto name = settings.phase_names.find(int(i) + 1);
        // Copied out of the map before setText(), which runs namePhase() and may change the entry
        // that name points to. A phase without a name empties its field.
        const QString text = name == settings.phase_names.end() ? QString() : QString::fromStdString(name->second);
        if (phaseNameEntries_[i]->text() != text)
            phaseNameEntries_[i]->setText(text);
    }
}

void PaperSettingsWindow::close_update_graph()
{
    emit redrawRequested();
}

}  // namespace velquin
