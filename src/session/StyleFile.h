// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "figure/GraphSettings.h"
#include "figure/PlotColors.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velquin {

// The extension Save Style gives a name that has none.
inline constexpr std::string_view kStyleExtension = ".ini";

// A style file carries a tuned look from one figure to the next: the graph settings, the six
// colours and the phases' names, as a small readable INI-like text:
//
//     # Velquin style
//     [graph]
//     figure_width = 10.0
//     font = Times New Roman
//     [colors]
//     refinement = #FF0000
//     [phases]
//     name1 = LaB$_6$
//
// Blank lines and lines starting with '#' or ';' are comments. A key that is missing keeps the
// value in force; a key or section this version does not know is reported and skipped, so a
// file from a newer version still loads what it knows. A UTF-8 byte-order mark at the start
// (as Notepad writes it) is taken. Keys, values and lines echoed in messages go through
// shownText: the file may hold anything.

inline constexpr std::size_t kMaxStyleFileBytes = 1 << 20;

struct Style {
    GraphSettings settings;
    PlotColors colors;
    std::vector<std::string> skipped;  // "line 7: unknown key 'dpi' in [graph]", one per skipped line
};

// Sections of a larger file that holds a style as well (a project): the style parser hands each
// of their lines to `take`, which says whether it knows the key, or why it refuses the value
// (the refusal is named by the file and line). Keys given twice are for `take` to judge. `keys`
// lists a section's keys, for the note on a skipped key that is likely a typo of one.
struct OtherSections {
    std::span<const std::string_view> names;
    std::function<Result<bool>(std::string_view section, const std::string& key, const std::string& value,
                               std::size_t line)>
        take;
    std::function<std::vector<std::string>(std::string_view section)> keys;
};

// The text of a style file holding these settings and colours.
std::string styleText(const GraphSettings& settings, const PlotColors& colors);

// Reads style text over the values in force. Every value goes through the same checks as the
// fields; a bad value refuses the whole file, naming its line and key ("line 4: figure_width
// '0' must be between 1 and 100 inches"). `name` prefixes every message.
Result<Style> parseStyle(std::string_view text, const std::string& name, const GraphSettings& settings,
                         const PlotColors& colors, const OtherSections& other = {});

// The [graph], [colors] and [phases] sections of a style text, without its opening comment.
std::string styleSections(const GraphSettings& settings, const PlotColors& colors);

// The same for a file on disk, whose name prefixes the messages.
Result<Style> readStyleFile(const std::string& path, const GraphSettings& settings, const PlotColors& colors);

// Writes a style file; the file is replaced only once the new one is complete.
Result<void> writeStyleFile(const std::string& path, const GraphSettings& settings, const PlotColors& colors);

}  // namespace velquin
