// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "draw/FigureCanvas.h"
#include "figure/SettingTable.h"

#include <QDialog>

class QDoubleSpinBox;

namespace velquin {

// Moves the axes rectangle of the shown figure while the values change. The graph settings
// stay as they are: the next drawing uses them again. Right stays above Left and Top above
// Bottom, so the axes always keep a width and a height.
class MarginsDialog : public QDialog {
    Q_OBJECT
public:
    MarginsDialog(FigureCanvas* canvas, QWidget* parent = nullptr);

    // The narrowest axes rectangle, as a fraction of the figure.
    static constexpr double kMinimumSpan = kMinAxesShare;

private:
    void showFraction(const FigureCanvas::Fraction& fraction);
    void followBounds();
    void apply();

    FigureCanvas* canvas_;
    QDoubleSpinBox* left_;
    QDoubleSpinBox* bottom_;
    QDoubleSpinBox* right_;
    QDoubleSpinBox* top_;
};

}  // namespace velquin
