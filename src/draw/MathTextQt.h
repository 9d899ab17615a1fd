#pragma once

#include <QFont>
#include <QString>

#include <memory>

class QTextDocument;

namespace velquin {

// Lays out TeX-like figure text (see MathText.h) with Qt's rich-text engine:
// italic math letters, sub- and superscripts, Greek letters.
std::unique_ptr<QTextDocument> mathTextDocument(const QString& text, const QFont& font);

}  // namespace velquin
