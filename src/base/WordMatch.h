// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/AsciiChars.h"
#include "base/Blanks.h"

#include <algorithm>
#include <string_view>

namespace velquin {

// Whether a text names a word: the one rule by which every setting, option and file takes one of
// its words. Blanks around and the case of letters do not count ("Upper-Right " is upper-right).
constexpr bool namesWord(std::string_view text, std::string_view word)
{
    const std::string_view given = trimBlanks(text);
    return given.size() == word.size() && std::ranges::equal(given, word, {}, asciiLower, asciiLower);
}

}  // namespace velquin
