#include "series/LabelsFile.h"

#include "base/Blanks.h"
#include "base/ShownText.h"
#include "base/TextEncoding.h"
#include "pattern/PatternFile.h"

#include <map>

namespace velquin {

namespace {

constexpr std::string_view kBlanks = " \t";

InputError atLine(const std::string& name, std::size_t line, const std::string& what)
{
    return InputError{"", "", name + ", line " + std::to_string(line) + ": " + what};
}

std::string quoted(std::string_view raw)
{
    return std::string("'").append(shownText(raw)).append("'");
}

struct FileAndRest {
    std::string_view file;
    std::string_view rest;
};

// Splits a line, already trimmed and not empty, into the file it names and what follows.
Result<FileAndRest, std::string> splitLine(std::string_view line)
{
    if (line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos)
            return std::string("the file name's quote is not closed");
        const std::string_view rest = line.substr(close + 1);
        if (!rest.empty() && kBlanks.find(rest.front()) == std::string_view::npos)
            return std::string("expected blanks after the quoted file name");
        return FileAndRest{line.substr(1, close - 1), trimBlanks(rest)};
    }
    const std::size_t blank = line.find_first_of(kBlanks);
    if (blank == std::string_view::npos)
        return FileAndRest{line, {}};
    return FileAndRest{line.substr(0, blank), trimBlanks(line.substr(blank))};
}

Result<LabelsFile> parseLabelsText(std::string_view text, const std::string& name)
{
    if (text.starts_with(kUtf8ByteOrderMark))
        text.remove_prefix(kUtf8ByteOrderMark.size());
    LabelsFile labels{name, {}};
    std::map<std::string, std::size_t, std::less<>> firstLine;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        // A Windows line end leaves a carriage return among the blanks.
        const std::string_view line = trimBlanks(raw, " \t\r");
        if (line.empty() || line.front() == '#')
            continue;
        auto split = splitLine(line);
        if (!split)
            return atLine(name, lineNumber, split.error());
        if (split->file.empty())
            return atLine(name, lineNumber, "the file name is empty");
        if (split->rest.empty())
            return atLine(name, lineNumber, "expected 'file label', found " + quoted(line));
        if (auto [it, fresh] = firstLine.emplace(std::string(split->file), lineNumber); !fresh)
            return atLine(name, lineNumber,
                          quoted(split->file) + " is given twice (first on line " + std::to_string(it->second) + ")");
        labels.lines.push_back({std::string(split->file), labelFromText(split->rest), lineNumber});
    }
    return labels;
}

}  // namespace

Result<LabelsFile> parseLabelsFile(std::string_view text, const std::string& name)
{
    // Refused before it is read: its lines would read as names of no pattern, and labels hold no NUL bytes.
    if (looksLikeUtf16(text))
        return InputError{"", "", name + ": " + kUtf16Reason};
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
