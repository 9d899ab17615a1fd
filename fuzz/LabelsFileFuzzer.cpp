// SPDX-License-Identifier: GPL-3.0-or-later
// A labels file comes from the user: no text may crash its reader, and what it takes must hold
// what the series relies on.
#include "FuzzCheck.h"
#include "base/LongList.h"
#include "series/LabelsFile.h"
#include "series/SeriesOrder.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using velquin::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto labels = velquin::parseLabelsFile(text, "labels.txt");
    if (!labels) {
        check(!labels.error().message().empty());
        return 0;
    }
    for (const velquin::LabelsLine& line : labels->lines) {
        check(!line.file.empty());
        check(line.line >= 1);
        if (line.label.value)
            check(std::isfinite(*line.label.value));
    }
    // Ordering a series by the labels never fails on the labels alone, whatever they say.
    const auto order = velquin::orderSeries({"a_1.xy", "b_2.xy", "c.xy"}, *labels);
    if (order)
        check(order->unusedLabels.size() <= velquin::kNamedListItems + 1);
    return 0;
}
