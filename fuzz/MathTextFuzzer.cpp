// SPDX-License-Identifier: GPL-3.0-or-later
// Labels come straight from the user; no text may crash the parser, hang it or break its output rules.
#include "FuzzCheck.h"
#include "figure/MathText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using velquin::fuzz::check;

// Strict UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text)
{
    // `i` stands at the start of a sequence on each pass, so a stray continuation byte (0x80 to
    // 0xBF) is met as a lead and refused.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            // Leads 0xC0 and 0xC1 could only spell values below 0x80, so starting at 0xC2 rules
            // out two-byte overlongs here.
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        // Checked before the continuation bytes are read, so a sequence cut short by the end of
        // the text is refused, not read past.
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if ((byte & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            codePoint = (codePoint << 6) | (byte & 0x3F);
        }
        // The lead alone doesn't settle these: E0 80 80 decodes to 0, F4 90 80 80 to 0x110000 and
        // ED A0 80 to 0xD800, and all are refused.
        if ((length == 3 && codePoint < 0x800) || (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF)) ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace velquin;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<TextRun> runs = parseMathText(input);

    std::size_t dollars = 0;
    for (char c : input)
        dollars += c == '$' ? 1 : 0;
    if (dollars == 0 || dollars % 2 != 0) {
        // Nothing to typeset: the text comes back untouched.
        check(input.empty() ? runs.empty() : runs.size() == 1 && !runs[0].math && runs[0].text == input);
    }

    // Broken UTF-8 in the input excuses the runs only from the UTF-8 check; the other rules hold
    // for any bytes.
    const bool validInput = isValidUtf8(input);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TextRun& run = runs[i];
        check(!run.text.empty());
        check((run.depth == 0) == (run.script == ScriptLevel::Normal));
        check(run.depth >= 0 && run.depth <= 64);
        if (!run.math)
            check(!run.italic && run.depth == 0);
        // Fails if a run boundary splits a multi-byte character.
        if (validInput)
            check(isValidUtf8(run.text));
        // Neighbours must differ in style, so adjacent text of one style has to arrive as a single
        // run.
        if (i > 0) {
            const TextRun& previous = runs[i - 1];
            check(previous.italic != run.italic || previous.script != run.script || previous.depth != run.depth ||
                  previous.math != run.math);
        }
    }
    // Text outside the dollars is never altered or lost.
    if (dollars % 2 == 0) {
        // For "a$b$c" both strings must be "ac". An odd count is left out because its dollars stay
        // in the text as plain characters, which this toggle would drop.
        std::string outside;
        bool inMath = false;
        for (char c : input) {
            if (c == '$')
                inMath = !inMath;
            else if (!inMath)
                outside += c;
        }
        std::string plainRuns;
        for (const TextRun& run : runs) {
            if (!run.math)
                plainRuns += run.text;
        }
        check(plainRuns == outside);
    }
    return 0;
}
