#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace velquin {

// Whole-field decimal number of the pattern grammar (sign, point forms, exponent, nan/inf/infinity
// any case). Hex forms, nan(...) payloads, commas and trailing garbage are refused. A number too
// large or too small for a double still is a number and saturates to ±inf or ±0.
std::optional<double> parseDecimal(std::string_view field);

// Whole-field decimal integer (sign, digits, leading zeros); nullopt if not an integer or out of
// int range.
std::optional<int> parseInteger(std::string_view field);

// A number typed into a settings or range field: blanks (space, tab) around it allowed, same
// grammar as parseDecimal, but inf and nan rejected (drawing needs finite values). Empty or
// blank-only text -> nullopt.
std::optional<double> parseFiniteField(std::string_view text);

namespace detail {

// The quick road for the common short numeral: [sign] digits [. digits] [e [sign] digits] with at
// most 19 digits, a mantissa up to 2^53 and a power of ten within ±22. Then digits and power are exact
// doubles and one multiplication or division rounds correctly. Reads from b, never past e, and
// returns where the numeral stops (the caller decides whether the field ends there), or nullptr
// when the text does not take the quick road; parseDecimal then decides with the full grammar.
inline const char* scanPlainDecimal(const char* b, const char* e, double& value)
{
    static constexpr double kPowersOf10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int kMaxDigits = 19;  // 19 nines still fit in 64 bits
    const char* p = b;
    const bool negative = p != e && *p == '-';
    if (p != e && (*p == '-' || *p == '+'))
        ++p;
    // Too many digits wrap the mantissa (unsigned, so harmless); the count below refuses them.
    unsigned long long mantissa = 0;
    const char* digitsStart = p;
    for (unsigned d; p != e && (d = static_cast<unsigned>(*p - '0')) <= 9; ++p)
        mantissa = mantissa * 10 + d;
    std::ptrdiff_t digits = p - digitsStart;
    std::ptrdiff_t fractionDigits = 0;
    if (p != e && *p == '.') {
        const char* fractionStart = ++p;
        for (unsigned d; p != e && (d = static_cast<unsigned>(*p - '0')) <= 9; ++p)
            mantissa = mantissa * 10 + d;
        fractionDigits = p - fractionStart;
        digits += fractionDigits;
    }
    if (digits == 0 || digits > kMaxDigits)
        return nullptr;
    int scale = -static_cast<int>(fractionDigits);  // power of ten to apply to the mantissa
    if (p != e && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negativeExponent = p != e && *p == '-';
        if (p != e && (*p == '-' || *p == '+'))
            ++p;
        int exponent = 0;
        int exponentDigits = 0;
        for (unsigned d; p != e && (d = static_cast<unsigned>(*p - '0')) <= 9; ++p) {
            if (++exponentDigits > 3)
                return nullptr;
            exponent = exponent * 10 + static_cast<int>(d);
        }
        if (exponentDigits == 0)
            return nullptr;
        scale += negativeExponent ? -exponent : exponent;
    }
    if (mantissa > (1ULL << 53) || scale < -22 || scale > 22)
        return nullptr;
    const auto magnitude = static_cast<double>(mantissa);
    const double scaled = scale < 0 ? magnitude / kPowersOf10[-scale] : magnitude * kPowersOf10[scale];
    value = negative ? -scaled : scaled;
    return p;
}

}  // namespace detail
}  // namespace velquin
