// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velquin {

// The known word a typo most likely stands for: the one fewest edits away (a letter added,
// dropped, changed, or two neighbours swapped), when that is at most a third of the word's
// letters (at least one) and no other known word is as near. Empty when none is near enough.
std::string nearestWord(std::string_view typed, std::span<const std::string> known);

// The note a skipped line ends with: "; did you mean magnify_from?", or empty.
std::string didYouMean(std::string_view typed, std::span<const std::string> known);

}  // namespace velquin
