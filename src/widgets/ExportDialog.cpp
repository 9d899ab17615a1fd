// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgets/ExportDialog.h"

#include "session/ExportPlan.h"
#include "session/ExportTarget.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velquin {

namespace {

// Asks for the format, resolution and file of an export and accepts only a choice that check_
// takes. The path text is the centre: choosing a format rewrites its extension, browse() replaces
// it and choice() reads it back. The Export button runs exportIfTaken(), which either accepts the
// dialog or shows the refusal and leaves it open. The format menu lists kImageFormats in order, so
// its index is also the index into that table.
const char* const kResolutions[] = {"100", "300", "600"};

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace

QString resolvedExportPath(const QString& typed, const QString& offered)
{
    // The inner call takes std::string and is another overload, not a recursion. encodeName() and
    // decodeName() convert to and from the file system's bytes, and the folder of offered goes
    // along as an absolute path.
    return QFile::decodeName(QByteArray::fromStdString(
        resolvedExportPath(QFile::encodeName(typed.trimmed()).toStdString(),
                           QFile::encodeName(QFileInfo(offered).absolutePath()).toStdString())));
}

ExportDialog::ExportDialog(const ExportChoice& suggested, ExportCheck check, QWidget* parent)
    : QDialog(parent), suggested_(suggested.path), check_(std::move(check))
{
    setWindowTitle(tr("Export Figure"));
    auto* form = new QFormLayout(this);

    format_ = new QComboBox(this);
    for (const ImageFormatInfo& f : kImageFormats)
        format_->addItem(latin1(f.name));
    form->addRow(tr("Format"), format_);

    resolution_ = new QComboBox(this);
    resolution_->setEditable(true);
    for (const char* dpi : kResolutions)
        resolution_->addItem(QString::fromLatin1(dpi));
    // Typed numbers stay as typed: no completion of "10" to "100", and no new list entries.
    resolution_->setCompleter(nullptr);
    resolution_->setInsertPolicy(QComboBox::NoInsert);
    resolution_->setCurrentIndex(1);  // 300 dots per inch: what journals ask of a figure
    // In an editable box setCurrentText() also takes a number that is not in the list, so a
    // suggested 250 shows as it is.
    if (!suggested.resolution.isEmpty())
        resolution_->setCurrentText(suggested.resolution);
    form->addRow(tr("Resolution (dots per inch)"), resolution_);

    auto* fileRow = new QHBoxLayout;
    path_ = new QLineEdit(this);
    path_->setMinimumWidth(360);
    path_->setText(suggested.path);
    auto* browse = new QPushButton(tr("Browse…"), this);
    fileRow->addWidget(path_);
    fileRow->addWidget(browse);
    form->addRow(tr("File"), fileRow);

    refusal_ = new QLabel(this);
    refusal_->setWordWrap(true);
    // Plain text, so that a "<" in a message or file name is not read as markup.
    refusal_->setTextFormat(Qt::PlainText);
    QPalette warning = refusal_->palette();
    warning.setColor(QPalette::WindowText, QColor(0xa0, 0x10, 0x10));
    refusal_->setPalette(warning);
    refusal_->hide();
    form->addRow(refusal_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    export_ = buttons->button(QDialogButtonBox::Ok);
    export_->setText(tr("Export"));
    form->addRow(buttons);

    // Selected before the connect below, so formatChosen() does not run and the suggested path
    // stays as given. "fig.PDF" is compared as "pdf", and only with the first extension of each
    // format; without a match the first format stays selected.
    const QString suffix = QFileInfo(suggested.path).suffix().toLower();
    for (int i = 0; i < int(kImageFormats.size()); ++i)
        if (suffix == latin1(kImageFormats[i].extensions.front()))
            format_->setCurrentIndex(i);
    connect(format_, &QComboBox::currentIndexChanged, this, &ExportDialog::formatChosen);
    connect(browse, &QPushButton::clicked, this, &ExportDialog::browse);
    connect(buttons, &QDialogButtonBox::accepted, this, &ExportDialog::exportIfTaken);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Blanks alone count as no name, since choice() trims them away.
    connect(path_, &QLineEdit::textChanged, this,
            [this](const QString& text) { export_->setEnabled(!text.trimmed().isEmpty()); });
}

ExportChoice ExportDialog::choice() const
{
    // The path is the typed one, not yet resolved to a folder, and the resolution is plain text
    // that the check has to judge.
    return {path_->text().trimmed(), resolution_->currentText()};
}

void ExportDialog::exportIfTaken()
{
    const Result<void> taken = check_ ? check_(choice()) : Result<void>();
    if (taken) {
        accept();
        return;
    }
    refusal_->setText(QString::fromStdString(taken.error().message()));
    refusal_->show();
}

void ExportDialog::formatChosen()
{
    const ImageFormatInfo& f = kImageFormats[std::size_t(format_->currentIndex())];
    resolution_->setEnabled(f.raster);
    const QFileInfo info(path_->text());
    // Only the part after the last dot is replaced: "fig.v2.png" loses the 4 characters ".png" and
    // becomes "fig.v2.pdf" where the new extension is pdf. A name without a suffix just gains one.
    const QString base = info.suffix().isEmpty() ? path_->text() : path_->text().chopped(info.suffix().size() + 1);
    path_->setText(base + QLatin1Char('.') + latin1(f.extensions.front()));
}

void ExportDialog::browse()
{
    const QString filter =
        QString::fromStdString(imageChooserFilter(kImageFormats[std::size_t(format_->currentIndex())]));
    // The export asks before replacing the file it finally writes, so the file dialog does not.
    const QString chosen =
        QFileDialog::getSaveFileName(this, tr("Export Figure"), resolvedExportPath(path_->text(), suggested_), filter,
                                     nullptr, QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    // Cancelling gives an empty name, and the typed path stays.
    if (!chosen.isEmpty())
        path_->setText(chosen);
}

}  // namespace velquin
