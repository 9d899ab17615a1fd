// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace velquin {

// Character classes of ASCII alone, whatever the locale: file names and labels are bytes, and a
// byte of UTF-8 beyond ASCII is neither a digit nor a letter here.

constexpr bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace velquin
