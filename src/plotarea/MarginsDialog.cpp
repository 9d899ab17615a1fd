// SPDX-License-Identifier: GPL-3.0-or-later

#include "plotarea/MarginsDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSignalBlocker>

namespace velquin {

MarginsDialog::MarginsDialog(FigureCanvas* canvas, QWidget* parent) : QDialog(parent), canvas_(canvas)
{
    setWindowTitle(tr("Figure margins"));
    auto* form = new QFormLayout(this);
    auto spin = [this, form](const QString& caption) {
        auto* box = new QDoubleSpinBox(this);
        box->setDecimals(3);
        box->setSingleStep(0.01);
        form->addRow(caption, box);
        // The bounds are updated first, so that apply reads values already held to them.
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] {
            followBounds();
            apply();
        });
        return box;
    };
    left_ = spin(tr("Left"));
    bottom_ = spin(tr("Bottom"));
    right_ = spin(tr("Right"));
    top_ = spin(tr("Top"));
    const FigureCanvas::Fraction original = canvas->axesFraction();
    // Needs all four boxes, and replaces their default ranges. Their signals are blocked
    // meanwhile, so opening the dialog does not redraw the figure.
    showFraction(original);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Reset, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, this, [this, original] {
        // With the signals blocked the canvas hears nothing of the new values, so apply follows:
        // one redraw instead of four.
        showFraction(original);
        apply();
    });
    form->addRow(buttons);
}

void MarginsDialog::showFraction(const FigureCanvas::Fraction& fraction)
{
    // All four at once: one at a time, the bounds the others set would clip it.
    const QSignalBlocker blockLeft(left_), blockBottom(bottom_), blockRight(right_), blockTop(top_);
    // Bounds left over from the earlier values would clip the new ones.
    for (QDoubleSpinBox* box : {left_, bottom_, right_, top_})
        box->setRange(0.0, 1.0);
    left_->setValue(fraction.left);
    bottom_->setValue(fraction.bottom);
    right_->setValue(fraction.left + fraction.width);
    top_->setValue(fraction.bottom + fraction.height);
    followBounds();
}

// Each edge may come within one span of its partner's value. If the span were 0.1, left 0.3 and
// right 0.8 would let right run from 0.4 to 1 and left from 0 to 0.7. The min and max keep the
// bounds themselves within 0 to 1.
void MarginsDialog::followBounds()
{
    // setRange can change a value, and its signal would call this method again.
    const QSignalBlocker blockLeft(left_), blockBottom(bottom_), blockRight(right_), blockTop(top_);
    right_->setRange(std::min(left_->value() + kMinimumSpan, 1.0), 1.0);
    left_->setRange(0.0, std::max(right_->value() - kMinimumSpan, 0.0));
    top_->setRange(std::min(bottom_->value() + kMinimumSpan, 1.0), 1.0);
    bottom_->setRange(0.0, std::max(top_->value() - kMinimumSpan, 0.0));
}

void MarginsDialog::apply()
{
    const double left = left_->value(), bottom = bottom_->value();
    canvas_->setAxesFraction({left, bottom, right_->value() - left, top_->value() - bottom});
    canvas_->replot();
}

}  // namespace velquin
