// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/EntryItem.h"

#include "widgets/WindowLook.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace velquin {

// Puts a text entry, its caption and an option menu on a window's grid. The constructor makes all
// three hidden and unplaced, and the set_ and create_ methods place them later from the stored
// options. The entry and the menu take the same cell, so a caller shows one or the other. The
// menu's signal copies each new choice into initial_val through a captured this, so the item must
// outlive its menu's last change.
Result<std::unique_ptr<EntryItem>> EntryItem::create(QGridLayout* parent, const QString& name, Options options)
{
    if (options.column < 1)
        return Error::plain(Error::Kind::Input,
                            "EntryItem: column must be at least 1, the caption needs the column to its left");
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<EntryItem>(new EntryItem(parent, name, std::move(options)));
}

EntryItem::EntryItem(QGridLayout* parent, const QString& name_, Options options_)
    : name(name_), options(std::move(options_)), grid_(parent)
{
    QWidget* window = parent->parentWidget();
    entry = makeEntry(window, options.width);
    entry->setEnabled(options.state == State::Normal);
    label = makeCaption(window, name);
    menu = new QComboBox(window);
    menu->addItems(options.options);
    menu->hide();
    // Connected after addItems, so the first item becoming current is not recorded: initial_val
    // stays empty until a choice changes or create_MenuOption or set_menu runs.
    QObject::connect(menu, &QComboBox::currentTextChanged, menu, [this](const QString& t) { initial_val = t; });
    entry->hide();
    label->hide();
}

GridCell EntryItem::entryCell() const
{
    return {options.row, options.column, options.columnspan, 1, Pad(options.padx), Pad(options.pady), options.ipadx};
}

void EntryItem::create_EntryItem(int padx_label, int pady_label, int ipadx_label)
{
    set_entry();
    set_label(padx_label, pady_label, ipadx_label);
}

void EntryItem::set_name(const QString& new_name)
{
    // Works on a disabled entry too, unlike delete_text.
    entry->setText(new_name);
}

QString EntryItem::get_name() const
{
    return entry->text();
}

void EntryItem::delete_text()
{
    if (entry->isEnabled())
        entry->clear();
}

void EntryItem::entry_forget()
{
    removeFromGrid(grid_, entry);
}

void EntryItem::set_entry()
{
    placeOnGrid(grid_, entry, entryCell());
}

void EntryItem::set_label(int padx_label, int pady_label, int ipadx_label)
{
    // With column 3 and columnspan 3 the caption covers columns 2 to 4 and the entry 3 to 5, so
    // they share two.
    placeOnGrid(grid_, label,
                {options.row, options.column - 1, options.columnspan, 1, Pad(padx_label), Pad(pady_label),
                 ipadx_label});
    // Created after the entry, the caption lies above it where their spans overlap.
    if (QWidget* slot = label->parentWidget())
        slot->raise();
}

void EntryItem::create_MenuOption()
{
    QWidget* window = grid_->parentWidget();
    auto* fresh = new QComboBox(window);
    fresh->addItems(options.options);
    QObject::connect(fresh, &QComboBox::currentTextChanged, fresh, [this](const QString& t) { initial_val = t; });
    fresh->setCurrentIndex(0);
    // Item 0 is already current when the signal is connected, so selecting it again emits nothing
    // and the choice must be copied by hand.
    initial_val = fresh->currentText();
    removeFromGrid(grid_, menu);
    // Deferred, so that the old menu may still be running a signal handler.
    menu->deleteLater();
    menu = fresh;
    placeOnGrid(grid_, menu, entryCell());
}

void EntryItem::set_menu(const QString& choice)
{
    menu->setCurrentText(choice);
    // Read back from the menu, because a choice that is not among its items leaves the old one
    // selected.
    initial_val = menu->currentText();
}

void EntryItem::font(const QFont& new_font)
{
    menu->setFont(new_font);
}

}  // namespace velquin
