// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/SettingTable.h"

#include "base/Blanks.h"
#include "base/WordMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace velquin {

// The member pointer is the key, so a row is found whatever its caption or option is called. The
// reference is into the constant table and stays valid.
const SettingDescriptor& describe(LiveSetting GraphSettings::*member)
{
    for (const SettingDescriptor& setting : kSettingTable)
        if (setting.member == member)
            return setting;
    // A member without a row ends the program here, so a new live setting must be given its row
    // before anything describes it.
    std::abort();  // every member of GraphSettings has its row
}

const ColorDescriptor& describe(std::string PlotColors::*member)
{
    for (const ColorDescriptor& color : kColorTable)
        if (color.member == member)
            return color;
    // As for the settings, a colour without a row in kColorTable ends the program.
    std::abort();  // every member of PlotColors has its row
}

bool isPartOf(const SettingDescriptor& setting, const CompositeOption& option)
{
    const std::size_t length = std::strlen(option.option);
    // The name must be followed by a blank, so "--axes LEFT" belongs to "--axes" but a longer
    // option that merely begins alike does not. Reading the character at `length` comes last
    // because only a matching prefix shows that the text reaches that far.
    return setting.part >= 0 && std::strncmp(setting.name.option, option.option, length) == 0 &&
           setting.name.option[length] == ' ';
}

std::vector<const SettingDescriptor*> partsOf(const CompositeOption& option)
{
    std::vector<const SettingDescriptor*> parts;
    for (const SettingDescriptor& setting : kSettingTable)
        if (isPartOf(setting, option))
            parts.push_back(&setting);
    // The part numbers decide the order, so the rows of an option may stand anywhere in the table.
    std::sort(parts.begin(), parts.end(), [](auto* a, auto* b) { return a->part < b->part; });
    return parts;
}

std::string partName(const SettingDescriptor& setting)
{
    // An option without a blank, such as "--width", has no part name and gives an empty text.
    const char* space = std::strchr(setting.name.option, ' ');
    return space ? std::string(space + 1) : std::string();
}

bool mayBeEmpty(const SettingDescriptor& setting)
{
    // A default of NaN is what marks a number as optional, as for Magnify From and Wavelength. A
    // Choice may not be empty: its unused defaultValue stays 0.
    return setting.unit == SettingUnit::Text || std::isnan(setting.defaultValue);
}

bool isNumeric(const SettingDescriptor& setting)
{
    // Decided by the unit alone, so a number that also takes words, such as Row Pitch with its
    // "auto", still counts as numeric.
    return setting.unit != SettingUnit::Text && setting.unit != SettingUnit::Choice;
}

std::span<const std::string_view> choiceWords(const SettingDescriptor& setting)
{
    return setting.words;
}

std::optional<std::size_t> wordIndex(const SettingDescriptor& setting, std::string_view text)
{
    // Words that differ in case alone (the panel labels' "a" and "A") are told apart by it.
    for (std::size_t i = 0; i < setting.words.size(); ++i)
        if (trimBlanks(text) == setting.words[i])
            return i;
    // Tried only after no word matched exactly; the first word in the row's order that matches
    // wins.
    for (std::size_t i = 0; i < setting.words.size(); ++i)
        if (namesWord(text, setting.words[i]))
            return i;
    return std::nullopt;
}

std::string defaultText(const SettingDescriptor& setting)
{
    // This tests for a null pointer, not for an empty word: Y Title has "" as its default and must
    // show nothing, where falling through would show its unused number 0.
    if (setting.defaultWord)
        return setting.defaultWord;
    return defaultText(setting, setting.defaultValue);
}

std::string defaultText(const SettingDescriptor& setting, double value)
{
    // NaN stands for "none", which a field shows as empty.
    if (std::isnan(value))
        return "";
    // Inches read as the measure they are: "10.0", not "10".
    return setting.unit == SettingUnit::Inches ? shortestDecimal(value) : plainDecimal(value);
}

}  // namespace velquin
