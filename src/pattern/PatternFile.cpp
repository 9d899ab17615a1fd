// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern/PatternFile.h"

#include "base/ShownText.h"
#include "pattern/PatternReader.h"

#include <filesystem>

namespace velquin {

std::string shownFileName(const std::string& path)
{
    if (path == kStandardInputName)
        return "standard input";
    // Long enough for any sensible name; a name is bytes too and may hold anything but '/'.
    constexpr std::size_t kMaxShownChars = 60;
    return shownText(std::filesystem::path(path).filename().string(), kMaxShownChars);
}

Result<FileBytes> readFileBytes(const std::string& path, std::size_t maxBytes)
{
    if (path.empty())
        return Error::plain(Error::Kind::File, "no file name given");
    FileBytes file;
    // The path as given: "zero" alone would not say which file, nor the folder that refuses.
    const std::string named = path == kStandardInputName ? shownFileName(path) : shownText(path, kShownPathChars);
    if (auto loaded = file.load(path, maxBytes); !loaded)
        return Error::plain(loaded.error().kind, named + ": cannot be read: " + loaded.error().message());
    return file;
}

bool endsWithLineEnd(std::string_view bytes)
{
    return !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r');
}

namespace {

// "p.txt, line 12: ..." for a line, "p.txt: holds no data lines" for the whole file.
Error namingTheFile(const std::string& path, const Error& error)
{
    const char* joint = error.line != 0 ? ", " : ": ";
    return Error::plain(error.kind, shownFileName(path) + joint + error.message());
}

}  // namespace

Result<PatternData> parsePatternBytes(const std::string& path, std::string_view bytes, unsigned maxThreads)
{
    PatternReadResult result = maxThreads == 0 ? readPattern(bytes) : readPattern(bytes, maxThreads);
    if (!result)
        return namingTheFile(path, result.error());
    return std::move(result).value();
}

Result<PatternRead> readPatternFile(const std::string& path)
{
    auto bytes = readFileBytes(path);
    if (!bytes)
        return bytes.error();
    auto data = parsePatternBytes(path, bytes->bytes());
    if (!data)
        return data.error();
    return PatternRead{path, std::move(data).value(), endsWithLineEnd(bytes->bytes())};
}

Result<void> parsePatternPoints(const std::string& path, std::string_view bytes, PointSink& sink)
{
    if (auto read = readPatternPoints(bytes, sink); !read)
        return namingTheFile(path, read.error());
    return {};
}

}  // namespace velquin
