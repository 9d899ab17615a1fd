// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "session/KeptFigures.h"
#include "widgets/RecentStore.h"

#include <QMenu>

#include <memory>

namespace velquin {

// File > Open Recent: the last figure of the previous run, the patterns and projects and then the
// style files last opened, newest first, and an entry that clears both lists. It is filled afresh each time it opens,
// so it shows what another running window opened too, and a file that no longer exists is marked as such. The window
// opens what is chosen; a file that no longer exists leaves the list instead.
class RecentMenu : public QMenu {
    Q_OBJECT
public:
    explicit RecentMenu(const QString& title, QWidget* parent = nullptr);

    // Where this window keeps its last figure as a project: the user's data folder.
    static std::unique_ptr<KeptFigures> keptFigures();
    // The figure an earlier run kept, offered at the top of the menu; empty offers none.
    void offerLastFigure(const QString& path);

    // Fills the menu from the stored lists. Only when the menu is about to show: never while one
    // of its entries is being chosen, which would delete the entry under its own signal.
    void refresh();

signals:
    void patternChosen(const QString& path);
    void styleChosen(const QString& path);
    // The chosen file no longer exists, and it has left the list.
    void goneChosen(const QString& path);

private:
    void addEntries(RecentStore::Kind kind, const QStringList& paths);

    QString offered_;
};

}  // namespace velquin
