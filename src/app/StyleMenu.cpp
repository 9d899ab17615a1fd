// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/StyleMenu.h"

#include "presenter/MainPresenter.h"
#include "session/StylePresets.h"

#include <QMenu>

namespace velquin {

StyleMenu::StyleMenu(QMenu* file, MainPresenter& presenter) : QObject(file)
{
    MainPresenter* p = &presenter;
    file->addAction(tr("Load Style…"), p, &MainPresenter::load_style);
    QMenu* presets = file->addMenu(tr("Style Presets"));
    for (const StylePreset& preset : stylePresets()) {
        const QString name = QString::fromStdString(preset.name);
        presets->addAction(QStringLiteral("%1 — %2").arg(name, QString::fromStdString(preset.caption)), p,
                           [p, name] { p->applyPreset(name); });
    }
    file->addAction(tr("Save Style…"), p, &MainPresenter::save_style);
}

}  // namespace velquin
