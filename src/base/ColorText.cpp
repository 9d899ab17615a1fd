// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/ColorText.h"

#include <cctype>
#include <cstdio>

namespace velquin {

std::string _from_rgb(int r, int g, int b)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r & 0xff, g & 0xff, b & 0xff);
    return buf;
}

bool isColorText(const std::string& text)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

}  // namespace velquin
