// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/ShownText.h"

#include <cstdio>

namespace velquin {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kEllipsis = "\u2026";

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

// Decodes one well-formed UTF-8 sequence at the start of s; its length, or 0 when malformed
// (overlong forms, surrogates and values beyond U+10FFFF included).
std::size_t decodeUtf8(std::string_view s, char32_t& c)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(0);
    std::size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 < 0x80) {
        c = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        c = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0;
        if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        c = b0 & 0x07;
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
        if (k == 1 ? (b < lo || b > hi) : (b & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (b & 0x3F);
    }
    return length;
}

// "⟨U+00A0⟩": at least four hex digits, as code points are usually written.
std::string codePointForm(char32_t c)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04X", unsigned(c));
    return "\u27E8U+" + std::string(digits) + "\u27E9";
}

// Characters of the result, counting each code point once.
std::size_t charCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (char b : utf8)
        count += (static_cast<unsigned char>(b) & 0xC0) != 0x80;
    return count;
}

// Characters that cannot be seen, or that act on the text around them.
bool isShownByCodePoint(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0xA0))  // controls, DEL, C1 controls, no-break space
        return true;
    switch (c) {
    case 0x00AD:  // soft hyphen
    case 0x034F:  // combining grapheme joiner
    case 0x061C:  // Arabic letter mark
    case 0x115F:
    case 0x1160:
    case 0x3164:
    case 0xFFA0:  // Hangul fillers
    case 0x1680:  // ogham space mark
    case 0x180E:  // Mongolian vowel separator
    case 0x202F:  // narrow no-break space
    case 0x205F:  // medium mathematical space
    case 0x3000:  // ideographic space
    case 0xFEFF:  // byte-order mark, zero-width no-break space
        return true;
    default: break;
    }
    return (c >= 0x2000 && c <= 0x200F)        // spaces of other widths, zero-width characters, direction marks
           || (c >= 0x2028 && c <= 0x202E)     // line and paragraph separators, bidirectional embeddings
           || (c >= 0x2060 && c <= 0x206F)     // word joiner, invisible operators, bidirectional isolates
           || (c >= 0xFE00 && c <= 0xFE0F)     // variation selectors
           || (c >= 0xFFF9 && c <= 0xFFFB)     // interlinear annotation
           || c == 0xFFFE || c == 0xFFFF       // not characters
           || (c >= 0xE0000 && c <= 0xE0FFF);  // tags and more variation selectors
}

}  // namespace

std::string shownText(std::string_view raw, std::size_t maxChars)
{
    std::string out;
    std::size_t chars = 0;
    std::string piece;
    while (!raw.empty()) {
        char32_t c = 0;
        std::size_t length = decodeUtf8(raw, c);
        if (length == 0) {
            length = 1;
            c = kReplacement;
        }
        piece.clear();
        if (isShownByCodePoint(c))
            piece = codePointForm(c);
        else
            appendUtf8(piece, c);
        const std::size_t pieceChars = charCount(piece);
        if (chars + pieceChars > maxChars) {
            out += kEllipsis;
            break;
        }
        out += piece;
        chars += pieceChars;
        raw.remove_prefix(length);
    }
    return out;
}

}  // namespace velquin
