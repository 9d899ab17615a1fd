#pragma once

#include "base/Result.h"
#include "pattern/PatternData.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velquin {

// The pattern, or the first error in file order. A fault of a line names it and the field
// (Error::atLine), its text kept as raw bytes (at most the first 256), e.g. "line 12: field 2
// 'abc' is not a number", "line 5: '10⟨U+00A0⟩100 90' has 2 fields, at least 3 are needed"; a
// line with too few fields quotes its fields as read, one blank apart. A fault of the whole file
// ("holds no data lines", UTF-16 text) names no line. The caller prefixes the file name.
using PatternReadResult = Result<PatternData>;

// Parses a whole file's bytes. Never throws: bad input and UTF-16 text are refusals of kind
// Input, a lack of memory one of kind System. Never reads fields after the third on
// non-five-field lines.
PatternReadResult readPattern(std::string_view bytes);
// The same on at most `maxThreads` threads: a caller that reads several files at once already
// keeps the cores busy, and a helper thread for each file would only compete with its own.
PatternReadResult readPattern(std::string_view bytes, unsigned maxThreads);

}  // namespace velquin
