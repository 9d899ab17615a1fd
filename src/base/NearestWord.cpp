// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/NearestWord.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace velquin {

namespace {

// Words longer than this are no typo of a key; the table below stays small.
constexpr std::size_t kLongestWord = 64;

char lower(char c)
{
    // The cast matters because tolower is undefined for negative values, which bytes above 0x7F
    // have where char is signed.
    return char(std::tolower(static_cast<unsigned char>(c)));
}

// Edits from a to b, letter case aside: insertions, deletions, substitutions and swaps of two
// neighbours (optimal string alignment).
std::size_t editDistance(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::size_t> d((n + 1) * (m + 1));
    // Cell (i, j) holds the edits from the first i letters of a to the first j of b; row and
    // column 0 are pure insertions and deletions.
    const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * (m + 1) + j]; };
    for (std::size_t i = 0; i <= n; ++i)
        at(i, 0) = i;
    for (std::size_t j = 0; j <= m; ++j)
        at(0, j) = j;
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
            // A swap counts as one edit, not two substitutions: "form" is 1 away from "from".
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(n, m);
}

}  // namespace

std::string nearestWord(std::string_view typed, std::span<const std::string> known)
{
    if (typed.empty() || typed.size() > kLongestWord)
        return {};
    // The limit follows the typed word, rounded down: 2 letters allow 1 edit, 12 allow 4.
    const std::size_t allowed = std::max<std::size_t>(1, typed.size() / 3);
    // Starting one past the limit lets the strict comparison below accept a word at exactly
    // `allowed` edits and no farther.
    std::size_t best = allowed + 1;
    const std::string* found = nullptr;
    bool tied = false;
    for (const std::string& word : known) {
        if (word.size() > kLongestWord)
            continue;
        const std::size_t distance = editDistance(typed, word);
        if (distance < best) {
            best = distance;
            found = &word;
            // A nearer word voids a tie among farther ones.
            tied = false;
        } else if (distance == best) {
            // A word listed twice in `known` ties with itself, so it is not suggested.
            tied = true;
        }
    }
    return found && !tied ? *found : std::string();
}

std::string didYouMean(std::string_view typed, std::span<const std::string> known)
{
    const std::string nearest = nearestWord(typed, known);
    return nearest.empty() ? std::string() : "; did you mean " + nearest + "?";
}

}  // namespace velquin
