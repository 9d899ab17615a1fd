#pragma once

#include <QDialog>

class QDoubleSpinBox;

namespace velquin {

class FigureCanvas;

// Moves the axes rectangle of the shown figure while the values change. The graph settings
// stay as they are: the next drawing uses them again.
class MarginsDialog : public QDialog {
    Q_OBJECT
public:
    MarginsDialog(FigureCanvas* canvas, QWidget* parent = nullptr);

private:
    void apply();

    FigureCanvas* canvas_;
    QDoubleSpinBox* left_;
    QDoubleSpinBox* bottom_;
    QDoubleSpinBox* right_;
    QDoubleSpinBox* top_;
};

}  // namespace velquin
