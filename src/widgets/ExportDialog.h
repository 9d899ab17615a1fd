// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "presenter/ExportChoice.h"

#include <QDialog>
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velquin {

// The file a typed name stands for: a relative name is taken in the folder of `offered`, the
// file the dialog offered, never in the program's working folder.
QString resolvedExportPath(const QString& typed, const QString& offered);

// The Export Figure dialog: format, resolution (100, 300, 600 or any number typed) and the file.
// Choosing a format sets the file's extension; raster formats take the resolution, vector ones
// do not need it. Export closes the dialog only with a choice `check` takes; otherwise the
// refusal is shown in the dialog and everything entered stays.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    // Offers `suggested`'s file, whose extension chooses the format shown first, and its
    // resolution (300 when it has none).
    explicit ExportDialog(const ExportChoice& suggested, ExportCheck check = {}, QWidget* parent = nullptr);

    ExportChoice choice() const;

    QComboBox* formatBox() const { return format_; }
    QComboBox* resolutionBox() const { return resolution_; }
    QLineEdit* pathEdit() const { return path_; }
    // Why the last choice was refused; hidden until one is.
    QLabel* refusalLabel() const { return refusal_; }
    QPushButton* exportButton() const { return export_; }

private:
    void formatChosen();
    void browse();
    void exportIfTaken();

    QString suggested_;
    ExportCheck check_;
    QComboBox* format_;
    QComboBox* resolution_;
    QLineEdit* path_;
    QLabel* refusal_;
    QPushButton* export_;
};

}  // namespace velquin
