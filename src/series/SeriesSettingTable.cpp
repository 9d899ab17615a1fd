// SPDX-License-Identifier: GPL-3.0-or-later

#include "series/SeriesSettingTable.h"

#include "base/WordMatch.h"
#include "figure/GraphSettings.h"
#include "series/ColorMap.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace velquin {

namespace {

// Turns the settings of a drawn series into text and back, with one row of kTable for each
// setting. A row pairs a `show`, which writes one field of SeriesSettings as text, with a `take`,
// which reads text into that same field or refuses it. Settings chosen by word rest on small word
// tables: wordOf searches them by value and takeWord by text, so a word added to a table works
// both ways. Callers walk the rows through seriesSettingTable() or fetch one with
// describeSeriesSetting(). The rows are constant; changes land only in the SeriesSettings passed
// in.
template <typename Value>
using Words = std::array<std::pair<const char*, Value>, 2>;

// The order of the entries matters: refusals list the words in this order, and wordOf falls back
// on the first one.
constexpr Words<SeriesScale> kScaleWords{{{"pattern", SeriesScale::EachPattern}, {"global", SeriesScale::Global}}};
constexpr Words<SeriesIntensity> kIntensityWords{
    {{"linear", SeriesIntensity::Linear}, {"sqrt", SeriesIntensity::SquareRoot}}};
constexpr Words<bool> kSwitchWords{{{kSwitchOn, true}, {kSwitchOff, false}}};
constexpr std::array<std::pair<const char*, SeriesValue>, 3> kValueWords{{{"observed", SeriesValue::Observed},
                                                                          {"calculated", SeriesValue::Calculated},
                                                                          {"difference", SeriesValue::Difference}}};

// Works for std::array tables and for the plain array kSeriesKindWords alike, since it needs only
// a range of pairs. SeriesScale::Global gives "global".
template <typename Table, typename Value>
std::string wordOf(const Table& words, Value value)
{
    for (const auto& [word, named] : words)
        if (named == value)
            return word;
    // Reached only when a value has no entry, such as an enumerator added without its word; the
    // text is then the table's first word, not an empty one.
    return std::begin(words)->first;
}

// The words of a table of words, in its order.
template <const auto& table>
std::vector<std::string> wordsOf()
{
    // The table is a template argument, not a parameter, so that each instance takes no arguments
    // and fits the plain function pointer `words` of a row.
    std::vector<std::string> words;
    for (const auto& [word, named] : table)
        words.emplace_back(word);
    return words;
}

std::vector<std::string> colorMapNames()
{
    // The names come from ColorMap itself, copied into strings to give the return type that
    // `words` asks for.
    std::vector<std::string> names;
    for (std::string_view name : ColorMap::names())
        names.emplace_back(name);
    return names;
}

template <typename Table, typename Value>
Result<void> takeWord(const Table& words, Value& out, const std::string& text, const std::string& field)
{
    // Gathers the words passed over so far, so that a text matching none of them has the full list
    // ready for the refusal: "is not one of observed, calculated, difference".
    std::string names;
    for (const auto& [word, named] : words) {
        // The first match wins and is the only place `out` is written; after a refusal the setting
        // keeps its earlier value.
        if (namesWord(text, word)) {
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
    // Kinds go through seriesKindNamed instead of takeWord; its error already carries `field` and
    // the words, so it is passed on unchanged.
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
    // readWaterfallStep checks the range before anything is stored, so s.step never receives a
    // refused number from here.
    auto step = readWaterfallStep(text, field);
    if (!step)
        return step.error();
    s.step = *step;
    return {};
}

Result<void> takeColorMap(SeriesSettings& s, const std::string& text, const std::string& field)
{
    auto map = ColorMap::named(text);
    // ColorMap::named is not told the field, so only its reason is kept and the error is built
    // anew with `field` and the text.
    if (!map)
        return Error{field, text, map.error().reason};
    // Stores the map's own name, not the text as given, so that showing the setting later writes
    // the name ColorMap uses.
    s.colorMap = std::string((*map)->name());
    return {};
}

// clang-format off
const SeriesSettingDescriptor kTable[] = {
    {.key = "kind", .caption = "Series as", .option = kSeriesOption, .valueName = "KIND",
     .help = "Draws all the PATTERNs, or the pattern files (*.txt) of one folder given instead, as one figure of a "
             "series (a temperature or in-situ run): 'map' (angle across, label up, intensity as colour) or "
             "'waterfall' (stacked curves). A pattern's label is the last number in its file name, or comes from "
             "--series-labels; the patterns go by label, else by name. One that cannot be read is named and left out "
             "(exit status 1).",
     .show = showKind, .take = takeKind, .words = wordsOf<kSeriesKindWords>},
    {.key = "title", .caption = "Series Axis Title", .option = "--series-title", .valueName = "TEXT",
     .help = "Title of the labels (the map's label axis), with the compound's math notation, e.g. 'Temperature (K)'.",
     .show = [](const SeriesSettings& s) { return s.title; },
     .take = [](SeriesSettings& s, const std::string& text, const std::string&) -> Result<void> { s.title = text; return {}; }},
    {.key = "value", .caption = "Series Colour Shows", .option = "--series-value", .valueName = "WHAT",
     .help = "What the series shows: observed (default), calculated or difference.",
     .show = [](const SeriesSettings& s) { return wordOf(kValueWords, s.value); },
     .take = [](SeriesSettings& s, const std::string& text, const std::string& field) { return takeWord(kValueWords, s.value, text, field); },
     .words = wordsOf<kValueWords>},
    {.key = "scale", .caption = "Series Colour Scale", .option = "--series-scale", .valueName = "SCALE",
     .help = "100 % of the scale: each pattern's own highest point (pattern, default) or the whole series' (global).",
     .show = [](const SeriesSettings& s) { return wordOf(kScaleWords, s.scale); },
     .take = [](SeriesSettings& s, const std::string& text, const std::string& field) { return takeWord(kScaleWords, s.scale, text, field); },
     .words = wordsOf<kScaleWords>},
    {.key = "intensity", .caption = "Series Colour Intensity", .option = "--series-intensity", .valueName = "SCALE",
     .help = "The map's colour in proportion to the intensity (linear, default) or to its square root (sqrt).",
     .show = [](const SeriesSettings& s) { return wordOf(kIntensityWords, s.intensity); },
     .take = [](SeriesSettings& s, const std::string& text, const std::string& field) { return takeWord(kIntensityWords, s.intensity, text, field); },
     .words = wordsOf<kIntensityWords>},
    {.key = "colormap", .caption = "Series Colour Map", .option = "--colormap", .valueName = "NAME",
     .help = "Colour map of a series: viridis (default), cividis (for colour-blind readers) or grey.",
     .show = [](const SeriesSettings& s) { return s.colorMap; }, .take = takeColorMap, .words = colorMapNames},
    {.key = "step", .caption = "Waterfall Step", .option = "--series-step", .valueName = "PERCENT",
     .help = "The waterfall's shift between neighbouring curves, in percent (default %1).", .show = showStep,
     .take = takeStep},
    {.key = "calculated", .caption = "Waterfall with Calculated Curves", .option = "--series-calculated",
     .valueName = nullptr, .help = "The waterfall draws each calculated curve too, dashed.",
     .show = [](const SeriesSettings& s) { return wordOf(kSwitchWords, s.calculated); },
     .take = [](SeriesSettings& s, const std::string& text, const std::string& field) { return takeWord(kSwitchWords, s.calculated, text, field); }},
};
// clang-format on

}  // namespace

std::span<const SeriesSettingDescriptor> seriesSettingTable()
{
    // The span points into kTable, which lasts as long as the program, so callers may keep it and
    // references to its rows.
    return kTable;
}

const SeriesSettingDescriptor& describeSeriesSetting(std::string_view key)
{
    // The key is a string_view, so this compares characters, not pointers. A key must match its
    // row exactly, upper and lower case included.
    for (const SeriesSettingDescriptor& setting : kTable)
        if (key == setting.key)
            return setting;
    std::abort();  // every key asked for has its row
}

}  // namespace velquin
