// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "widgets/GridPlacement.h"

#include <QStringList>

#include <memory>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace velquin {

// A captioned single-line field on a window grid: the caption one column left of the entry,
// spanning as many columns. It can also show an option menu in the entry's cell.
class EntryItem {
public:
    enum class State { Normal, Disabled };
    struct Options {
        int row = 0;
        int column = 1;  // at least 1: the caption needs the column to its left
        int padx = 10;
        int pady = 6;
        int width = 20;  // characters
        int columnspan = 1;
        State state = State::Normal;
        int ipadx = 0;
        QStringList options{QStringLiteral("0")};
    };

    // Creates the caption, the entry and the option menu; places none of them. Refused when the
    // column leaves no room for the caption.
    static Result<std::unique_ptr<EntryItem>> create(QGridLayout* parent, const QString& name, Options options);

    void create_EntryItem(int padx_label = 10, int pady_label = 6, int ipadx_label = 0);
    void set_name(const QString& new_name = QStringLiteral("NaN"));
    QString get_name() const;
    // Erases the text; like any edit, this does nothing while the entry is disabled.
    void delete_text();
    void entry_forget();
    void set_entry();
    void set_label(int padx_label = 10, int pady_label = 6, int ipadx_label = 0);
    void create_MenuOption();
    void set_menu(const QString& name);
    void font(const QFont& new_font);

    QString name;
    Options options;
    QString initial_val;  // the option menu's current choice
    QLineEdit* entry;
    QLabel* label;
    QComboBox* menu;

private:
    EntryItem(QGridLayout* parent, const QString& name, Options options);
    GridCell entryCell() const;
    QGridLayout* grid_;
};

}  // namespace velquin
