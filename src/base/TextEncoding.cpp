// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/TextEncoding.h"

#include <algorithm>
#include <cstddef>

namespace velquin {

bool looksLikeUtf16(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return true;
    // ASCII in UTF-16 has a NUL in every high byte: even places for big-endian, odd ones for
    // little-endian. A binary file has NULs too, but not so evenly on one side.
    constexpr std::size_t kSample = 512;
    const std::size_t units = std::min(bytes.size(), kSample) / 2;
    if (units < 2)
        return false;
    std::size_t evenNuls = 0, oddNuls = 0;
    for (std::size_t i = 0; i < units; ++i) {
        evenNuls += bytes[2 * i] == '\0';
        oddNuls += bytes[2 * i + 1] == '\0';
    }
    const auto most = [units](std::size_t n) { return n * 4 >= units * 3; };
    const auto few = [units](std::size_t n) { return n * 8 <= units; };
    return (most(evenNuls) && few(oddNuls)) || (most(oddNuls) && few(evenNuls));
}

}  // namespace velquin
