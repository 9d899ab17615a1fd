// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QMenu;

namespace velquin {

class MainPresenter;

// The File menu's style entries: Load Style…, the Style Presets shipped with Velquin, and Save Style….
class StyleMenu : public QObject {
    Q_OBJECT
public:
    // Adds the entries to `file`; `presenter` outlives the menu.
    StyleMenu(QMenu* file, MainPresenter& presenter);
};

}  // namespace velquin
