#include "TestSupport.h"

#include "draw/MathTextQt.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace velquin;
using namespace velquin::test;

namespace {

QTextCharFormat::VerticalAlignment alignmentAt(QTextDocument& document, int position)
{
    QTextCursor cursor(&document);
    cursor.setPosition(position + 1);  // the format of the character before the cursor
    return cursor.charFormat().verticalAlignment();
}

QFont labelFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    return font;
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
        EXPECT_LT(document->size().height(), 4 * font.pixelSize());
    }

    // Every part keeps its own script, at the start and at the end alike.
    const std::unique_ptr<QTextDocument> parts = mathTextDocument(repeated("$a_b$", 20000), font);
    for (int part : {0, 19999}) {
        EXPECT_EQ(alignmentAt(*parts, 2 * part), QTextCharFormat::AlignNormal) << part;
        EXPECT_EQ(alignmentAt(*parts, 2 * part + 1), QTextCharFormat::AlignSubScript) << part;
    }
}
