#pragma once

#include "base/Result.h"
#include "pattern/PatternData.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velquin {

struct PatternError {
    std::size_t line = 0;  // as a user counts: the header is line 1; 0 when not tied to a line
    int field = 0;         // 1-based field number, 0 when not tied to a field
    std::string text;      // the field text that could not be read, raw bytes (readPattern keeps
                           // at most the first 256); may be empty. Show it through message().
                           // For a line with too few fields, its fields as read, one blank apart.
    std::string reason;    // e.g. "is not a number", "is not a whole number",
                           // "has 2 fields, at least 3 are needed", "holds no data lines"
    // One line for the status bar, e.g. "line 12: field 2 'abc' is not a number",
    // "line 5: '10⟨U+00A0⟩100 90' has 2 fields, at least 3 are needed", "holds no data lines".
    // The caller prefixes the file name. The text goes through shownText, so invisible
    // characters show by their code point and a binary file cannot disturb the line.
    std::string message() const;
};

// The pattern, or the first error in file order.
using PatternReadResult = Result<PatternData, PatternError>;

// Parses a whole file's bytes. Never throws: bad input, UTF-16 text and a lack of memory are
// refusals. Never reads fields after the third on non-five-field lines.
PatternReadResult readPattern(std::string_view bytes);
// The same on at most `maxThreads` threads: a caller that reads several files at once already
// keeps the cores busy, and a helper thread for each file would only compete with its own.
PatternReadResult readPattern(std::string_view bytes, unsigned maxThreads);

}  // namespace velquin
