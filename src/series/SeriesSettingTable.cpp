// SPDX-License-Identifier: GPL-3.0-or-later

#include "series/SeriesSettingTable.h"

#include "figure/GraphSettings.h"
#include "series/ColorMap.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace velquin {

namespace {

template <typename Value>
using Words = std::array<std::pair<const char*, Value>, 2>;

constexpr Words<SeriesScale> kScaleWords{{{"pattern", SeriesScale::EachPattern}, {"global", SeriesScale::Global}}};
constexpr Words<SeriesIntensity> kIntensityWords{
    {{"linear", SeriesIntensity::Linear}, {"sqrt", SeriesIntensity::SquareRoot}}};
constexpr Words<bool> kSwitchWords{{{"yes", true}, {"no", false}}};
constexpr std::array<std::pair<const char*, SeriesValue>, 3> kValueWords{{{"observed", SeriesValue::Observed},
                                                                          {"calculated", SeriesValue::Calculated},
                                                                          {"difference", SeriesValue::Difference}}};

template <typename Table, typename Value>
std::string wordOf(const Table& words, Value value)
{
    for (const auto& [word, named] : words)
        if (named == value)
            return word;
    return std::begin(words)->first;
}

// The words of a table of words, in its order.
template <const auto& table>
std::vector<std::string> wordsOf()
{
    std::vector<std::string> words;
    for (const auto& [word, named] : table)
        words.emplace_back(word);
    return words;
}

std::vector<std::string> colorMapNames()
{
    std::vector<std::string> names;
    for (std::string_view name : ColorMap::names())
        names.emplace_back(name);
    return names;
}

template <typename Table, typename Value>
Result<void> takeWord(const Table& words, Value& out, const std::string& text, const std::string& field)
{
    std::string names;
    for (const auto& [word, named] : words) {
        if (text == word) {
            out = named;
            return {};
        }
        names += (names.empty() ? "" : ", ") + std::string(word);
    }
    return Error{field, text, "is not one of " + names};
}

std::string showKind(const SeriesSettings& s)
{
    return wordOf(kSeriesKindWords, s.kind);
}

Result<void> takeKind(SeriesSettings& s, const std::string& text, const std::string& field)
{
    auto kind = seriesKindNamed(text, field);
    if (!kind)
        return kind.error();
    s.kind = *kind;
    return {};
}

std::string showStep(const SeriesSettings& s)
{
    return plainDecimal(s.step);
}

Result<void> takeStep(SeriesSettings& s, const std::string& text, const std::string& field)
{
    auto step = readWaterfallStep(text, field);
    if (!step)
        return step.error();
    s.step = *step;
    return {};
}

Result<void> takeColorMap(SeriesSettings& s, const std::string& text, const std::string& field)
{
    auto map = ColorMap::named(text);
    if (!map)
        return Error{field, text, map.error().reason};
    s.colorMap = std::string((*map)->name());
    return {};
}

// clang-format off
const SeriesSettingDescriptor kTable[] = {
    {"kind", "Series as", kSeriesOption, "KIND",
     "Draws all the PATTERNs, or the pattern files (*.txt) of one folder given instead, as one figure of a series "
     "(a temperature or in-situ run): 'map' (angle across, label up, intensity as colour) or 'waterfall' (stacked "
     "curves). A pattern's label is the last number in its file name, or comes from --series-labels; the patterns "
     "go by label, else by name. One that cannot be read is named and left out (exit status 1).",
     showKind, takeKind, wordsOf<kSeriesKindWords>},
    {"title", "Series Axis Title", "--series-title", "TEXT",
     "Title of the labels (the map's label axis), with the compound's math notation, e.g. 'Temperature (K)'.",
     [](const SeriesSettings& s) { return s.title; },
     [](SeriesSettings& s, const std::string& text, const std::string&) -> Result<void> { s.title = text; return {}; }},
    {"value", "Series Colour Shows", "--series-value", "WHAT", "What the series shows: observed (default), calculated or difference.",
     [](const SeriesSettings& s) { return wordOf(kValueWords, s.value); },
     [](SeriesSettings& s, const std::string& text, const std::string& field) { return takeWord(kValueWords, s.value, text, field); },
     wordsOf<kValueWords>},
    {"scale", "Series Colour Scale", "--series-scale", "SCALE",
     "100 % of the scale: each pattern's own highest point (pattern, default) or the whole series' (global).",
     [](const SeriesSettings& s) { return wordOf(kScaleWords, s.scale); },
     [](SeriesSettings& s, const std::string& text, const std::string& field) { return takeWord(kScaleWords, s.scale, text, field); },
     wordsOf<kScaleWords>},
    {"intensity", "Series Colour Intensity", "--series-intensity", "SCALE",
     "The map's colour in proportion to the intensity (linear, default) or to its square root (sqrt).",
     [](const SeriesSettings& s) { return wordOf(kIntensityWords, s.intensity); },
     [](SeriesSettings& s, const std::string& text, const std::string& field) { return takeWord(kIntensityWords, s.intensity, text, field); },
     wordsOf<kIntensityWords>},
    {"colormap", "Series Colour Map", "--colormap", "NAME",
     "Colour map of a series: viridis (default), cividis (for colour-blind readers) or grey.",
     [](const SeriesSettings& s) { return s.colorMap; }, takeColorMap, colorMapNames},
    {"step", "Waterfall Step", "--series-step", "PERCENT",
     "The waterfall's shift between neighbouring curves, in percent (default %1).", showStep, takeStep},
    {"calculated", "Waterfall with Calculated Curves", "--series-calculated", nullptr, "The waterfall draws each calculated curve too, dashed.",
     [](const SeriesSettings& s) { return wordOf(kSwitchWords, s.calculated); },
     [](SeriesSettings& s, const std::string& text, const std::string& field) { return takeWord(kSwitchWords, s.calculated, text, field); }},
};
// clang-format on

}  // namespace

std::span<const SeriesSettingDescriptor> seriesSettingTable()
{
    return kTable;
}

const SeriesSettingDescriptor& describeSeriesSetting(std::string_view key)
{
    for (const SeriesSettingDescriptor& setting : kTable)
        if (key == setting.key)
            return setting;
    std::abort();  // every key asked for has its row
}

}  // namespace velquin
