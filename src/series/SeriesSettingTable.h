// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "series/SeriesSettings.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velquin {

// One setting of how a series is drawn wherever it appears: its key in project files, its caption
// in the window's Plot menu, its option and help in velquin-render, and how its value is written
// and read. Project files, the menu and velquin-render's options read every series setting here.
struct SeriesSettingDescriptor {
    const char* key;        // "value"
    const char* caption;    // "Series Colour Shows"
    const char* option;     // "--series-value"
    const char* valueName;  // the option's value in --help ("WHAT"); nullptr for an option that takes none
    const char* help;
    // The setting's value as text: a word, a number or the text itself.
    std::string (*show)(const SeriesSettings& series);
    // Takes a text for the setting; a refusal names `field` and says what it takes.
    Result<void> (*take)(SeriesSettings& series, const std::string& text, const std::string& field);
    // The words the setting takes, where it takes one of some words; none for a number or a text.
    std::vector<std::string> (*words)() = nullptr;
};

// The words of a setting that is on or off ("calculated").
inline constexpr const char* kSwitchOn = "yes";
inline constexpr const char* kSwitchOff = "no";

// The option that draws a series, and says which kind.
inline constexpr const char* kSeriesOption = "--series";

// In the order project files and --help list them.
std::span<const SeriesSettingDescriptor> seriesSettingTable();

// The row of the setting with this key.
const SeriesSettingDescriptor& describeSeriesSetting(std::string_view key);

}  // namespace velquin
