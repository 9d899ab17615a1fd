// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/EditGraphWindow.h"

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

// Builds the window from the rows of kSettingTable meant for it, a line edit and a caption for
// each setting, plus a font menu with a fixed place of its own. The constructor takes the current
// values from the presenter's session, and from then on a change of text or font goes straight to
// the presenter. showSettings() works the other way and brings the widgets back in line with the
// session. fields_ ties each setting to its widgets for showSettings(), entry() and caption().
constexpr int kEntryWidth = 24;
constexpr int kFieldPadding = 10;
// The first row of the left half keeps its distance from the heading; the right half's rows, and
// the font's, keep theirs from each other.
constexpr Pad kBelowHeading(50, 10);
constexpr int kRightRowPadding = 10;
constexpr WindowPlace kFontPlace{.row = 5, .half = 0, .captionPadding = 32};

// The cells of a place's entry and caption.
std::pair<GridCell, GridCell> cellsOf(const WindowPlace& place, Pad pady)
{
    // Each half takes two grid columns, caption then entry: half 0 uses 0 and 1, half 1 uses 2 and
    // 3. The entry's cell comes first in the pair, though it lies to the right.
    const int column = 2 * place.half;
    return {{.row = place.row, .column = column + 1, .padx = kFieldPadding, .pady = pady},
            {.row = place.row, .column = column, .padx = kFieldPadding, .pady = pady, .ipadx = place.captionPadding}};
}

Pad rowPadding(const WindowPlace& place)
{
    if (place.half == 1)
        return Pad(kRightRowPadding);
    return place.row == 1 ? kBelowHeading : Pad();
}

// The window's rows in the focus order: down the left half, then down the right.
std::vector<const SettingDescriptor*> shownRows()
{
    std::vector<const SettingDescriptor*> rows;
    for (const SettingDescriptor& row : kSettingTable)
        if (row.window == SettingWindow::EditGraph)
            rows.push_back(&row);
    // The pair ranks the half before the row, so half 0, row 5 comes before half 1, row 1. The
    // table's own order does not matter.
    std::ranges::sort(rows, {}, [](const SettingDescriptor* row) {
        return std::pair{row->place.half, row->place.row};
    });
    return rows;
}

}  // namespace

EditGraphWindow::EditGraphWindow(MainPresenter& presenter, QWidget* parent)
    : ToolWindow(tr("Change Parameters of the Graph"), parent), presenter_(presenter)
{
    const GraphSettings& settings = presenter.session().settings;
    QGridLayout* grid = this->grid();
    QWidget* host = this->host();
    TabChain focusOrder;

    // One field a setting: the entry is the setting, so nothing waits for an Apply.
    for (const SettingDescriptor* row : shownRows()) {
        const LiveSetting& setting = settings.*row->member;
        QLineEdit* entry = makeSettingEntry(kEntryWidth);
        entry->setText(QString::fromStdString(setting.text()));
        // Connected only after setText(), so that filling in the stored value does not come back
        // as an edit. The member pointer is captured by value because row is gone once the loop
        // ends.
        connect(entry, &QLineEdit::textChanged, this, [this, member = row->member](const QString& text) {
            presenter_.editSetting(member, text.toStdString());
        });
        QLabel* caption = makeCaption(host, QString::fromStdString(setting.caption()));
        const auto [entryCell, captionCell] = cellsOf(row->place, rowPadding(row->place));
        placeOnGrid(grid, entry, entryCell);
        placeOnGrid(grid, caption, captionCell);
        focusOrder.add(entry);
        fields_.push_back({row->member, entry, caption});
    }

    fontMenu_ = new QComboBox(host);
    for (std::string_view option : GraphSettings::font_options)
        fontMenu_->addItem(QString::fromUtf8(option.data(), qsizetype(option.size())));
    showMenuChoice(fontMenu_, QString::fromStdString(settings.initial_font));
    connect(fontMenu_, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { presenter_.chooseFont(text.toStdString()); });
    fontCaption_ = makeCaption(host, tr(kFontName.caption));
    const auto [menuCell, captionCell] = cellsOf(kFontPlace, Pad(kRightRowPadding));
    placeOnGrid(grid, fontMenu_, menuCell);
    placeOnGrid(grid, fontCaption_, captionCell);
    // The menu sits in the left half, yet it joins the focus order after the entries of both
    // halves.
    focusOrder.add(fontMenu_);

    QPushButton* close = addRedrawButton(tr("Close"));
    connect(close, &QPushButton::clicked, this, &EditGraphWindow::close_update_graph);
    focusOrder.add(close);
}

void EditGraphWindow::showSettings()
{
    const GraphSettings& settings = presenter_.session().settings;
    for (const Field& field : fields_) {
        const QString text = QString::fromStdString((settings.*field.setting).text());
        // An entry that already matches is left alone, as setText() would move its cursor to the
        // end and drop the undo history. One that differs fires textChanged, so the new text
        // passes through editSetting() once more.
        if (field.entry->text() != text)
            field.entry->setText(text);
    }
    showMenuChoice(fontMenu_, QString::fromStdString(settings.initial_font));
}

QLineEdit* EditGraphWindow::entry(LiveSetting GraphSettings::*setting) const
{
    const auto field = std::ranges::find(fields_, setting, &Field::setting);
    return field == fields_.end() ? nullptr : field->entry;
}

QLabel* EditGraphWindow::caption(LiveSetting GraphSettings::*setting) const
{
    const auto field = std::ranges::find(fields_, setting, &Field::setting);
    return field == fields_.end() ? nullptr : field->caption;
}

void EditGraphWindow::close_update_graph()
{
    emit redrawRequested();
}

}  // namespace velquin
