// SPDX-License-Identifier: GPL-3.0-or-later

#include "series/SeriesSettings.h"

#include "base/WordMatch.h"
#include "pattern/NumberParse.h"

namespace velquin {

// Reads two series settings from text, the waterfall's step and the kind, and returns either the
// value or an Error naming the field.
Result<double> readWaterfallStep(const std::string& text, const std::string& field)
{
    const auto step = parseFiniteField(text);
    // The parse is tested before the number is used; 0 and 1000 pass, 1000.5 is refused.
    if (!step || *step < 0 || *step > kMaxWaterfallStep)
        return Error{field, text, "must be a number from 0 to " + std::to_string(int(kMaxWaterfallStep))};
    return *step;
}

Result<SeriesKind> seriesKindNamed(const std::string& word, const std::string& field)
{
    std::string names;
    for (const auto& [name, kind] : kSeriesKindWords) {
        if (namesWord(word, name))
            return kind;
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    return Error{field, word, "is not one of " + names};
}

}  // namespace velquin
