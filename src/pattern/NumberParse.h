// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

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

}  // namespace velquin
