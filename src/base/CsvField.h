// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

namespace velquin {

// Fields of comma-separated text as spreadsheets read it back (RFC 4180).

// The shortest decimal that reads back as the same double ("0.1", "1e-07"); an empty field for
// a value that is not finite, which a spreadsheet shows as a blank cell.
std::string csvNumber(double value);

// The text as one field: quoted, with its quotes doubled, when it holds a comma, a quote or a
// line end; as it is otherwise. A text that a spreadsheet would run as a formula (one starting
// with '=', '+', '-', '@', a tab or a carriage return that is not a number) gets a leading
// apostrophe first, as spreadsheet guidance advises; so does one that would read back wrongly
// because it starts with such an apostrophe already.
std::string csvText(std::string_view text);

// The text a field of csvText holds: unquoted, its doubled quotes single, and the apostrophe
// that kept it from being a formula taken off. csvTextOfField(csvText(t)) == t for every text.
std::string csvTextOfField(std::string_view field);

}  // namespace velquin
