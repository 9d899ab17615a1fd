// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <system_error>

#include <fast_float/fast_float.h>

namespace velquin::detail {

// Reads the decimal numeral of the pattern grammar that starts at b with fast_float: [sign] digits
// with or without a point (`5.`, `.5`), an optional exponent, or nan / inf / infinity in any case.
// Reads from b, never past e, and returns where the numeral stops (the caller decides whether the
// field ends there), or nullptr when no numeral starts at b. A number too large or too small for a
// double saturates to ±inf or ±0.
inline const char* scanDecimalFully(const char* b, const char* e, double& value)
{
    const char* p = b;
    const bool negative = p != e && *p == '-';
    // fast_float takes no '+', so the sign is ours; a second sign must not slip through.
    if (p != e && (*p == '-' || *p == '+'))
        ++p;
    if (p == e || *p == '-' || *p == '+')
        return nullptr;
    const auto [stop, ec] = fast_float::from_chars(p, e, value);
    // Out of range, fast_float has stored ±inf or ±0 all the same.
    if (ec != std::errc{} && ec != std::errc::result_out_of_range)
        return nullptr;
    // Only the bare word nan: fast_float also takes "nan(payload)", which ends in ')'.
    if (stop[-1] == ')')
        return nullptr;
    value = negative ? -value : value;
    return stop;
}

// Where a scan may read: up to an end, or on, unchecked, where a line end is known to follow
// (every scan stops at a line end at the latest).
struct UpTo {
    const char* end;
    bool has(const char* p) const { return p != end; }
};
struct BeforeALineEnd {
    static bool has(const char*) { return true; }
};

// The quick road for the common short numeral: [sign] digits [. digits] [e [sign] digits] with at
// most 19 digits, a mantissa up to 2^53 and a power of ten within ±22. Then digits and power are
// exact doubles and one multiplication or division rounds correctly, as on fast_float's own first
// road, which this one takes without the call and the checks it needs for every other numeral.
// Returns where the numeral stops, or nullptr when the text does not take the quick road.
// Digit by digit, not eight at once: where the numerals of a file are alike in length the
// branches are foreseen, and the next field need not wait for this one's length.
template <class Bound>
inline const char* scanShortDecimal(const char* b, Bound bound, double& value)
{
    static constexpr double kPowersOf10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int kMaxDigits = 19;  // 19 nines still fit in 64 bits
    const char* p = b;
    const bool negative = bound.has(p) && *p == '-';
    if (bound.has(p) && (*p == '-' || *p == '+'))
        ++p;
    // Too many digits wrap the mantissa (unsigned, so harmless); the count below refuses them.
    unsigned long long mantissa = 0;
    const char* digitsStart = p;
    for (unsigned d; bound.has(p) && (d = static_cast<unsigned>(*p - '0')) <= 9; ++p)
        mantissa = mantissa * 10 + d;
    std::ptrdiff_t digits = p - digitsStart;
    std::ptrdiff_t fractionDigits = 0;
    if (bound.has(p) && *p == '.') {
        const char* fractionStart = ++p;
        for (unsigned d; bound.has(p) && (d = static_cast<unsigned>(*p - '0')) <= 9; ++p)
            mantissa = mantissa * 10 + d;
        fractionDigits = p - fractionStart;
        digits += fractionDigits;
    }
    if (digits == 0 || digits > kMaxDigits)
        return nullptr;
    int scale = -static_cast<int>(fractionDigits);  // power of ten to apply to the mantissa
    if (bound.has(p) && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negativeExponent = bound.has(p) && *p == '-';
        if (bound.has(p) && (*p == '-' || *p == '+'))
            ++p;
        int exponent = 0;
        int exponentDigits = 0;
        for (unsigned d; bound.has(p) && (d = static_cast<unsigned>(*p - '0')) <= 9; ++p) {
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

// scanDecimalFully, by the quick road wherever it can; `bound` says how far the quick road may
// read: UpTo{e}, or BeforeALineEnd where a line end is known to follow.
template <class Bound>
inline const char* scanDecimal(const char* b, const char* e, Bound bound, double& value)
{
    if (const char* stop = scanShortDecimal(b, bound, value))
        return stop;
    return scanDecimalFully(b, e, value);
}

inline const char* scanDecimal(const char* b, const char* e, double& value)
{
    return scanDecimal(b, e, UpTo{e}, value);
}

}  // namespace velquin::detail
