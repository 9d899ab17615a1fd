// SPDX-License-Identifier: GPL-3.0-or-later

#include "draw/MathTextQt.h"

#include "draw/FontResolver.h"
#include "figure/MathText.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <vector>

namespace velquin {

namespace {

// A figure font at `points`, in whole pixels of a device with `scale` pixels per figure pixel.
QFont sized(const QFont& font, double points, double scale)
{
    QFont result = font;
    result.setPixelSize(std::max(1, qRound(pointsToFigurePixels(points) * scale)));
    return result;
}

}  // namespace

std::unique_ptr<QTextDocument> mathTextDocument(const QString& text, const QFont& figureFont, double scale, bool plain)
{
    const double textPoints = figureFontPoints(figureFont);
    const QFont font = sized(figureFont, textPoints, scale);
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(0);
    doc->setDefaultFont(font);
    QTextOption option = doc->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    // Blanks at the end of a title are part of it: they move a centred caption.
    option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
    doc->setDefaultTextOption(option);

    // One edit block: the document is laid out once at the end instead of after every run,
    // which made long labels take quadratic time. A label is never edited, so it keeps no undo.
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc.get());
    cursor.beginEditBlock();
    const std::vector<TextRun> runs = plain ? std::vector<TextRun>{{text.toStdString()}}
                                            : parseMathText(text.toStdString());
    for (const TextRun& run : runs) {
        QTextCharFormat format;
        format.setFont(font);
        format.setFontItalic(run.italic);
        if (run.script != ScriptLevel::Normal) {
            // Sized here rather than by Qt's own script alignment, which shrinks to whole points
            // and knows nothing of the smallest size print can show. Raised and lowered by the
            // fractions of the script's height Qt's alignment uses.
            format.setFont(sized(figureFont, scriptPoints(textPoints, run.depth), scale));
            format.setFontItalic(run.italic);
            format.setBaselineOffset(run.script == ScriptLevel::Subscript ? -format.subScriptBaseline()
                                                                          : format.superScriptBaseline());
        }
        cursor.insertText(QString::fromStdString(run.text), format);
    }
    cursor.endEditBlock();
    return doc;
}

}  // namespace velquin
