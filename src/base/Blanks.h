// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

namespace velquin {

// The text without the blanks around it; spaces and tabs unless told otherwise.
constexpr std::string_view trimBlanks(std::string_view text, std::string_view blanks = " \t")
{
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace velquin
