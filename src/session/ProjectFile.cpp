// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/ProjectFile.h"

#include "base/ShownText.h"
#include "base/TextLines.h"
#include "base/WholeFile.h"
#include "pattern/PatternFile.h"
#include "series/SeriesSettingTable.h"
#include "session/ExportTarget.h"
#include "session/InputChecks.h"
#include "session/StyleFile.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <set>

namespace velquin {

namespace {

namespace fs = std::filesystem;

// Turns a project into text and back. Writing lays out the sections in a fixed order and stores
// data paths relative to the project's folder; reading hands the text to the style parser, which
// passes the lines of the project's own sections to a callback that fills one Project. That
// callback shares the version flag, the keys seen and some line numbers with the code after the
// parse, where the checks that span several keys run. The version has to come before the other
// keys of these sections.
constexpr std::string_view kProjectSection = "project";
constexpr std::string_view kFigureSection = "figure";
constexpr std::string_view kFieldsSection = "fields";
constexpr std::string_view kSeriesSection = "series";
constexpr std::string_view kExportSection = "export";
// The sections given to parseStyle as the project's own. A name added here also needs a branch in
// `take`, whose last part treats whatever is left as [export].
constexpr std::string_view kProjectSections[] = {kProjectSection, kFigureSection, kFieldsSection, kSeriesSection,
                                                 kExportSection};

constexpr const char* kVersionKey = "version";
constexpr const char* kPatternKey = "pattern";
constexpr const char* kSeriesFolderKey = "series_folder";
constexpr const char* kSeriesFileKey = "series_file";  // one line a file, in the series' order
constexpr const char* kSeriesLabelsKey = "series_labels";
constexpr const char* kFormatKey = "format";
constexpr const char* kResolutionKey = "resolution";

// Made absolute first, so a bare "a.velquin" gives the working folder and not an empty path.
// Writing and reading both resolve against this folder.
fs::path folderOf(const std::string& projectPath)
{
    return fs::absolute(fs::path(projectPath)).parent_path();
}

// A path as the project writes it: relative to its folder, '/' between the parts.
std::string writtenPath(const std::string& path, const fs::path& folder)
{
    // Works on the path's text alone: the file need not exist and links are not followed.
    const fs::path absolute = fs::absolute(fs::path(path)).lexically_normal();
    const fs::path relative = absolute.lexically_relative(folder);
    return (relative.empty() ? absolute : relative).generic_string();
}

// A path as written in the project, as the program opens it.
std::string openedPath(const std::string& written, const fs::path& folder)
{
    const fs::path path(written);
    // The reverse of writtenPath: ../q/x.txt in /home/a/p opens as /home/a/q/x.txt. An absolute
    // path is taken as written.
    return (path.is_absolute() ? path : (folder / path).lexically_normal()).string();
}

std::string line(std::string_view key, const std::string& value)
{
    return std::string(key) + " = " + value + "\n";
}

std::string heading(std::string_view section)
{
    return "[" + std::string(section) + "]\n";
}

// Holds the key, the value and the reason but no file name or line number.
Error refusal(const std::string& key, const std::string& value, const std::string& reason)
{
    return Error::plain(Error::Kind::Input, key + " " + quotedText(value) + " " + reason);
}

}  // namespace

// The path must be longer than the extension, so ".velquin" alone does not count, while
// "a.velquin" does. Case matters.
bool isProjectPath(std::string_view path)
{
    return path.size() > kProjectExtension.size() && path.ends_with(kProjectExtension);
}

std::string projectText(const Project& project, const std::string& path)
{
    const fs::path folder = folderOf(path);
    std::string text = "# Velquin project: the figure's data and every setting. Lines starting with # are comments.\n";
    // Goes first because parseProject refuses keys of its other sections until it has read the
    // version.
    text += heading(kProjectSection) + line(kVersionKey, std::to_string(kProjectVersion));

    const ProjectSource& source = project.source;
    text += "\n" + heading(kFigureSection);
    // Empty sources are left out, not written as empty values, since reading refuses an empty
    // value in [figure].
    if (!source.pattern.empty())
        text += line(kPatternKey, writtenPath(source.pattern, folder));
    if (!source.series_folder.empty())
        text += line(kSeriesFolderKey, writtenPath(source.series_folder, folder));
    for (const std::string& file : source.series_files)
        text += line(kSeriesFileKey, writtenPath(file, folder));
    if (!source.series_labels.empty())
        text += line(kSeriesLabelsKey, writtenPath(source.series_labels, folder));

    text += "\n" + heading(kFieldsSection);
    for (const MainFieldDescriptor& field : kMainFieldTable)
        text += line(field.name.styleKey, project.fields.*field.member);

    text += "\n" + heading(kSeriesSection);
    for (const SeriesSettingDescriptor& setting : seriesSettingTable())
        text += line(setting.key, setting.show(project.series));

    text += "\n" + styleSections(project.settings, project.colors);

    // One of the two is enough to write both lines; the empty one reads back as empty.
    if (!project.exported.format.empty() || !project.exported.resolution.empty()) {
        text += "\n" + heading(kExportSection);
        text += line(kFormatKey, project.exported.format);
        text += line(kResolutionKey, project.exported.resolution);
    }
    return text;
}

Result<Project> parseProject(std::string_view text, const std::string& path, const std::string& name)
{
    const fs::path folder = folderOf(path);
    Project project;
    bool versioned = false;
    // Stored as "section.key", so the same key may stand once in each of two sections.
    std::set<std::string> seen;  // keys that may be given once, by section
    // Line numbers by field caption, kept because the ranges are checked only after the whole text
    // is read.
    std::map<std::string, std::size_t> fieldLines;
    std::size_t resolutionLine = 0;

    // Returns true for a key it took, false for one it does not know, and an error for a value
    // that refuses the whole project.
    const auto take = [&](std::string_view section, const std::string& key, const std::string& value,
                          std::size_t lineNumber) -> Result<bool> {
        // A series lists its files by repeating this key, so it alone escapes the check for
        // duplicates.
        if (key != kSeriesFileKey)
            if (!seen.insert(std::string(section) + "." + key).second)
                return Error::plain(Error::Kind::Input, shownText(key) + " is given twice");
        if (section == kProjectSection) {
            if (key != kVersionKey)
                return false;
            int version = 0;
            const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), version);
            // The whole value must be a number: "1x" stops early, a number too big for an int sets
            // the fault, and 0 or less is no version.
            if (fault != std::errc() || end != value.data() + value.size() || version < 1)
                return refusal(key, value, "is not a project version");
            if (version > kProjectVersion)
                return Error::plain(Error::Kind::Input,
                                    "this project is of version " + std::to_string(version) +
                                        ", written by a newer Velquin; this one reads versions up to " +
                                        std::to_string(kProjectVersion));
            versioned = true;
            return true;
        }
        // A newer project is thus refused for its version before its other keys here are judged.
        if (!versioned)
            return Error::plain(Error::Kind::Input, "[project] version must come first");
        if (section == kFigureSection) {
            ProjectSource& source = project.source;
            if (value.empty())
                return refusal(key, value, "names no file");
            if (key == kPatternKey)
                source.pattern = openedPath(value, folder);
            else if (key == kSeriesFolderKey)
                source.series_folder = openedPath(value, folder);
            else if (key == kSeriesFileKey)
                source.series_files.push_back(openedPath(value, folder));
            else if (key == kSeriesLabelsKey)
                source.series_labels = openedPath(value, folder);
            else
                return false;
            return true;
        }
        if (section == kFieldsSection) {
            for (const MainFieldDescriptor& field : kMainFieldTable)
                if (key == field.name.styleKey) {
                    // Stored unchecked; checkRangeFields judges the fields together after the
                    // parse.
                    project.fields.*field.member = value;
                    fieldLines[field.name.caption] = lineNumber;
                    return true;
                }
            return false;
        }
        if (section == kSeriesSection) {
            for (const SeriesSettingDescriptor& setting : seriesSettingTable())
                if (key == setting.key) {
                    if (auto taken = setting.take(project.series, value, key); !taken)
                        return refusal(key, value, taken.error().reason);
                    return true;
                }
            return false;
        }
        // [export]: a word of the format table and a resolution, never a path: a project someone
        // sent must not decide where a figure is written.
        if (key == kFormatKey) {
            // Empty: no export yet.
            if (value.empty()) {
                project.exported.format.clear();
                return true;
            }
            const auto extension = imageExtensionOfWord(value);
            if (!extension)
                return refusal(key, value, "is not an image type Velquin writes (use " + imageFormatWordList() + ")");
            // Keeps the extension found for the word, not the word as typed.
            project.exported.format = std::string(*extension);
            return true;
        }
        if (key == kResolutionKey) {
            // Kept as text for now: whether it is acceptable depends on the figure's size, which
            // may not have been read yet.
            project.exported.resolution = value;
            resolutionLine = lineNumber;
            return true;
        }
        return false;
    };
    // Must list the same keys as `take` accepts in each section.
    const auto keys = [](std::string_view section) {
        std::vector<std::string> known;
        if (section == kProjectSection)
            known = {kVersionKey};
        else if (section == kFigureSection)
            known = {kPatternKey, kSeriesFolderKey, kSeriesFileKey, kSeriesLabelsKey};
        else if (section == kExportSection)
            known = {kFormatKey, kResolutionKey};
        else if (section == kFieldsSection)
            for (const MainFieldDescriptor& field : kMainFieldTable)
                known.emplace_back(field.name.styleKey);
        else if (section == kSeriesSection)
            for (const SeriesSettingDescriptor& setting : seriesSettingTable())
                known.emplace_back(setting.key);
        return known;
    };
    // `take` captures the locals above by reference, so the project's own sections are already
    // stored when this returns.
    auto style = parseStyle(text, name, GraphSettings{}, PlotColors{}, OtherSections{kProjectSections, take, keys});
    if (!style)
        return style.error();
    // Catches a text without any key of the project's own sections, such as a plain style file,
    // which never reaches the version check in `take`.
    if (!versioned)
        return Error::plain(Error::Kind::Input, name + ": has no [project] version; it is not a Velquin project");
    // Naming neither is allowed: the project then has settings but no data.
    if (!project.source.pattern.empty() && project.source.isSeries())
        return Error::plain(Error::Kind::Input, name + ": names both a pattern and a series; a figure shows one");
    if (!project.source.series_folder.empty() && !project.source.series_files.empty())
        return Error::plain(Error::Kind::Input,
                            name + ": names both a series folder and series files; a series is one or the other");
    if (auto ranges = checkRangeFields(project.fields); !ranges) {
        const Error& e = ranges.error();
        // The error names its field by caption, which finds the line; the message shows the file's
        // key instead, so "min_angle" and not "Minimum Angle / deg". An error whose field was not
        // in the text is reported without a line.
        const auto at = fieldLines.find(e.field);
        const std::string key = e.name && e.name->styleKey ? e.name->styleKey : e.field;
        if (at != fieldLines.end())
            return lineError(name, at->second, key + " " + quotedText(e.text) + " " + e.reason);
        return Error::plain(Error::Kind::Input, name + ": " + e.message());
    }
    // Checked with the project's own figure, as the export would draw it.
    if (!project.exported.resolution.empty()) {
        const auto figure = checkGraphSettings(style->settings, DrawingKind::PatternPlot);
        if (!figure)
            return figure.error();
        // A resolution within the bounds can still fail: 2400 dpi on a figure of 10 by 10 inches
        // makes 576 megapixels, over the budget of 150.
        if (auto dpi = checkResolution(kResolutionKey, project.exported.resolution, *figure); !dpi)
            return lineError(name, resolutionLine,
                             std::string(kResolutionKey) + " " + quotedText(dpi.error().text) + " " +
                                 dpi.error().reason);
    }
    // Reached only when every check has passed, so a caller never gets a half-filled project.
    project.settings = std::move(style->settings);
    project.colors = std::move(style->colors);
    project.skipped = std::move(style->skipped);
    return project;
}

// Reads at most kMaxProjectFileBytes, 1 MiB. The full path resolves the data paths; messages carry
// only the shown file name.
Result<Project> readProjectFile(const std::string& path)
{
    auto bytes = readFileBytes(path, kMaxProjectFileBytes);
    if (!bytes)
        return bytes.error();
    return parseProject(bytes->bytes(), path, shownFileName(path));
}

// The text is made for this same path, so saving a project into another folder rewrites its
// relative paths to fit.
Result<void> writeProjectFile(const std::string& path, const Project& project)
{
    if (auto written = writeWholeFile(path, projectText(project, path)); !written)
        return Error::plain(Error::Kind::File,
                            shownFileName(path) + ": cannot be written: " + written.error().message());
    return {};
}

}  // namespace velquin
