// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "draw/FontResolver.h"
#include "draw/MathTextQt.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace velquin;
using namespace velquin::test;

namespace {

// Below the baseline, on it or above it.
int shiftAt(QTextDocument& document, int position)
{
    QTextCursor cursor(&document);
    cursor.setPosition(position + 1);  // the format of the character before the cursor
    const double offset = cursor.charFormat().baselineOffset();
    return offset < 0 ? -1 : offset > 0 ? 1 : 0;
}

QFont labelFont()
{
    return figureFont("DejaVu Sans", 16);
}

}  // namespace

// Sizes far beyond any label: a layout slower than linear would hang the test run here.
TEST(MathTextLayout, HostileLabelsAreSetOnOneLine)
{
    struct Case {
        const char* name;
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {"20,000 scripted parts", repeated("$a_b$", 20000), repeated("ab", 20000)},
        {"10,000 dollars", QString(10000, '$'), QString()},
        {"10,001 dollars", QString(10001, '$'), QString(10001, '$')},
        {"5,000 nested braces", "$" + QString(5000, '{') + "x" + QString(5000, '}') + "$",
         QString(5000 - 32, '{') + "x" + QString(5000 - 32, '}')},
        {"5,000 nested scripts", "$" + repeated("a_{b^{", 2500) + "x" + QString(5000, '}') + "$", QString()},
    };
    const QFont font = labelFont();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QTextDocument> document = mathTextDocument(c.text, font);
        if (!c.shown.isNull()) {
            EXPECT_EQ(document->toPlainText(), c.shown);
        }
        ASSERT_EQ(document->blockCount(), 1);
        const QTextLayout* layout = document->firstBlock().layout();
        ASSERT_NE(layout, nullptr);
        document->size();  // lays the document out
        EXPECT_LE(layout->lineCount(), 1);
        EXPECT_LT(document->size().height(), 4 * QFontMetricsF(font).height());
    }

    // Every part keeps its own script, at the start and at the end alike.
    const std::unique_ptr<QTextDocument> parts = mathTextDocument(repeated("$a_b$", 20000), font);
    for (int part : {0, 19999}) {
        EXPECT_EQ(shiftAt(*parts, 2 * part), 0) << part;
        EXPECT_EQ(shiftAt(*parts, 2 * part + 1), -1) << part;
    }
}
