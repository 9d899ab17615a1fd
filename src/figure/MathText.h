// SPDX-License-Identifier: GPL-3.0-or-later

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

// The size in points of a script `depth` levels below text of `textPoints`: two thirds of the
// text for the first level, smaller for deeper ones. In small print that is too small to read,
// so a script is never below kSmallestScriptPoints unless its text is within a point of that,
// and then a point smaller than its text: 7 pt text has 6 pt scripts, 6 pt text 5 pt ones.
inline constexpr double kScriptScale = 2.0 / 3.0;
inline constexpr double kSmallestScriptPoints = 6.0;
inline constexpr double kScriptStepPoints = 1.0;
double scriptPoints(double textPoints, int depth);

// The runs' text concatenated (what a reader sees), e.g. "2θ / deg.", "La2O3".
std::string plainText(const std::vector<TextRun>& runs);

}  // namespace velquin
