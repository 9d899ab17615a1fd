/*
 * Shows the edges of a canvas's axes rectangle in four spin boxes and redraws the canvas at each
 * change. The canvas works with a left and bottom edge plus a width and height, so the constructor
 * adds to get the right and top edges and apply subtracts again. Close keeps what is shown; Reset
 * puts back the values read on opening.
 */
#include "plot/MarginsDialog.h"

#include "plot/FigureCanvas.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

namespace velquin {

MarginsDialog::MarginsDialog(FigureCanvas* canvas, QWidget* parent) : QDialog(parent), canvas_(canvas)
{
    setWindowTitle(tr("Figure margins"));
    auto* form = new QFormLayout(this);
    auto spin = [this, form](const QString& caption, double value) {
        auto* box = new QDoubleSpinBox(this);
        box->setRange(0.0, 1.0);
        box->setDecimals(3);
        box->setSingleStep(0.01);
        box->setValue(value);
        form->addRow(caption, box);
        // Connected after setValue, so that filling one box does not call apply while other box
        // pointers are still unset.
        connect(box, &QDoubleSpinBox::valueChanged, this, &MarginsDialog::apply);
        return box;
    };
    const FigureCanvas::Fraction f = canvas->axesFraction();
    left_ = spin(tr("Left"), f.left);
    bottom_ = spin(tr("Bottom"), f.bottom);
    right_ = spin(tr("Right"), f.left + f.width);
    top_ = spin(tr("Top"), f.bottom + f.height);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Reset, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, this, [this, f] {
        left_->setValue(f.left);
        bottom_->setValue(f.bottom);
        right_->setValue(f.left + f.width);
        top_->setValue(f.bottom + f.height);
    });
    form->addRow(buttons);
}

void MarginsDialog::apply()
{
    // Keep the rectangle at least one step wide so the axes never vanish.
    const double left = left_->value(), bottom = bottom_->value();
    // With left at 0.30 and right at 0.20, right counts as 0.31 here, though its box still shows
    // 0.20.
    const double right = std::max(right_->value(), left + 0.01);
    const double top = std::max(top_->value(), bottom + 0.01);
    canvas_->setAxesFraction({left, bottom, right - left, top - bottom});
    canvas_->replot();
}

}  // namespace velquin
