// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "pattern/FileBytes.h"
#include "pattern/PatternData.h"
#include "pattern/PatternReader.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velquin {

// A pattern file is read whole; a file beyond this size is refused before it is read.
inline constexpr std::size_t kMaxPatternFileBytes = std::size_t(1) << 30;

// The file name without its folder, as messages show it (through shownText); "standard input"
// for "-".
std::string shownFileName(const std::string& path);

// The whole file's bytes, at most maxBytes; "-" reads standard input. A name that is not a
// regular file is refused. On failure the message names the file and the reason.
Result<FileBytes> readFileBytes(const std::string& path, std::size_t maxBytes = kMaxPatternFileBytes);

// Whether the bytes end with a line end, as a completely written pattern file usually does.
bool endsWithLineEnd(std::string_view bytes);

// A pattern file read whole and parsed, not yet checked for drawing.
struct PatternRead {
    std::string path;
    PatternData data;
    bool endsWithLineEnd = true;  // as a completely written file's bytes do
};

// Reads the whole file at `path` and parses it (on all cores); a failure names the file.
Result<PatternRead> readPatternFile(const std::string& path);

// Parses the bytes of the file at `path`, on up to `maxThreads` threads (all cores when 0); a
// failure names the file.
Result<PatternData> parsePatternBytes(const std::string& path, std::string_view bytes, unsigned maxThreads = 0);

// The same, the points handed to `sink` as they are read (readPatternPoints).
Result<void> parsePatternPoints(const std::string& path, std::string_view bytes, PointSink& sink);

}  // namespace velquin
