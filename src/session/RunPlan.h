// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "figure/GraphSettings.h"
#include "figure/PanelGrid.h"
#include "figure/PlotColors.h"
#include "figure/SettingTable.h"
#include "series/SeriesOrder.h"
#include "series/SeriesSettingTable.h"
#include "series/SeriesSettings.h"
#include "session/MainFields.h"
#include "session/ProjectFile.h"
#include "session/ReadAhead.h"
#include "session/ReadFiles.h"
#include "session/Session.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velquin {

// A run, decided once for the window and for velquin-render alike: what it reads (a pattern, a
// batch of patterns, a series, a project), the settings in force once the project, a style file,
// presets and the values given over them are taken, in that order, and what it writes. Every
// check of the inputs and of the values is made here; the window and velquin-render only map
// their fields and options onto a request and report what the plan says.

// Values given over the project's (a command line's options): in force in this order.
struct SettingsGiven {
    std::string style;                 // a style file; empty: none
    std::vector<std::string> presets;  // presets by name
    std::vector<std::pair<const SettingDescriptor*, std::string>> graph;
    std::optional<std::string> font;
    std::map<int, std::string> phaseNames;  // an empty name takes the phase's name away
    std::vector<std::pair<const ColorDescriptor*, std::string>> colors;
    std::vector<std::pair<const MainFieldDescriptor*, std::string>> fields;
    std::vector<std::pair<const SeriesSettingDescriptor*, std::string>> series;
};

// Gives the parts of an option of several numbers ("--magnify 40,3"): refused as a usage error
// naming the option when the parts do not match, or when one that means "none" empty is left out.
Result<void> giveParts(SettingsGiven& given, const CompositeOption& option, const std::string& text);

// Gives a phase's name from "N=TEXT"; refused naming --phase-name.
Result<void> givePhaseName(SettingsGiven& given, const std::string& text);

// The values a panel of a figure of several takes as its own, over the figure's: its range
// fields and compound name, the settings the table marks as a panel's own, its phases' names.
struct PanelGiven {
    std::vector<std::pair<const MainFieldDescriptor*, std::string>> fields;
    std::vector<std::pair<const SettingDescriptor*, std::string>> graph;
    std::map<int, std::string> phaseNames;  // an empty name takes the figure's name of the phase away
};

// The key of a panel's phase name in "N:phase_name=P=TEXT".
inline constexpr const char* kPanelPhaseNameKey = "phase_name";

// Gives one panel's value from "N:KEY=VALUE" (N from 1): KEY is a range field's or a panel's own
// setting's key, or phase_name with P=TEXT. Refused as a usage error naming --panel when it is
// not of that form or the key is no panel's own; a phase name that cannot be, as --phase-name's.
// Whether the figure has panel N is the plan's to check.
Result<void> givePanelValue(std::map<int, PanelGiven>& given, const std::string& text);

// The keys a panel takes, as a refusal lists them: "compound, min_angle, …".
std::string panelKeyList();

// What is asked: the inputs as given, the values given over them, the files to write.
struct RunRequest {
    std::vector<std::string> inputs;  // patterns, a series' files or folder, a project alone, or "-"
    bool series = false;              // the inputs are a series (a project says so itself)
    std::string seriesLabels;         // a labels file given for the series; empty: the project's or none
    SettingsGiven given;
    std::string image;        // the figure's name (a template of a batch); empty: none asked
    std::string data;         // the data's name, likewise; empty: none
    std::string saveProject;  // the project to write; empty: none
    std::optional<std::string> resolution;
    bool onScreen = false;                 // the window's: the figure is drawn on screen, nothing is written
    std::string panels;                    // "2x1": the inputs are the panels of one figure; empty: none
    std::map<int, PanelGiven> panelGiven;  // by panel number, from 1
};

// One panel of a figure of several: what it draws and the values in force for it.
struct PanelPlan {
    std::string input;                   // the pattern, or the series' folder
    std::optional<SeriesSource> series;  // set for a series panel
    GraphSettings settings;              // the figure's, with the panel's own over them
    MainFields fields;
};

struct RunPlan {
    // What is read.
    std::string project;                 // the project drawn; empty for none
    std::vector<std::string> patterns;   // the patterns of a batch, or the series' files or folder as given
    std::optional<SeriesSource> series;  // set when the run draws a series
    std::string seriesLabels;
    std::string style;  // the style file given
    // The settings in force.
    GraphSettings settings;
    PlotColors colors;
    MainFields fields;
    SeriesSettings seriesSettings;
    // What is written.
    std::string image;                      // the figure's name, or a batch's template; empty: none
    std::string data;                       // likewise for the data; empty: none
    std::string saveProject;                // with its extension; empty: none
    std::optional<std::string> resolution;  // as given, or as the project last exported
    int dpi = int(kFigureDpi);              // the figure's resolution, checked
    ExportDefaults exported;                // the project's last export, kept in a project written
    // What was skipped or stands in (a project's or style file's unknown keys), one line each,
    // already saying where: "fig.velquin, line 7: unknown key 'x' in [graph]; skipped".
    std::vector<std::string> warnings;
    // A figure of panels: its grid, and its panels in the order given, filling rows first. The
    // figure's own settings are `settings`; none when the run draws figures of one pattern each.
    std::optional<PanelGrid> grid;
    std::vector<PanelPlan> panels;

    bool drawsSeries() const { return series.has_value(); }
    bool drawsPanels() const { return grid.has_value(); }
    // The files the run reads besides its patterns: the project, the style and labels files.
    std::vector<ReadFile> otherInputs() const;
    // The series' patterns in their order, as the window's series takes them.
    Result<SeriesOrder> seriesOrder() const;
    // What a worker may read while the program starts: the pattern, or the series' files.
    ReadingPlan reading() const;
    // The project of the figure drawn, its paths as given: for --save-project.
    Result<Project> projectToSave() const;
};

// The plan of a request. A wrong request (an input missing, a project with other inputs, standard
// input in a batch) is a usage error; a file or value that cannot be used, an error naming it.
// The graph settings of `defaults` are those of the reference screen.
Result<RunPlan> planRun(const RunRequest& request, const GraphSettings& defaults);

// The format word an export is kept as in its project: the type's own extension ("PNG", "jpeg"
// -> "png", "jpg"), from the name written.
std::string exportFormatOfPath(const std::string& path);

// A skipped line of a file as it is said: "fig.velquin, line 7: unknown key 'x' in [graph]; skipped".
std::string skippedLine(const std::string& file, const std::string& line);

// Why a series writes no data: Export Data and --data write the points of one pattern.
inline constexpr const char* kSeriesWritesNoData = "a series writes no data; its points are those of one pattern each";

}  // namespace velquin
