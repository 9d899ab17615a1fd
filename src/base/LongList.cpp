// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/LongList.h"

namespace velquin {

std::vector<std::string> firstOfList(const std::vector<std::string>& items, std::size_t named)
{
    // One item too many is still listed, as a counting line would save nothing: with `named` 5,
    // six items stay whole and seven become five plus "2 more".
    if (items.size() <= named + 1)
        return items;
    std::vector<std::string> kept(items.begin(), items.begin() + std::ptrdiff_t(named));
    kept.push_back("… and " + std::to_string(items.size() - named) + " more (" + std::to_string(items.size()) +
                   " in all)");
    return kept;
}

}  // namespace velquin
