// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/ShownText.h"

#include "base/Utf8.h"

#include <cstdio>

namespace velquin {

namespace {

constexpr std::string_view kEllipsis = "\u2026";

// "⟨U+00A0⟩": at least four hex digits, as code points are usually written.
std::string codePointForm(char32_t c)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04X", unsigned(c));
    return "\u27E8U+" + std::string(digits) + "\u27E9";
}

// "⟨0xC4⟩": a byte that is no part of a character, as a Latin-1 file name holds them.
std::string byteForm(unsigned char byte)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02X", unsigned(byte));
    return "\u27E80x" + std::string(digits) + "\u27E9";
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
        piece.clear();
        if (length == 0) {
            length = 1;
            piece = byteForm(static_cast<unsigned char>(raw.front()));
        } else if (isShownByCodePoint(c)) {
            piece = codePointForm(c);
        } else {
            appendUtf8(piece, c);
        }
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
