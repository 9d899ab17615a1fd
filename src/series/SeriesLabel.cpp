// SPDX-License-Identifier: GPL-3.0-or-later

#include "series/SeriesLabel.h"

#include "base/AsciiChars.h"
#include "base/Blanks.h"
#include "pattern/NumberParse.h"

#include <cmath>
#include <filesystem>

namespace velquin {

namespace {

// Bytes of UTF-8 beyond ASCII count as letters: "Probe-5" and "Messung_ä-5" read alike.
bool joinsWords(char c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

std::string_view withoutExtension(std::string_view name)
{
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot + 1 >= name.size() || !isAsciiLetter(name[dot + 1]))
        return name;
    return name.substr(0, dot);
}

// The last number of the name as written, sign included.
std::string_view lastNumber(std::string_view name)
{
    std::string_view last;
    std::size_t i = 0;
    while (i < name.size()) {
        if (!isAsciiDigit(name[i])) {
            ++i;
            continue;
        }
        std::size_t begin = i;
        while (i < name.size() && isAsciiDigit(name[i]))
            ++i;
        if (i + 1 < name.size() && name[i] == '.' && isAsciiDigit(name[i + 1])) {
            i += 1;
            while (i < name.size() && isAsciiDigit(name[i]))
                ++i;
        }
        if (begin > 0 && name[begin - 1] == '-' && (begin == 1 || !joinsWords(name[begin - 2])))
            --begin;
        last = name.substr(begin, i - begin);
    }
    return last;
}

// "-0042.50" shows as "-42.50", "000" as "0", "-0.0" as "0.0".
std::string shownNumber(std::string_view number, double value)
{
    std::string text;
    if (number.front() == '-') {
        number.remove_prefix(1);
        if (value != 0)
            text += '-';
    }
    while (number.size() > 1 && number.front() == '0' && isAsciiDigit(number[1]))
        number.remove_prefix(1);
    return text.append(number);
}

}  // namespace

SeriesLabel labelFromFileName(const std::string& path)
{
    const std::string fileName = std::filesystem::path(path).filename().string();
    const std::string_view number = lastNumber(withoutExtension(fileName));
    if (number.empty())
        return {};
    const std::optional<double> value = parseDecimal(number);
    if (!value || !std::isfinite(*value))
        return {};
    return {shownNumber(number, *value), *value};
}

SeriesLabel labelFromText(std::string_view text)
{
    text = trimBlanks(text);
    return {std::string(text), parseFiniteField(text)};
}

}  // namespace velquin
