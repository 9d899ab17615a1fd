// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velquin {

// Appends the code point `c` as UTF-8.
void appendUtf8(std::string& out, char32_t c);

// Decodes one well-formed UTF-8 sequence at the start of s; its length, or 0 when malformed
// (overlong forms, surrogates and values beyond U+10FFFF included).
std::size_t decodeUtf8(std::string_view s, char32_t& c);

}  // namespace velquin
