// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "presenter/MainDialogs.h"

class QWidget;

namespace velquin {

class DialogProvider;

// The presenter's questions as dialogs of a window, through the dialogs tests replace.
class WindowDialogs : public MainDialogs {
public:
    // `dialogs` and `parent` outlive this.
    WindowDialogs(DialogProvider& dialogs, QWidget* parent) : dialogs_(dialogs), parent_(parent) {}

    QString askOpenFile(const QString& title, const QString& filters) override;
    QStringList askOpenFiles(const QString& title, const QString& filters) override;
    QString askFolder(const QString& title) override;
    QString askSaveFile(const QString& title, const QString& filters) override;
    bool confirmOverwrite(const QString& path) override;
    std::optional<QString> askText(const QString& title, const QString& label, const QString& text) override;
    std::optional<QString> askColor(const QString& title) override;
    std::optional<ExportChoice> askExport(const ExportChoice& suggested, const ExportCheck& check) override;
    void startIn(const QString& folder) override;

private:
    DialogProvider& dialogs_;
    QWidget* parent_;
};

}  // namespace velquin
