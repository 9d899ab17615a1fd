#include "widgets/DialogProvider.h"

#include <QColorDialog>
#include <QFileDialog>

namespace velquin {

// Qt's own file dialog: the same on every desktop, and it can be driven from the keyboard.
QString QtDialogProvider::openFileName(QWidget* parent, const QString& title, const QString& filters)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), filters, nullptr, QFileDialog::DontUseNativeDialog);
}

QString QtDialogProvider::saveFileName(QWidget* parent, const QString& title, const QString& filters)
{
    return QFileDialog::getSaveFileName(parent, title, QString(), filters, nullptr, QFileDialog::DontUseNativeDialog);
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
