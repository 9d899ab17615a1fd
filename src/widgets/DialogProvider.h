// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "widgets/ExportDialog.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace velquin {

// The dialogs commands ask the user through. Tests replace them so that no command ever
// waits in a real dialog.
class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    // A file to open, or empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& filters) = 0;
    // Files to open together, or none when cancelled.
    virtual QStringList openFileNames(QWidget* parent, const QString& title, const QString& filters) = 0;
    // A folder to open, or empty when cancelled.
    virtual QString existingFolder(QWidget* parent, const QString& title) = 0;
    // A line of text, offered as `text` first, or nothing when cancelled.
    virtual std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label,
                                           const QString& text) = 0;
    // A file to write, or empty when cancelled. An existing file is not confirmed here: the
    // command asks confirmOverwrite() once it knows the name it writes (it may add an extension).
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& filters) = 0;
    // Whether the existing file at `path` may be replaced; false keeps it.
    virtual bool confirmOverwrite(QWidget* parent, const QString& path) = 0;
    // A #rrggbb colour, or nothing when cancelled.
    virtual std::optional<QString> chooseColor(QWidget* parent, const QString& title) = 0;
    // The file, format and resolution of an export, or nothing when cancelled; `suggested` is
    // the file (its extension the format) and resolution offered first. Only a choice `check` takes is returned: a
    // refused one keeps the dialog open with the refusal, so that nothing has to be entered again.
    virtual std::optional<ExportChoice> exportChoice(QWidget* parent, const ExportChoice& suggested,
                                                     const ExportCheck& check) = 0;
};

// The toolkit's own dialogs, modal to their parent.
class QtDialogProvider : public DialogProvider {
public:
    QString openFileName(QWidget* parent, const QString& title, const QString& filters) override;
    QStringList openFileNames(QWidget* parent, const QString& title, const QString& filters) override;
    QString existingFolder(QWidget* parent, const QString& title) override;
    std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label,
                                   const QString& text) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& filters) override;
    bool confirmOverwrite(QWidget* parent, const QString& path) override;
    std::optional<QString> chooseColor(QWidget* parent, const QString& title) override;
    std::optional<ExportChoice> exportChoice(QWidget* parent, const ExportChoice& suggested,
                                             const ExportCheck& check) override;
};

}  // namespace velquin
