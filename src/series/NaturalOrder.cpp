// SPDX-License-Identifier: GPL-3.0-or-later

#include "series/NaturalOrder.h"

#include "base/AsciiChars.h"

namespace velquin {

namespace {

std::string_view digitRun(std::string_view text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && isAsciiDigit(text[end]))
        ++end;
    return text.substr(from, end - from);
}

// Digit runs of any length compare by value: without leading zeros, the longer is larger, and
// of equal length the first differing digit decides.
int compareDigitRuns(std::string_view a, std::string_view b)
{
    const auto significant = [](std::string_view run) {
        const std::size_t first = run.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view{} : run.substr(first);
    };
    a = significant(a);
    b = significant(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int naturalCompare(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            const std::string_view runA = digitRun(a, i);
            const std::string_view runB = digitRun(b, j);
            if (const int order = compareDigitRuns(runA, runB); order != 0)
                return order;
            i += runA.size();
            j += runB.size();
            continue;
        }
        const auto ca = static_cast<unsigned char>(asciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(asciiLower(b[j]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return 0;
}

}  // namespace

bool naturalLess(std::string_view a, std::string_view b)
{
    if (const int order = naturalCompare(a, b); order != 0)
        return order < 0;
    return a < b;
}

}  // namespace velquin
