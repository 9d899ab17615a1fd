#pragma once

#include <system_error>

#include <fast_float/fast_float.h>

namespace velquin::detail {

// Reads the decimal numeral of the pattern grammar that starts at b: [sign] digits with or without
// a point (`5.`, `.5`), an optional exponent, or nan / inf / infinity in any case. Reads from b,
// never past e, and returns where the numeral stops (the caller decides whether the field ends
// there), or nullptr when no numeral starts at b. A number too large or too small for a double
// saturates to ±inf or ±0. Inline: the reader calls it for every field of every line.
inline const char* scanDecimal(const char* b, const char* e, double& value)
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

}  // namespace velquin::detail
