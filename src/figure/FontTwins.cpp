// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/FontTwins.h"

#include "base/AsciiChars.h"

#include <algorithm>

namespace velquin {

// Looks a font family up in kMetricTwins by its whole name, so "Times" does not match "Times New
// Roman".
std::string_view metricTwin(std::string_view family)
{
    const auto sameLetters = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
    };
    for (const auto& [name, twin] : kMetricTwins)
        if (sameLetters(family, name))
            return twin;
    return {};
}

}  // namespace velquin

namespace velquin {

bool isMetricTwin(std::string_view family, std::string_view drawn)
{
    // A family without a twin yields an empty name, which would equal an empty `drawn`; the first
    // test rules that out.
    return !drawn.empty() && metricTwin(family) == drawn;
}

}  // namespace velquin
