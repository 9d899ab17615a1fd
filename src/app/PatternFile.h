#pragma once

#include "pattern/PatternData.h"

#include <QString>
#include <variant>

namespace velquin {

// Reads and parses a whole pattern file. On failure the message names the file, and where it
// can, the line and field and why, e.g. "pattern.txt, line 12: field 2 'abc' is not a number".
std::variant<PatternData, QString> readPatternFile(const QString& path);

}  // namespace velquin
