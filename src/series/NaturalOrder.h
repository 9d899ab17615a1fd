// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

namespace velquin {

// Names in the order a person expects: "run2" before "run10". Runs of digits compare by their
// value ("007" and "7" alike), everything else byte by byte with ASCII letters in either case
// alike. Names that are still alike fall back to their plain bytes, so the order is total.
bool naturalLess(std::string_view a, std::string_view b);

}  // namespace velquin
