#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;

namespace velquin {

// What File > Export Figure… asks for: the file (its extension says the format) and the
// resolution as typed, in dots per inch.
struct ExportChoice {
    QString path;
    QString resolution;
};

// The Export Figure dialog: format, resolution (100, 300, 600 or any number typed) and the file.
// Choosing a format sets the file's extension; raster formats take the resolution, vector ones
// do not need it.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    // Offers `suggested` as the file; its extension chooses the format shown first.
    explicit ExportDialog(const QString& suggested, QWidget* parent = nullptr);

    ExportChoice choice() const;

private:
    void formatChosen();
    void browse();

    QComboBox* format_;
    QComboBox* resolution_;
    QLineEdit* path_;
};

}  // namespace velquin
