// SPDX-License-Identifier: GPL-3.0-or-later
// A style file comes from anywhere: no text may crash its reader, and a style it takes must be
// one every check takes and that writes back to the same settings.
#include "FuzzCheck.h"
#include "session/InputChecks.h"
#include "session/StyleFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using velquin::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const velquin::GraphSettings defaults;
    const velquin::PlotColors colors;
    const auto style = velquin::parseStyle(text, "style.ini", defaults, colors);
    if (!style) {
        check(!style.error().message().empty());
        return 0;
    }
    check(static_cast<bool>(velquin::checkPlotColors(style->colors)));
    // What was taken is written and read again unchanged.
    const std::string written = velquin::styleText(style->settings, style->colors);
    const auto again = velquin::parseStyle(written, "again.ini", defaults, colors);
    check(static_cast<bool>(again));
    check(velquin::styleText(again->settings, again->colors) == written);
    return 0;
}
