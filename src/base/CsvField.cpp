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

namespace {

constexpr char kFormulaGuard = '\'';

bool isNumber(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

// Whether a spreadsheet would take the text for a formula, or the reader below would take its
// first character for the guard against one.
bool needsGuard(std::string_view text)
{
    if (text.empty())
        return false;
    switch (text.front()) {
    case '=':
    case '@':
    case '\t':
    case '\r': return true;
    case '+':
    case '-': return !isNumber(text.substr(text.front() == '+' ? 1 : 0));
    case kFormulaGuard: return needsGuard(text.substr(1));
    default: return false;
    }
}

}  // namespace

std::string csvText(std::string_view raw)
{
    const std::string text = needsGuard(raw) ? kFormulaGuard + std::string(raw) : std::string(raw);
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string csvTextOfField(std::string_view field)
{
    std::string text;
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
        field = field.substr(1, field.size() - 2);
        for (std::size_t i = 0; i < field.size(); ++i) {
            text += field[i];
            if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"')
                ++i;
        }
    } else {
        text = std::string(field);
    }
    if (!text.empty() && text.front() == kFormulaGuard && needsGuard(std::string_view(text).substr(1)))
        text.erase(0, 1);
    return text;
}

}  // namespace velquin
