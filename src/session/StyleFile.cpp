#include "session/StyleFile.h"

#include "base/ShownText.h"
#include "base/TextEncoding.h"
#include "base/WholeFile.h"
#include "pattern/PatternFile.h"
#include "session/InputChecks.h"

#include <map>

namespace velquin {

namespace {

constexpr std::string_view kGraphSection = "graph";
constexpr std::string_view kColorsSection = "colors";

struct SettingKey {
    const char* key;
    LiveSetting GraphSettings::*setting;
};

const SettingKey kSettingKeys[] = {
    {"figure_width", &GraphSettings::size_x},         {"figure_height", &GraphSettings::size_y},
    {"font_size_axes", &GraphSettings::font_size_axes}, {"font_size_ticks", &GraphSettings::font_size_ticks},
    {"font_size_legend", &GraphSettings::font_size_legend}, {"space_y_axis", &GraphSettings::space_y_axis},
    {"plot_start_x", &GraphSettings::size_x_space},   {"plot_start_y", &GraphSettings::size_y_space},
    {"plot_width_x", &GraphSettings::size_x_length},  {"plot_width_y", &GraphSettings::size_y_length},
};
constexpr const char* kFontKey = "font";

struct ColorKey {
    const char* key;
    std::string PlotColors::*color;
};

const ColorKey kColorKeys[] = {
    {"refinement", &PlotColors::color_code},          {"experiment", &PlotColors::color_code_experiment},
    {"residual", &PlotColors::color_code_residual},   {"reflection1", &PlotColors::color_code_reflection1},
    {"reflection2", &PlotColors::color_code_reflection2}, {"reflection3", &PlotColors::color_code_reflection3},
};

std::string_view trim(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Where each value came from, to name the line and key of a value the checks refuse.
struct Origin {
    std::size_t line;
    std::string key;
};

InputError atLine(const std::string& name, std::size_t line, const std::string& what)
{
    return InputError{"", "", name + ", line " + std::to_string(line) + ": " + what};
}

// A key, value, section or line of the file as a message echoes it: the file may hold anything.
std::string quoted(std::string_view raw)
{
    return std::string("'").append(shownText(raw)).append("'");
}

}  // namespace

std::string styleText(const GraphSettings& settings, const PlotColors& colors)
{
    std::string text = "# Velquin style: graph settings and colours. Lines starting with # are comments.\n";
    text += "[" + std::string(kGraphSection) + "]\n";
    for (const SettingKey& k : kSettingKeys)
        text += std::string(k.key) + " = " + (settings.*k.setting).text() + "\n";
    text += std::string(kFontKey) + " = " + settings.initial_font + "\n";
    text += "\n[" + std::string(kColorsSection) + "]\n";
    for (const ColorKey& k : kColorKeys)
        text += std::string(k.key) + " = " + colors.*k.color + "\n";
    return text;
}

namespace {

Result<Style> parseStyleText(std::string_view text, const std::string& name, const GraphSettings& settings,
                             const PlotColors& colors)
{
    // Notepad starts UTF-8 with a byte-order mark.
    if (text.starts_with(kUtf8ByteOrderMark))
        text.remove_prefix(kUtf8ByteOrderMark.size());
    Style style{settings, colors, {}};
    std::map<std::string, Origin> origins;  // by the caption the checks report under
    std::map<std::string, std::size_t> seen;
    std::string section;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']')
                return atLine(name, lineNumber, "a section heading must end with ']'");
            section = std::string(trim(line.substr(1, line.size() - 2)));
            if (section != kGraphSection && section != kColorsSection)
                style.skipped.push_back("line " + std::to_string(lineNumber) + ": unknown section [" +
                                        shownText(section) + "]");
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return atLine(name, lineNumber, "expected 'key = value', found " + quoted(line));
        const std::string key(trim(line.substr(0, equals)));
        const std::string value(trim(line.substr(equals + 1)));
        if (section != kGraphSection && section != kColorsSection) {
            if (section.empty())
                return atLine(name, lineNumber, quoted(key) + " stands before any [graph] or [colors] section");
            continue;  // inside an unknown section, already reported
        }
        const std::string qualified = section + "." + key;
        if (auto [it, fresh] = seen.emplace(qualified, lineNumber); !fresh)
            return atLine(name, lineNumber,
                          shownText(key) + " is given twice (first on line " + std::to_string(it->second) + ")");

        bool known = false;
        if (section == kGraphSection) {
            for (const SettingKey& k : kSettingKeys) {
                if (key == k.key) {
                    (style.settings.*k.setting).setText(value);
                    origins[(style.settings.*k.setting).caption()] = {lineNumber, key};
                    known = true;
                }
            }
            if (key == kFontKey) {
                style.settings.initial_font = value;
                origins["Font"] = {lineNumber, key};
                known = true;
            }
        } else {
            for (const ColorKey& k : kColorKeys) {
                if (key != k.key)
                    continue;
                known = true;
                for (const ColorSlot& slot : kColorSlots)
                    if (slot.color == k.color)
                        origins[slot.caption] = {lineNumber, key};
                style.colors.*k.color = value;
            }
        }
        if (!known)
            style.skipped.push_back("line " + std::to_string(lineNumber) + ": unknown key " + quoted(key) + " in [" +
                                    shownText(section) + "]");
    }

    // The same checks as the fields', named by the line and key the value came from.
    auto refuse = [&](const InputError& e) -> Result<Style> {
        if (auto it = origins.find(e.field); it != origins.end())
            return atLine(name, it->second.line, shownText(it->second.key) + " " + quoted(e.text) + " " + e.reason);
        return InputError{"", "", name + ": " + InputError{e.field, shownText(e.text), e.reason}.message()};
    };
    if (auto checked = checkGraphSettings(style.settings, DrawingKind::PatternPlot); !checked)
        return refuse(checked.error());
    if (auto checked = checkPlotColors(style.colors); !checked)
        return refuse(checked.error());
    return style;
}

}  // namespace

Result<Style> parseStyle(std::string_view text, const std::string& name, const GraphSettings& settings,
                         const PlotColors& colors)
{
    auto style = parseStyleText(text, name, settings, colors);
    // Only a file refused anyway is named as UTF-16, as the pattern reader does.
    if (!style && looksLikeUtf16(text))
        return InputError{"", "", name + ": " + kUtf16Reason};
    return style;
}

Result<Style> readStyleFile(const std::string& path, const GraphSettings& settings, const PlotColors& colors)
{
    auto bytes = readFileBytes(path, kMaxStyleFileBytes);
    if (!bytes)
        return bytes.error();
    return parseStyle(bytes->bytes(), shownFileName(path), settings, colors);
}

Result<void> writeStyleFile(const std::string& path, const GraphSettings& settings, const PlotColors& colors)
{
    if (auto written = writeWholeFile(path, styleText(settings, colors)); !written)
        return InputError{"", "", shownFileName(path) + ": cannot be written: " + written.error()};
    return {};
}

}  // namespace velquin
