// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/DialogProvider.h"

#include "cli/PathText.h"
#include "widgets/RecentStore.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace velquin {

namespace {

// The dialog's choice as the file it names, also where the name is not UTF-8.
QString chosenFile(const QString& chosen)
{
    return chosen.isEmpty() ? chosen : qtPath(chosenPath(chosen));
}

}  // namespace

// Qt's own file dialog: the same on every desktop, and it can be driven from the keyboard. It
// starts in the folder last used, also in an earlier run.
QString QtDialogProvider::openFileName(QWidget* parent, const QString& title, const QString& filters)
{
    return RecentStore::rememberFolderOf(
        chosenFile(QFileDialog::getOpenFileName(parent, title, RecentStore::lastFolder(), filters, nullptr,
                                                QFileDialog::DontUseNativeDialog)));
}

QStringList QtDialogProvider::openFileNames(QWidget* parent, const QString& title, const QString& filters)
{
    QStringList chosen = QFileDialog::getOpenFileNames(parent, title, RecentStore::lastFolder(), filters, nullptr,
                                                       QFileDialog::DontUseNativeDialog);
    for (QString& file : chosen)
        file = chosenFile(file);
    if (!chosen.isEmpty())
        RecentStore::rememberFolderOf(chosen.front());
    return chosen;
}

QString QtDialogProvider::existingFolder(QWidget* parent, const QString& title)
{
    QString chosen =
        chosenFile(QFileDialog::getExistingDirectory(parent, title, RecentStore::lastFolder(),
                                                     QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog));
    if (!chosen.isEmpty())
        RecentStore::rememberFolderOf(chosen);  // the next folder is likely its neighbour
    return chosen;
}

std::optional<QString> QtDialogProvider::askText(QWidget* parent, const QString& title, const QString& label,
                                                 const QString& text)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

QString QtDialogProvider::saveFileName(QWidget* parent, const QString& title, const QString& filters)
{
    // The question comes from the command, about the name it writes, so it is asked once.
    return RecentStore::rememberFolderOf(
        chosenFile(QFileDialog::getSaveFileName(parent, title, RecentStore::lastFolder(), filters, nullptr,
                                                QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite)));
}

bool QtDialogProvider::confirmOverwrite(QWidget* parent, const QString& path)
{
    // No is the default: Return or Escape keep the file.
    return QMessageBox::question(parent, QObject::tr("Replace File"),
                                 QObject::tr("%1 already exists.\nDo you want to replace it?")
                                     .arg(QDir::toNativeSeparators(path)),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtDialogProvider::chooseColor(QWidget* parent, const QString& title)
{
    const QColor color = QColorDialog::getColor(QColor(), parent, title);
    if (!color.isValid())
        return std::nullopt;
    return color.name();
}

std::optional<ExportChoice> QtDialogProvider::exportChoice(QWidget* parent, const ExportChoice& suggested,
                                                           const ExportCheck& check)
{
    ExportDialog dialog(suggested, check, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

}  // namespace velquin
