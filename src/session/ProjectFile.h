// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "figure/GraphSettings.h"
#include "figure/PlotColors.h"
#include "series/SeriesSettings.h"
#include "session/MainFields.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velquin {

// A project file keeps a whole figure: what it draws (a pattern, or a series of files or of a
// folder, with its labels file) and every setting, so that it is drawn again the same anywhere.
// It is a style file's text with more sections, readable and fit for a version-control diff:
//
//     # Velquin project
//     [project]
//     version = 1
//     [figure]
//     pattern = data/LaB6.txt
//     [fields]
//     compound = LaB$_6$
//     min_angle = 20
//     [series]
//     kind = map
//     [graph]
//     figure_width = 3.5
//     [colors] …  [phases] …
//     [export]
//     format = png
//     resolution = 300
//
// Paths are written relative to the project file's folder, with '/' between their parts, so the
// project and its data move together; an absolute path stays absolute. Nothing of the machine
// (screen size, recent files) is kept.

inline constexpr int kProjectVersion = 1;
inline constexpr std::string_view kProjectExtension = ".velquin";
inline constexpr std::size_t kMaxProjectFileBytes = 1 << 20;

// What the figure is of. Paths as the program opens them: absolute, or relative to the working folder.
struct ProjectSource {
    std::string pattern;                    // a pattern's file; empty for a series or nothing
    std::vector<std::string> series_files;  // the series' files, when it was opened as files
    std::string series_folder;              // the series' folder, when it was opened as one
    std::string series_labels;              // its labels file; empty for none

    bool isSeries() const { return !series_files.empty() || !series_folder.empty(); }
};

// How the figure was last exported: the format's extension ("png") and the resolution as typed.
struct ExportDefaults {
    std::string format;
    std::string resolution;
};

struct Project {
    ProjectSource source;
    MainFields fields;  // the compound's name and the ranges; the file name field is the pattern's
    GraphSettings settings;
    PlotColors colors;
    SeriesSettings series;
    ExportDefaults exported;
    std::vector<std::string> skipped;  // "line 7: unknown key 'dpi' in [graph]", one per skipped line
};

// The text of a project file at `path`: its paths written relative to the file's folder.
std::string projectText(const Project& project, const std::string& path);

// Reads project text of the file at `path` (its folder resolves relative paths; `name` prefixes
// every message). Every value goes through the checks the window's fields and velquin-render's
// options get; a refusal names the line and key. Unknown keys and sections are skipped and
// listed; a project of a newer version is refused as such.
Result<Project> parseProject(std::string_view text, const std::string& path, const std::string& name);

// The same for a file on disk.
Result<Project> readProjectFile(const std::string& path);

// Writes a project file whole; the file is replaced only once the new one is complete.
Result<void> writeProjectFile(const std::string& path, const Project& project);

// Whether a path names a project file by its extension.
bool isProjectPath(std::string_view path);

}  // namespace velquin
