// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/ShownText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace velquin;
using namespace std::string_literals;

namespace {

// Whether the text holds a byte that would act on a terminal: C0 controls and DEL, and the C1
// controls as UTF-8 (C2 80 to C2 9F).
bool holdsControl(const std::string& text)
{
    // The index is kept because a C1 control takes two bytes, so the loop has to look one byte
    // ahead.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, a byte such as 0xC3 would be negative and pass for a value below
        // 0x20, so the comparison is made on the unsigned byte.
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b == 0x7F)
            return true;
        // In well-formed UTF-8 the byte after C2 lies between 80 and BF, so the upper bound alone
        // picks out C1. C2 A0, the no-break space, is not counted here.
        if (b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), which gives one for each character
// of valid UTF-8: of C3 A9, only C3 counts.
std::size_t charCount(const std::string& utf8)
{
    std::size_t n = 0;
    for (char b : utf8)
        n += (static_cast<unsigned char>(b) & 0xC0) != 0x80;
    return n;
}

}  // namespace

TEST(ShownText, ShowsWhatCannotBeSeenByItsCodePoint)
{
    struct Case {
        const char* name;
        std::string raw;
        std::string shown;
    };
    // Some literals are split because a \x escape takes in whatever hex digits follow it: "\xA0"
    // joined to "100" would be a single escape. The s suffix on the nul row keeps the text from
    // ending at its \0.
    const Case cases[] = {
        {"plain text stays", "10.5 abc", "10.5 abc"},
        {"other scripts stay", "2\xCE\xB8 = 1,5\xC2\xB0 \xE6\x97\xA5", "2\xCE\xB8 = 1,5\xC2\xB0 \xE6\x97\xA5"},
        {"escape and bell", "\x1B]0;x\x07", "\u27E8U+001B\u27E9]0;x\u27E8U+0007\u27E9"},
        {"line ends and tab", "a\r\nb\tc", "a\u27E8U+000D\u27E9\u27E8U+000A\u27E9b\u27E8U+0009\u27E9c"},
        {"nul and delete", "a\0b\x7F"s, "a\u27E8U+0000\u27E9b\u27E8U+007F\u27E9"},
        {"C1 control", "a\xC2\x85", "a\u27E8U+0085\u27E9"},
        {"no-break space",
         "10\xC2\xA0"
         "100",
         "10\u27E8U+00A0\u27E9100"},
        {"zero-width space",
         "1\xE2\x80\x8B"
         "0",
         "1\u27E8U+200B\u27E90"},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "10",
         "\u27E8U+FEFF\u27E910"},
        {"right-to-left override",
         "a\xE2\x80\xAE"
         "b",
         "a\u27E8U+202E\u27E9b"},
        {"ideographic space", "\xE3\x80\x80", "\u27E8U+3000\u27E9"},
        {"tag character", "\xF3\xA0\x81\x81", "\u27E8U+E0041\u27E9"},
        {"stray bytes",
         "a\xFF\x80"
         "b",
         "a\u27E80xFF\u27E9\u27E80x80\u27E9"
         "b"},
        {"Latin-1 name", "Probe_\xC4.txt", "Probe_\u27E80xC4\u27E9.txt"},
        {"overlong form", "\xC0\xAF", "\u27E80xC0\u27E9\u27E80xAF\u27E9"},
        {"surrogate", "\xED\xA0\x80", "\u27E80xED\u27E9\u27E80xA0\u27E9\u27E80x80\u27E9"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\u27E80xF4\u27E9\u27E80x90\u27E9\u27E80x80\u27E9\u27E80x80\u27E9"},
        {"cut inside a sequence", "1\xE2\x82", "1\u27E80xE2\u27E9\u27E80x82\u27E9"},
        {"empty", "", ""},
    };
    // No limit is passed, so the default one applies. The longest expected text, the line ends and
    // tab, has 27 characters.
    for (const Case& c : cases)
        EXPECT_EQ(shownText(c.raw), c.shown) << c.name;
}

TEST(ShownText, CutsAfterMaxCharsNeverInsideACharacterOrAForm)
{
    struct Case {
        std::string raw;
        std::size_t maxChars;
        std::string shown;
    };
    // These lengths put the last character right at the limit. After 38 of 40 places, the form for
    // U+00A0 needs eight more and would end at 46, so it is dropped whole. The ellipsis is not
    // counted in the limit.
    const std::string x38(38, 'x'), x39(39, 'x'), x40(40, 'x');
    const Case cases[] = {
        {x40, 40, x40},
        {x40 + "y", 40, x40 + "\u2026"},
        {std::string(100000, 'x'), 40, x40 + "\u2026"},
        {x39 + "\xC3\xA9", 40, x39 + "\xC3\xA9"},  // a character counts once, whatever its bytes
        {x39 + "\xC3\xA9" + "z", 40, x39 + "\xC3\xA9\u2026"},
        {x38 + "\xC2\xA0", 40, x38 + "\u2026"},  // a form of eight characters does not fit
        {"abcdef", 3, "abc\u2026"},
        {"abc", 0, "\u2026"},
    };
    // The raw text is cut to 50 bytes in the failure message because one case is 100000 bytes
    // long.
    for (const Case& c : cases)
        EXPECT_EQ(shownText(c.raw, c.maxChars), c.shown) << c.raw.substr(0, 50) << " " << c.maxChars;
}

TEST(ShownText, AnyBytesGiveOneShortLineWithoutControls)
{
    // A fixed seed, so that a failing round can be repeated.
    std::mt19937 random(7);
    // The standard distribution is not defined for character types, so bytes are drawn as int and
    // narrowed.
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 300);
    for (int round = 0; round < 2000; ++round) {
        std::string raw(std::size_t(length(random)), '\0');
        for (char& b : raw)
            b = char(byte(random));
        const std::string shown = shownText(raw);
        EXPECT_FALSE(holdsControl(shown));
        // Forty characters and the ellipsis.
        EXPECT_LE(charCount(shown), 41u);
    }
}
