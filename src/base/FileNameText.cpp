// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/FileNameText.h"

#include "base/Utf8.h"

namespace velquin {

namespace {

constexpr char16_t kFirstEscape = 0xDC80;  // the byte 0x80; 0xDCFF is 0xFF
constexpr char32_t kReplacement = 0xFFFD;

bool isEscape(char32_t c)
{
    return c >= kFirstEscape && c <= 0xDCFF;
}

}  // namespace

std::u16string fileNameAsUtf16(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        char32_t c = 0;
        std::size_t length = decodeUtf8(bytes, c);
        if (length == 0) {
            length = 1;
            // Byte 0xC4 becomes 0xDC80 + 0x44 = U+DCC4. Only this one byte is consumed, so
            // decoding resumes at the very next one.
            c = kFirstEscape + (static_cast<unsigned char>(bytes.front()) - 0x80);
        }
        // Beyond U+FFFF a character takes two units: U+1F600 leaves 0xF600, whose upper bits 0x3D
        // and lower ten 0x200 give D83D DE00.
        if (c >= 0x10000) {
            text += char16_t(0xD800 + ((c - 0x10000) >> 10));
            text += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text += char16_t(c);
        }
        bytes.remove_prefix(length);
    }
    return text;
}

std::string fileNameFromUtf16(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Pairs must be matched before escapes: the second half of a real pair may itself lie in
        // U+DC80 to U+DCFF, and would otherwise turn into a stray byte.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (isEscape(c)) {
            bytes += char(0x80 + (c - kFirstEscape));
            continue;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(bytes, c);
    }
    return bytes;
}

}  // namespace velquin
