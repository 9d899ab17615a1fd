// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/StyleFile.h"

#include "base/Blanks.h"
#include "base/NearestWord.h"
#include "base/ShownText.h"
#include "base/TextEncoding.h"
#include "base/TextLines.h"
#include "base/WholeFile.h"
#include "figure/SettingTable.h"
#include "pattern/PatternFile.h"
#include "session/InputChecks.h"

#include <algorithm>
#include <map>

namespace velquin {

namespace {

// Writes graph settings, colours and phase names as sectioned text and reads such text back over
// values in force. Both directions walk the same setting and colour tables, so a table entry is
// written and recognised under one key. Reading goes line by line into a copy, remembers which
// line set which field, and runs the field checks once at the end, so a refusal can still name its
// line. Malformed lines and bad values stop the read, while unknown keys and sections are
// collected as notes.
constexpr std::string_view kGraphSection = "graph";
constexpr std::string_view kColorsSection = "colors";
constexpr std::string_view kPhasesSection = "phases";
constexpr std::string_view kPhaseNameKey = "name";  // name1, name2, …

bool isKnownSection(std::string_view section)
{
    return section == kGraphSection || section == kColorsSection || section == kPhasesSection;
}

// Blanks around keys, values and lines; a carriage return of a Windows line end among them.
std::string_view trim(std::string_view text)
{
    return trimBlanks(text, " \t\r");
}

// The line each value came from, to name the line and key of a value the checks refuse.
using Origins = std::map<const FieldName*, std::size_t>;

// The keys of a style section, for the note on a skipped key `typed`.
std::vector<std::string> styleKeys(std::string_view section, std::string_view typed)
{
    std::vector<std::string> keys;
    if (section == kGraphSection) {
        for (const SettingDescriptor& setting : kSettingTable)
            keys.emplace_back(setting.name.styleKey);
        keys.emplace_back(kFontName.styleKey);
    } else if (section == kColorsSection) {
        for (const ColorDescriptor& color : kColorTable)
            keys.emplace_back(color.name.styleKey);
    } else if (section == kPhasesSection) {
        // The phase's own key, by the number the typo ends with: "nmae2" is name2.
        const std::size_t digits = typed.find_last_not_of("0123456789") + 1;
        // For "nmae2" the digits start at 4, so "2" is appended and name2 is offered. A key
        // without a final number gets no candidate.
        if (digits < typed.size())
            keys.push_back(std::string(kPhaseNameKey) + std::string(typed.substr(digits)));
    }
    return keys;
}

// Skipped lines past this many get no note: a file of nothing but unknown keys stays quick.
constexpr std::size_t kMaxNotedTypos = 100;

// "line 7: unknown key 'magnfy_from' in [graph]; did you mean magnify_from?"
std::string skippedKey(std::size_t lineNumber, const std::string& key, const std::string& section,
                       const std::vector<std::string>& known, std::size_t skippedBefore)
{
    // The line is listed as skipped in any case; past the limit only the search for a similar key
    // is left out.
    return "line " + std::to_string(lineNumber) + ": unknown key " + quotedText(key) + " in [" + shownText(section) +
           "]" + (skippedBefore < kMaxNotedTypos ? didYouMean(key, known) : std::string());
}

}  // namespace

std::string styleText(const GraphSettings& settings, const PlotColors& colors)
{
    return "# Velquin style: graph settings and colours. Lines starting with # are comments.\n" +
           styleSections(settings, colors);
}

std::string styleSections(const GraphSettings& settings, const PlotColors& colors)
{
    std::string text = "[" + std::string(kGraphSection) + "]\n";
    for (const SettingDescriptor& setting : kSettingTable)
        text += std::string(setting.name.styleKey) + " = " + (settings.*setting.member).text() + "\n";
    // The font is a plain string outside kSettingTable, so it is written here and matched
    // separately when reading.
    text += std::string(kFontName.styleKey) + " = " + settings.initial_font + "\n";
    text += "\n[" + std::string(kColorsSection) + "]\n";
    for (const ColorDescriptor& color : kColorTable)
        text += std::string(color.name.styleKey) + " = " + colors.*color.member + "\n";
    // Without names the heading is left out too. Phase 1 named LaB$_6$ becomes "name1 = LaB$_6$".
    if (!settings.phase_names.empty()) {
        text += "\n[" + std::string(kPhasesSection) + "]\n";
        for (const auto& [phase, name] : settings.phase_names)
            text += std::string(kPhaseNameKey) + std::to_string(phase) + " = " + name + "\n";
    }
    return text;
}

namespace {

Result<Style> parseStyleText(std::string_view text, const std::string& name, const GraphSettings& settings,
                             const PlotColors& colors, const OtherSections& other)
{
    // For a plain style file the names are empty, so this is false for every section and the empty
    // `take` is never called.
    const auto isOther = [&](std::string_view section) {
        return std::find(other.names.begin(), other.names.end(), section) != other.names.end();
    };
    // The values read go into this copy, so a refusal halfway leaves the caller's settings and
    // colours untouched.
    Style style{settings, colors, {}};
    Origins origins;
    // Maps "section.key" to the line that first gave it. It lasts for the whole text, so a key
    // repeated under a second [graph] heading still counts as given twice.
    std::map<std::string, std::size_t> seen;
    std::string section;
    TextLines lines(text);
    while (const auto next = lines.next()) {
        const std::string_view line = *next;
        const std::size_t lineNumber = lines.number();
        // The empty test must come first, as front() needs a character. A '#' starts a comment
        // only at the front of a line, so a colour value such as #FF0000 is kept whole.
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        if (line.front() == '[') {
            // A lone "[" is refused here too, so at least two characters remain and size() - 2
            // below cannot wrap around.
            if (line.back() != ']')
                return lineError(name, lineNumber, "a section heading must end with ']'");
            section = std::string(trim(line.substr(1, line.size() - 2)));
            // An unknown name still becomes the current section, so the keys below it are not
            // taken for those of the section before.
            if (!isKnownSection(section) && !isOther(section)) {
                std::vector<std::string> sections{std::string(kGraphSection), std::string(kColorsSection),
                                                  std::string(kPhasesSection)};
                sections.insert(sections.end(), other.names.begin(), other.names.end());
                const std::string nearest = style.skipped.size() < kMaxNotedTypos ? nearestWord(section, sections)
                                                                                  : std::string();
                style.skipped.push_back("line " + std::to_string(lineNumber) + ": unknown section [" +
                                        shownText(section) + "]" +
                                        (nearest.empty() ? "" : "; did you mean [" + nearest + "]?"));
            }
            continue;
        }
        // The first '=' divides the line, so a value may contain more of them: "name1 = a=b" gives
        // the value "a=b". A line without one is refused even inside an unknown section.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return lineError(name, lineNumber, "expected 'key = value', found " + quotedText(line));
        const std::string key(trim(line.substr(0, equals)));
        const std::string value(trim(line.substr(equals + 1)));
        // These lines leave before the duplicate test below, since repeats here are for `take` to
        // judge. Its error refuses the file, false adds a note, and true accepts the line.
        if (isOther(section)) {
            auto known = other.take(section, key, value, lineNumber);
            if (!known)
                return lineError(name, lineNumber, known.error().message());
            if (!*known)
                style.skipped.push_back(skippedKey(lineNumber, key, section,
                                                   other.keys ? other.keys(section) : std::vector<std::string>{},
                                                   style.skipped.size()));
            continue;
        }
        if (!isKnownSection(section)) {
            if (section.empty())
                return lineError(name, lineNumber,
                                 quotedText(key) + " stands before any [graph], [colors] or [phases] section");
            continue;  // inside an unknown section, already reported
        }
        std::string qualified = section;
        qualified.append(".").append(key);
        // emplace keeps the earlier entry, so the message can name the first line. Unknown keys
        // are entered as well, so repeating one refuses the file instead of adding a second note.
        if (auto [it, fresh] = seen.emplace(qualified, lineNumber); !fresh)
            return lineError(name, lineNumber,
                             shownText(key) + " is given twice (first on line " + std::to_string(it->second) + ")");

        bool known = false;
        // Besides comparing, a match records the line under the field's address. The loops below
        // must therefore go over the tables by reference: the address of a copied descriptor would
        // not be found again when a check names the field.
        const auto matches = [&](const FieldName& field) {
            if (key != field.styleKey)
                return false;
            origins[&field] = lineNumber;
            known = true;
            return true;
        };
        if (section == kGraphSection) {
            for (const SettingDescriptor& setting : kSettingTable)
                if (matches(setting.name))
                    (style.settings.*setting.member).setText(value);
            if (matches(kFontName))
                style.settings.initial_font = value;
        } else if (section == kColorsSection) {
            for (const ColorDescriptor& color : kColorTable)
                if (matches(color.name))
                    style.colors.*color.member = value;
        } else if (key.starts_with(kPhaseNameKey)) {
            // For "name2" the reader gets "2" and the value. Any key that starts with "name" comes
            // here, and a failure refuses the file rather than skipping the line.
            auto phase = readPhaseName(key.substr(kPhaseNameKey.size()), value);
            if (!phase)
                return lineError(name, lineNumber, shownText(key) + ": " + phase.error().reason);
            // An empty value removes a name carried over from the settings in force, so "name2 ="
            // clears phase 2.
            if (value.empty())
                style.settings.phase_names.erase(phase->first);
            else
                style.settings.phase_names[phase->first] = value;
            known = true;
        }
        if (!known)
            style.skipped.push_back(
                skippedKey(lineNumber, key, section, styleKeys(section, key), style.skipped.size()));
    }

    // The same checks as the fields', named by the line and key the value came from.
    auto refuse = [&](const Error& e) -> Result<Style> {
        // A field the file did not set has no origin; its value came from the settings in force,
        // and the message below then names the file without a line.
        if (auto it = origins.find(e.name); e.name && it != origins.end())
            return lineError(name, it->second,
                             std::string(e.name->styleKey) + " " + quotedText(e.text) + " " + e.reason);
        // The error is rebuilt so that the offending text passes through shownText before it is
        // put into the message.
        return Error::plain(Error::Kind::Input, name + ": " + Error{e.field, shownText(e.text), e.reason}.message());
    };
    // The complete set is checked, including values the file left alone. Settings go before
    // colours, so when both are bad the setting is the one reported.
    if (auto checked = checkGraphSettings(style.settings, DrawingKind::PatternPlot); !checked)
        return refuse(checked.error());
    if (auto checked = checkPlotColors(style.colors); !checked)
        return refuse(checked.error());
    return style;
}

}  // namespace

Result<Style> parseStyle(std::string_view text, const std::string& name, const GraphSettings& settings,
                         const PlotColors& colors, const OtherSections& other)
{
    auto style = parseStyleText(text, name, settings, colors, other);
    // Only a file refused anyway is named as UTF-16, as the pattern reader does.
    if (!style && looksLikeUtf16(text))
        return Error::plain(Error::Kind::Input, name + ": " + kUtf16Reason);
    return style;
}

Result<Style> readStyleFile(const std::string& path, const GraphSettings& settings, const PlotColors& colors)
{
    auto bytes = readFileBytes(path, kMaxStyleFileBytes);
    // A read error is passed on as it is; only parsing errors get the file name put in front here.
    if (!bytes)
        return bytes.error();
    // No other sections are passed, so any heading besides the three style sections is noted and
    // its keys are skipped.
    return parseStyle(bytes->bytes(), shownFileName(path), settings, colors);
}

Result<void> writeStyleFile(const std::string& path, const GraphSettings& settings, const PlotColors& colors)
{
    // The whole text is built before writing starts, and a failure is reported as a file error
    // under the shown file name.
    if (auto written = writeWholeFile(path, styleText(settings, colors)); !written)
        return Error::plain(Error::Kind::File,
                            shownFileName(path) + ": cannot be written: " + written.error().message());
    return {};
}

}  // namespace velquin
