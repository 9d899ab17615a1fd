#include "pattern/NumberParse.h"

#include "base/Blanks.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace velquin {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// from_chars reports out of range for a well-formed number beyond double, without a value.
// Such a number is either huge or tiny: the decimal exponent of its first significant digit
// tells which. [b, e) is the unsigned numeral, already known to be well formed.
double saturate(const char* b, const char* e)
{
    long long lead = 0;  // decimal exponent of the first non-zero digit, before the exponent part
    bool seen = false;
    const char* p = b;
    for (; p != e && isDigit(*p); ++p) {
        if (seen) {
            ++lead;
        } else if (*p != '0') {
            seen = true;
        }
    }
    if (p != e && *p == '.') {
        for (++p; p != e && isDigit(*p); ++p) {
            if (seen)
                break;
            --lead;
            if (*p != '0')
                seen = true;
        }
        while (p != e && isDigit(*p))
            ++p;
    }
    if (!seen)
        return 0.0;
    long long exp = 0;
    if (p != e && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negExp = false;
        if (p != e && (*p == '+' || *p == '-'))
            negExp = *p++ == '-';
        for (; p != e && isDigit(*p); ++p) {
            if (exp < 100'000'000'000'000'000)
                exp = exp * 10 + (*p - '0');  // outweighs any digit count
        }
        if (negExp)
            exp = -exp;
    }
    return lead + exp > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

std::optional<double> parseDecimal(std::string_view field)
{
    const char* b = field.data();
    const char* const e = b + field.size();
    if (double quick = 0.0; b != e && detail::scanPlainDecimal(b, e, quick) == e)
        return quick;
    bool negative = false;
    if (b != e && (*b == '+' || *b == '-')) {
        negative = *b == '-';
        ++b;
    }
    // from_chars takes a '-' of its own; a second sign must not slip through.
    if (b == e || *b == '+' || *b == '-')
        return std::nullopt;
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(b, e, value, std::chars_format::general);
    if (ptr != e)
        return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        value = saturate(b, e);
    } else if (ec != std::errc{}) {
        return std::nullopt;
    }
    // Only the bare word: from_chars also takes "nan(payload)".
    if (std::isnan(value) && e - b != 3)
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<int> parseInteger(std::string_view field)
{
    const char* b = field.data();
    const char* const e = b + field.size();
    const char* digits = b;
    if (digits != e && (*digits == '+' || *digits == '-'))
        ++digits;
    if (digits == e)
        return std::nullopt;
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
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

}  // namespace velquin
