#include "draw/MathTextQt.h"

#include "figure/MathText.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace velquin {

std::unique_ptr<QTextDocument> mathTextDocument(const QString& text, const QFont& font)
{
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
    for (const TextRun& run : parseMathText(text.toStdString())) {
        QTextCharFormat format;
        format.setFont(font);
        format.setFontItalic(run.italic);
        if (run.script != ScriptLevel::Normal) {
            format.setVerticalAlignment(run.script == ScriptLevel::Subscript ? QTextCharFormat::AlignSubScript
                                                                             : QTextCharFormat::AlignSuperScript);
            // Qt shrinks one level of scripts by itself; deeper ones shrink further.
            if (run.depth > 1 && font.pixelSize() > 0) {
                QFont smaller = font;
                smaller.setPixelSize(std::max(1, font.pixelSize() * 4 / (4 + run.depth)));
                format.setFont(smaller);
                format.setFontItalic(run.italic);
            }
        }
        cursor.insertText(QString::fromStdString(run.text), format);
    }
    cursor.endEditBlock();
    return doc;
}

}  // namespace velquin
