// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "presenter/ExportChoice.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velquin {

// The questions the presenter asks the user, each in a dialog of the window. An empty answer (or
// none) means cancelled. Tests answer them without any dialog.
class MainDialogs {
public:
    virtual ~MainDialogs() = default;

    virtual QString askOpenFile(const QString& title, const QString& filters) = 0;
    virtual QStringList askOpenFiles(const QString& title, const QString& filters) = 0;
    virtual QString askFolder(const QString& title) = 0;
    // A file to write; an existing one is confirmed with confirmOverwrite() once the name written is known.
    virtual QString askSaveFile(const QString& title, const QString& filters) = 0;
    // Whether the existing file at `path` may be replaced; false keeps it.
    virtual bool confirmOverwrite(const QString& path) = 0;
    // A line of text, offered as `text` first.
    virtual std::optional<QString> askText(const QString& title, const QString& label, const QString& text) = 0;
    // A #rrggbb colour.
    virtual std::optional<QString> askColor(const QString& title) = 0;
    // The file and resolution of an export; `check` refuses a choice while the dialog stays open.
    virtual std::optional<ExportChoice> askExport(const ExportChoice& suggested, const ExportCheck& check) = 0;
    // The next file dialogs start in `folder`.
    virtual void startIn(const QString& folder) = 0;
};

}  // namespace velquin
