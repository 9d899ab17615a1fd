// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <span>
#include <string>
#include <string_view>

namespace velquin {

// Style files shipped inside the program: the journals' column sizes with fonts and an axes
// rectangle that fit them, and a colour set that colour-blind readers tell apart. Each is the
// text of a style file holding only the keys it sets; applied like a loaded style file, it
// leaves every other value as it is.
struct StylePreset {
    std::string name;     // velquin-render's --preset NAME: "iucr-single"
    std::string caption;  // the window's menu entry: "IUCr journals, single column, 88.5 mm"
    std::string text;
};

std::span<const StylePreset> stylePresets();

// The preset of that name, or nullptr.
const StylePreset* findStylePreset(std::string_view name);

}  // namespace velquin
