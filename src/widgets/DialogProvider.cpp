#include "widgets/DialogProvider.h"

#include "widgets/RecentStore.h"

#include <QColorDialog>
#include <QFileDialog>

namespace velquin {

// Qt's own file dialog: the same on every desktop, and it can be driven from the keyboard. It
// starts in the folder last used, also in an earlier run.
QString QtDialogProvider::openFileName(QWidget* parent, const QString& title, const QString& filters)
{
    return RecentStore::rememberFolderOf(QFileDialog::getOpenFileName(parent, title, RecentStore::lastFolder(), filters,
                                                                      nullptr, QFileDialog::DontUseNativeDialog));
}

QString QtDialogProvider::saveFileName(QWidget* parent, const QString& title, const QString& filters)
{
    return RecentStore::rememberFolderOf(QFileDialog::getSaveFileName(parent, title, RecentStore::lastFolder(), filters,
                                                                      nullptr, QFileDialog::DontUseNativeDialog));
}

std::optional<QString> QtDialogProvider::chooseColor(QWidget* parent, const QString& title)
{
    const QColor color = QColorDialog::getColor(QColor(), parent, title);
    if (!color.isValid())
        return std::nullopt;
    return color.name();
}

std::optional<ExportChoice> QtDialogProvider::exportChoice(QWidget* parent, const QString& suggested)
{
    ExportDialog dialog(suggested, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

}  // namespace velquin
