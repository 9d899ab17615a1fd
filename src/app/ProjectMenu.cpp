// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ProjectMenu.h"

#include "presenter/MainPresenter.h"

#include <QAction>
#include <QMenu>

namespace velquin {

// Ctrl+S saves the plot and Ctrl+O opens a pattern: the projects take the shifted keys.
ProjectMenu::ProjectMenu(QMenu* file, MainPresenter& presenter) : QObject(file)
{
    file->addAction(tr("Open Project…"), &presenter, &MainPresenter::open_project)
        ->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
    file->addAction(tr("Save Project"), &presenter, &MainPresenter::save_project)
        ->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    file->addAction(tr("Save Project As…"), &presenter, &MainPresenter::save_project_as);
}

}  // namespace velquin
