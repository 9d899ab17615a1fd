// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/CsvField.h"

#include <charconv>
#include <cmath>

namespace velquin {

std::string csvNumber(double value)
{
    if (!std::isfinite(value))
        return {};
    // Enough for any double in its shortest form: sign, 17 digits, point, exponent.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string{};
}

std::string csvText(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace velquin
