#pragma once

// TeX-like labels: "2$\theta$ / deg.", "La$_2$O$_3$". Text between dollars is math (italic
// letters, scripts, Greek letters by name); text outside is shown exactly as typed. The parser
// never fails: anything it does not understand is shown as typed.

#include <string>
#include <string_view>
#include <vector>

namespace velquin {

enum class ScriptLevel { Normal, Subscript, Superscript };

struct TextRun {
    std::string text;  // UTF-8
    bool italic = false;
    ScriptLevel script = ScriptLevel::Normal;
    int depth = 0;      // 0 for normal text, 1 for a script, 2 for a script of a script ...
    bool math = false;  // inside $...$
    bool operator==(const TextRun&) const = default;
};

// Splits text into styled runs; adjacent characters of equal style share one run. Never throws.
//
// Every '$' delimits math (there is no escaped dollar); with an odd number of them the whole text
// is one plain run. Inside math: _ and ^ take one character, command or {group}; blanks are
// dropped; \mathrm{...} is upright; '-' becomes a minus sign. Unknown commands, stray scripts and
// an unmatched '{' (with the rest of that math) are shown as typed.
std::vector<TextRun> parseMathText(std::string_view text);

// The runs' text concatenated (what a reader sees), e.g. "2θ / deg.", "La2O3".
std::string plainText(const std::vector<TextRun>& runs);

}  // namespace velquin
