// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velquin {

// A folder holding more pattern files than this is refused rather than listed without bound.
inline constexpr std::size_t kMaxFolderPatterns = 100'000;

// Whether a file of a folder is one of its series' patterns: a name ending in ".txt" (any case)
// that is not hidden, so that an editor's or a writer's temporary ".run_12.txt.swp" or ".tmp"
// beside the patterns stays out.
bool isSeriesFileName(std::string_view name);

// The pattern files of a folder, the regular files (or links to them) whose names pass
// isSeriesFileName, as paths within the folder and sorted by name; its subfolders are not
// looked into. A folder that cannot be listed, or holds no pattern file, is refused.
Result<std::vector<std::string>> seriesFilesIn(const std::string& folder);

}  // namespace velquin
