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
// line end; as it is otherwise.
std::string csvText(std::string_view text);

}  // namespace velquin
