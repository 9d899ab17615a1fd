// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/Utf8.h"

namespace velquin {

// The size of `c` picks the length; the lead byte holds the top bits and each later byte six more
// under 0x80. U+20AC takes three bytes: 0xE2, 0x82, 0xAC. `c` itself is not checked, so the caller
// passes a valid code point.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::size_t decodeUtf8(std::string_view s, char32_t& c)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // `s` must hold at least one byte: this one is read before any look at the size.
    const unsigned char b0 = byte(0);
    std::size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 < 0x80) {
        c = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        // 0xC0 and 0xC1 could only begin overlong forms of values below 0x80.
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F would
        // give a surrogate.
        if (b0 == 0xE0)
            lo = 0xA0;
        if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
        // Likewise 0xF0 needs at least 0x90, and 0xF4 at most 0x8F to stay within U+10FFFF.
        if (b0 == 0xF0)
            lo = 0x90;
        if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char b = byte(k);
        // A failure here leaves `c` half built, so it counts only when the result is not 0.
        if (k == 1 ? (b < lo || b > hi) : (b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    return length;
}

}  // namespace velquin
