#include "widgets/ExportDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velquin {

namespace {

struct Format {
    const char* name;
    const char* extension;
    bool raster;
};

const Format kFormats[] = {
    {"PNG", "png", true}, {"JPEG", "jpg", true}, {"TIFF", "tif", true}, {"PDF", "pdf", false}, {"SVG", "svg", false},
};

const char* const kResolutions[] = {"100", "300", "600"};

}  // namespace

QString resolvedExportPath(const QString& typed, const QString& offered)
{
    return QDir::cleanPath(QFileInfo(offered).absoluteDir().absoluteFilePath(typed.trimmed()));
}

ExportDialog::ExportDialog(const QString& suggested, ExportCheck check, QWidget* parent)
    : QDialog(parent), suggested_(suggested), check_(std::move(check))
{
    setWindowTitle(tr("Export Figure"));
    auto* form = new QFormLayout(this);

    format_ = new QComboBox(this);
    for (const Format& f : kFormats)
        format_->addItem(QString::fromLatin1(f.name));
    form->addRow(tr("Format"), format_);

    resolution_ = new QComboBox(this);
    resolution_->setEditable(true);
    for (const char* dpi : kResolutions)
        resolution_->addItem(QString::fromLatin1(dpi));
    // Typed numbers stay as typed: no completion of "10" to "100", and no new list entries.
    resolution_->setCompleter(nullptr);
    resolution_->setInsertPolicy(QComboBox::NoInsert);
    resolution_->setCurrentIndex(1);  // 300 dots per inch: what journals ask of a figure
    form->addRow(tr("Resolution (dots per inch)"), resolution_);

    auto* fileRow = new QHBoxLayout;
    path_ = new QLineEdit(this);
    path_->setMinimumWidth(360);
    path_->setText(suggested);
    auto* browse = new QPushButton(tr("Browse…"), this);
    fileRow->addWidget(path_);
    fileRow->addWidget(browse);
    form->addRow(tr("File"), fileRow);

    refusal_ = new QLabel(this);
    refusal_->setWordWrap(true);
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

    const QString suffix = QFileInfo(suggested).suffix().toLower();
    for (int i = 0; i < int(std::size(kFormats)); ++i)
        if (suffix == QLatin1String(kFormats[i].extension))
            format_->setCurrentIndex(i);
    connect(format_, &QComboBox::currentIndexChanged, this, &ExportDialog::formatChosen);
    connect(browse, &QPushButton::clicked, this, &ExportDialog::browse);
    connect(buttons, &QDialogButtonBox::accepted, this, &ExportDialog::exportIfTaken);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(path_, &QLineEdit::textChanged, this,
            [this](const QString& text) { export_->setEnabled(!text.trimmed().isEmpty()); });
}

ExportChoice ExportDialog::choice() const
{
    return {path_->text().trimmed(), resolution_->currentText()};
}

void ExportDialog::exportIfTaken()
{
    const QString refusal = check_ ? check_(choice()) : QString();
    if (refusal.isEmpty()) {
        accept();
        return;
    }
    refusal_->setText(refusal);
    refusal_->show();
}

void ExportDialog::formatChosen()
{
    const Format& f = kFormats[format_->currentIndex()];
    resolution_->setEnabled(f.raster);
    const QFileInfo info(path_->text());
    const QString base = info.suffix().isEmpty() ? path_->text() : path_->text().chopped(info.suffix().size() + 1);
    path_->setText(base + QLatin1Char('.') + QLatin1String(f.extension));
}

void ExportDialog::browse()
{
    const Format& f = kFormats[format_->currentIndex()];
    const QString filter = QStringLiteral("%1 (*.%2)").arg(QLatin1String(f.name), QLatin1String(f.extension));
    // The export asks before replacing the file it finally writes, so the file dialog does not.
    const QString chosen =
        QFileDialog::getSaveFileName(this, tr("Export Figure"), resolvedExportPath(path_->text(), suggested_), filter,
                                     nullptr, QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    if (!chosen.isEmpty())
        path_->setText(chosen);
}

}  // namespace velquin
