// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern/NumberParse.h"

#include "base/Blanks.h"
#include "pattern/DecimalScan.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace velquin {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<double> parseDecimal(std::string_view field)
{
    const char* const e = field.data() + field.size();
    double value = 0.0;
    // The empty test comes first: an empty view may have a null end, which a failed scan's null
    // result would match.
    if (field.empty() || detail::scanDecimal(field.data(), e, value) != e)
        return std::nullopt;
    return value;
}

std::optional<int> parseInteger(std::string_view field)
{
    const char* b = field.data();
    const char* const e = b + field.size();
    const char* digits = b;
    if (digits != e && (*digits == '+' || *digits == '-'))
        ++digits;
    // Refuses an empty field and a lone sign, so *b below can be read.
    if (digits == e)
        return std::nullopt;
    // Without this check "+-5" would pass as -5: the plus is skipped above, and from_chars takes a
    // minus itself.
    for (const char* p = digits; p != e; ++p) {
        if (!isDigit(*p))
            return std::nullopt;
    }
    // Keep a '-' for from_chars so that INT_MIN still fits.
    const char* start = *b == '-' ? b : digits;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(start, e, value);
    if (ec != std::errc{} || ptr != e)
        return std::nullopt;
    return value;
}

std::optional<double> parseFiniteField(std::string_view text)
{
    const auto value = parseDecimal(trimBlanks(text));
    // Overflow has saturated by now, so 1e999 arrives as inf and is refused, while 1e-999 arrives
    // as 0 and passes.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

}  // namespace velquin
