// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "presenter/MainPresenter.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QMenu;

namespace velquin {

// The Plot menu's entries for how a series is drawn: map or waterfall, the colour map, what the
// colour shows and how, the waterfall's step and calculated curves, the series axis' title and a
// labels file. Each choice is the presenter's, by the setting's word, and the presenter draws the
// series shown again; the entries that ask for a value are the presenter's commands.
class SeriesMenu : public QObject {
    Q_OBJECT
public:
    // Adds the entries to `plot`; `presenter` outlives the menu.
    SeriesMenu(QMenu* plot, MainPresenter& presenter);

private:
    // Adds checkable entries, one of which is checked, that set one setting: the captions name
    // the setting's words in the order its row gives them.
    void addChoices(QMenu* menu, std::string_view key, const QStringList& captions);
    void addToggle(QMenu* menu, std::string_view key);

    MainPresenter& presenter_;
};

}  // namespace velquin
