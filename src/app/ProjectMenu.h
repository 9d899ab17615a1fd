// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QMenu;

namespace velquin {

class MainPresenter;

// The File menu's project entries: Open Project…, Save Project and Save Project As….
class ProjectMenu : public QObject {
    Q_OBJECT
public:
    ProjectMenu(QMenu* file, MainPresenter& presenter);
};

}  // namespace velquin
