// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velquin {

// How many items of a long list a message names before it only counts the rest.
inline constexpr std::size_t kNamedListItems = 5;

// The first `named` items of a list and, when more follow, one more item that counts them:
// "… and 9995 more (10000 in all)". A message of many thousand lines helps nobody.
std::vector<std::string> firstOfList(const std::vector<std::string>& items, std::size_t named = kNamedListItems);

}  // namespace velquin
