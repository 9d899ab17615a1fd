#pragma once

#include "widgets/ExportDialog.h"

#include <QString>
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
    // A file to write, or empty when cancelled; an existing file is confirmed before it is returned.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& filters) = 0;
    // A #rrggbb colour, or nothing when cancelled.
    virtual std::optional<QString> chooseColor(QWidget* parent, const QString& title) = 0;
    // The file, format and resolution of an export, or nothing when cancelled; `suggested` is
    // the file offered first.
    virtual std::optional<ExportChoice> exportChoice(QWidget* parent, const QString& suggested) = 0;
};

// The toolkit's own dialogs, modal to their parent.
class QtDialogProvider : public DialogProvider {
public:
    QString openFileName(QWidget* parent, const QString& title, const QString& filters) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& filters) override;
    std::optional<QString> chooseColor(QWidget* parent, const QString& title) override;
    std::optional<ExportChoice> exportChoice(QWidget* parent, const QString& suggested) override;
};

}  // namespace velquin
