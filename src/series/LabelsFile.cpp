// SPDX-License-Identifier: GPL-3.0-or-later

#include "series/LabelsFile.h"

#include "base/Blanks.h"
#include "base/ShownText.h"
#include "base/TextEncoding.h"
#include "base/TextLines.h"
#include "pattern/PatternFile.h"

#include <map>

namespace velquin {

namespace {

constexpr std::string_view kBlanks = " \t";

struct FileAndRest {
    std::string_view file;
    std::string_view rest;
};

// Splits a line, already trimmed and not empty, into the file it names and what follows.
Result<FileAndRest> splitLine(std::string_view line)
{
    if (line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos)
            return Error::plain(Error::Kind::Input, "the file name's quote is not closed");
        const std::string_view rest = line.substr(close + 1);
        if (!rest.empty() && kBlanks.find(rest.front()) == std::string_view::npos)
            return Error::plain(Error::Kind::Input, "expected blanks after the quoted file name");
        return FileAndRest{line.substr(1, close - 1), trimBlanks(rest)};
    }
    const std::size_t blank = line.find_first_of(kBlanks);
    if (blank == std::string_view::npos)
        return FileAndRest{line, {}};
    return FileAndRest{line.substr(0, blank), trimBlanks(line.substr(blank))};
}

Result<LabelsFile> parseLabelsText(std::string_view text, const std::string& name)
{
    LabelsFile labels{name, {}};
    std::map<std::string, std::size_t, std::less<>> firstLine;
    TextLines lines(text);
    while (const auto next = lines.next()) {
        const std::string_view line = *next;
        const std::size_t lineNumber = lines.number();
        if (line.empty() || line.front() == '#')
            continue;
        auto split = splitLine(line);
        if (!split)
            return lineError(name, lineNumber, split.error().reason);
        if (split->file.empty())
            return lineError(name, lineNumber, "the file name is empty");
        if (split->rest.empty())
            return lineError(name, lineNumber, "expected 'file label', found " + quotedText(line));
        if (auto [it, fresh] = firstLine.emplace(std::string(split->file), lineNumber); !fresh)
            return lineError(name, lineNumber,
                             quotedText(split->file) + " is given twice (first on line " + std::to_string(it->second) +
                                 ")");
        labels.lines.push_back({std::string(split->file), labelFromText(split->rest), lineNumber});
    }
    return labels;
}

}  // namespace

Result<LabelsFile> parseLabelsFile(std::string_view text, const std::string& name)
{
    // Refused before it is read: its lines would read as names of no pattern, and labels hold no NUL bytes.
    if (looksLikeUtf16(text))
        return Error::plain(Error::Kind::Input, name + ": " + kUtf16Reason);
    return parseLabelsText(text, name);
}

Result<LabelsFile> readLabelsFile(const std::string& path)
{
    auto bytes = readFileBytes(path, kMaxLabelsFileBytes);
    if (!bytes)
        return bytes.error();
    return parseLabelsFile(bytes->bytes(), shownFileName(path));
}

}  // namespace velquin
