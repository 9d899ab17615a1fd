// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/TextLines.h"

#include "base/Blanks.h"
#include "base/ShownText.h"
#include "base/TextEncoding.h"

namespace velquin {

TextLines::TextLines(std::string_view text) : rest_(text)
{
    // Dropped once, at the very start, so that the mark does not become part of the first line's
    // text.
    if (rest_.starts_with(kUtf8ByteOrderMark))
        rest_.remove_prefix(kUtf8ByteOrderMark.size());
}

std::optional<std::string_view> TextLines::next()
{
    if (rest_.empty())
        return std::nullopt;
    const std::size_t end = rest_.find('\n');
    const std::string_view raw = rest_.substr(0, end);
    // The line end is consumed too, so "a\n" yields one line, not a second empty one, while
    // "a\n\nb" yields three and blank lines still count in `number_`.
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    ++number_;
    return trimBlanks(raw, " \t\r");
}

Error lineError(const std::string& fileName, std::size_t line, const std::string& what)
{
    return Error::plain(Error::Kind::Input, fileName + ", line " + std::to_string(line) + ": " + what);
}

std::string quotedText(std::string_view raw)
{
    return std::string("'").append(shownText(raw)).append("'");
}

}  // namespace velquin
