// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "draw/FigureCanvas.h"
#include "plotarea/MarginsDialog.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace velquin;
using namespace velquin::test;

namespace {

enum Box { Left, Bottom, Right, Top };

struct Boxes {
    explicit Boxes(MarginsDialog& dialog) : all(dialog.findChildren<QDoubleSpinBox*>()) {}
    QDoubleSpinBox* operator[](Box box) const { return all.at(box); }
    QList<QDoubleSpinBox*> all;
};

void typeInto(QDoubleSpinBox* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

}  // namespace

TEST(MarginsDialog, RightStaysRightOfLeftAndTopAboveBottom)
{
    struct Case {
        Box box;
        const char* value;
    };
    // Defaults: left 0.18, bottom 0.23, right 0.96, top 0.91.
    const Case cases[] = {{Left, "0.99"}, {Right, "0.05"}, {Bottom, "0.95"}, {Top, "0.1"},
                          {Left, "1"},    {Right, "0"},    {Bottom, "1"},    {Top, "0"}};
    for (const bool typed : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(typed ? "typed " : "set ") + c.value + " in box " + std::to_string(c.box));
            auto canvas = patternCanvas(100);
            MarginsDialog dialog(canvas.get());
            const Boxes boxes(dialog);
            ASSERT_EQ(boxes.all.size(), 4);
            if (typed)
                typeInto(boxes[c.box], c.value);
            else
                boxes[c.box]->setValue(QString(c.value).toDouble());

            EXPECT_GE(boxes[Right]->value() - boxes[Left]->value(), MarginsDialog::kMinimumSpan - 1e-9);
            EXPECT_GE(boxes[Top]->value() - boxes[Bottom]->value(), MarginsDialog::kMinimumSpan - 1e-9);
            // The axes are what the dialog shows, and keep a width and a height.
            const FigureCanvas::Fraction f = canvas->axesFraction();
            EXPECT_NEAR(f.left, boxes[Left]->value(), 1e-9);
            EXPECT_NEAR(f.left + f.width, boxes[Right]->value(), 1e-9);
            EXPECT_NEAR(f.bottom, boxes[Bottom]->value(), 1e-9);
            EXPECT_NEAR(f.bottom + f.height, boxes[Top]->value(), 1e-9);
            EXPECT_GT(canvas->axesPixels().width(), 0);
            EXPECT_GT(canvas->axesPixels().height(), 0);
        }
    }
}

TEST(MarginsDialog, ResetBringsBackTheRectangleItOpenedWith)
{
    auto canvas = patternCanvas(100);
    const QRect original = canvas->axesPixels();
    MarginsDialog dialog(canvas.get());
    const Boxes boxes(dialog);
    // Moved so far that the old values lie outside the new bounds.
    boxes[Right]->setValue(0.3);
    boxes[Left]->setValue(0.1);
    boxes[Top]->setValue(0.4);
    boxes[Bottom]->setValue(0.05);
    ASSERT_NE(canvas->axesPixels(), original);
    QPushButton* reset = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        reset = button->text().contains("Reset") ? button : reset;
    ASSERT_NE(reset, nullptr);
    reset->click();
    EXPECT_EQ(canvas->axesPixels(), original);
    EXPECT_NEAR(boxes[Right]->value(), 0.96, 1e-9);
}
