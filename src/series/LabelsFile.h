// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "series/SeriesLabel.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velquin {

// A labels file names the label of each pattern of a series where its file name does not say it
// (or says it wrongly), one pattern a line:
//
//     # file          label
//     run_0001.xye    300
//     run_0002.xye    312.5
//     "cool down.xye" after cooling
//
// The file is the first word, or the text between double quotes when its name holds blanks; it
// names a pattern by its file name or by its path as given. The label is everything after the
// blanks that follow: a number places the pattern along the series, any other text ("300 K",
// "after cooling") is shown as it stands and places nothing. Blank lines and lines starting with '#' are comments; a
// UTF-8 byte-order mark at the start is taken. A line without a label, or a file given twice, refuses the whole file.

inline constexpr std::size_t kMaxLabelsFileBytes = 1 << 20;

struct LabelsLine {
    std::string file;  // as the line names it
    SeriesLabel label;
    std::size_t line = 0;  // counted from 1
};

struct LabelsFile {
    std::string name;  // the file's name as messages show it
    std::vector<LabelsLine> lines;
};

// Reads labels text; `name` prefixes every message ("labels.txt, line 4: ...").
Result<LabelsFile> parseLabelsFile(std::string_view text, const std::string& name);

// The same for a file on disk, read up to kMaxLabelsFileBytes.
Result<LabelsFile> readLabelsFile(const std::string& path);

}  // namespace velquin
