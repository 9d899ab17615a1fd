// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace velquin {

// "#rrggbb" from 0..255 channels, two lower-case hex digits each.
std::string _from_rgb(int r, int g, int b);

// True for a #rrggbb text.
bool isColorText(const std::string& text);

}  // namespace velquin
