// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/RunPlan.h"

#include "base/Blanks.h"
#include "base/PathKind.h"
#include "base/ShownText.h"
#include "base/TextLines.h"
#include "pattern/FileBytes.h"
#include "pattern/NumberParse.h"
#include "series/LabelsFile.h"
#include "series/SeriesFigure.h"
#include "series/SeriesFolder.h"
#include "session/ExportPlan.h"
#include "session/ExportTarget.h"
#include "session/InputChecks.h"
#include "session/StylePresets.h"

#include <algorithm>

namespace velquin {

namespace {

// Turns a RunRequest into a RunPlan, or into the first error met. giveParts, givePhaseName and
// givePanelValue parse option texts into the given values a request carries. planRun takes the
// inputs from the request or a project, lays the given values over a Session through applyGiven,
// copies the outcome into the plan and checks it, and leaves a figure of several panels to
// planPanels. The plan's methods then derive from it what to read ahead, the order of a series and
// the project to save.
Error usage(const std::string& message)
{
    return Error::plain(Error::Kind::Usage, message);
}

// The values given, over the settings in force: a style file first, then the presets, then each
// value. What a style file skips is added to `warnings`.
Result<void> applyGiven(const SettingsGiven& given, Session& session, std::vector<std::string>& warnings)
{
    if (!given.style.empty()) {
        auto skipped = session.loadStyle(given.style);
        if (!skipped)
            return skipped.error();
        for (const std::string& line : *skipped)
            warnings.push_back(skippedLine(shownText(given.style, kShownPathChars), line));
    }
    for (const std::string& name : given.presets)
        if (auto applied = session.applyPreset(name); !applied)
            return Error::plain(applied.error().kind, "--preset: " + applied.error().message());
    // The descriptor points to a member of the settings, hence the ->* access. No outcome is
    // looked at here: planRun checks the graph settings together once every given value is in.
    for (const auto& [setting, text] : given.graph)
        (session.settings.*setting->member).setText(text);
    // An empty name erases the entry instead of storing an empty text, so a name set by a project
    // or a style file can be taken back.
    for (const auto& [phase, name] : given.phaseNames) {
        if (name.empty())
            session.settings.phase_names.erase(phase);
        else
            session.settings.phase_names[phase] = name;
    }
    if (given.font)
        session.settings.initial_font = *given.font;
    for (const auto& [color, text] : given.colors)
        if (auto stored = session.setColor(color->member, text); !stored)
            return stored.error();
    for (const auto& [field, text] : given.fields)
        session.fields.*field->member = text;
    for (const auto& [setting, text] : given.series)
        if (auto taken = setting->take(session.seriesSettings, text, setting->option); !taken)
            return taken.error();
    return {};
}

// The inputs a project names; a project of settings alone is opened in the window only.
Result<void> takeProjectSource(const std::string& path, const Project& project, bool onScreen, RunPlan& plan)
{
    const ProjectSource& source = project.source;
    if (!source.pattern.empty())
        plan.patterns.push_back(source.pattern);
    if (!source.series_folder.empty())
        plan.patterns.push_back(source.series_folder);
    for (const std::string& file : source.series_files)
        plan.patterns.push_back(file);
    // The three kinds of source above all went into plan.patterns, so an empty list means the
    // project named none of them.
    if (plan.patterns.empty() && !onScreen)
        return Error::plain(Error::Kind::Input,
                            shownText(path, kShownPathChars) + " names no pattern and no series to draw");
    // plan.patterns already holds the series' files or folder; setting plan.series as well is what
    // makes drawsSeries true and the run a series rather than a batch.
    if (source.isSeries())
        plan.series = SeriesSource{source.series_files, source.series_folder};
    plan.seriesLabels = source.series_labels;
    return {};
}

// The panels of a figure of several: the inputs in order, each with the figure's values and its
// own over them, every value checked.
Result<void> planPanels(const RunRequest& request, RunPlan& plan)
{
    auto grid = readPanelGrid(request.panels);
    if (!grid)
        return usage("--panels: " + quotedText(request.panels) + " " + grid.error().reason);
    const int given = int(request.inputs.size());
    // A grid of two cells refuses three inputs but takes one, so fewer panels than cells are
    // allowed.
    if (given > grid->cells())
        return usage("--panels " + request.panels + " holds " + std::to_string(grid->cells()) + " panel" +
                     (grid->cells() == 1 ? "" : "s") + "; " + std::to_string(given) + " inputs were given");
    // givePanelValue could hold the number only to kMaxPanels; the count of inputs is known here,
    // so a value for panel 3 of two inputs is refused.
    for (const auto& [number, values] : request.panelGiven)
        if (number > given)
            return usage("--panel " + std::to_string(number) + ": the figure has " + std::to_string(given) + " panel" +
                         (given == 1 ? "" : "s"));
    if (!request.saveProject.empty())
        return usage("--save-project: a project keeps a figure of one panel; this run draws " + std::to_string(given) +
                     " panels");
    // The test goes by the request because planRun has reset plan.series for a figure of panels,
    // and its own --data test would not see these series.
    if (!plan.data.empty() && request.series)
        return usage(std::string("--data: ") + kSeriesWritesNoData);
    plan.grid = *grid;
    // Panels are numbered from 1, as in --panel, while the inputs are indexed from 0.
    for (int number = 1; number <= given; ++number) {
        PanelPlan panel;
        panel.input = request.inputs[std::size_t(number - 1)];
        // One input makes one panel, so a series has to be a single folder here; a list of files
        // could not be told apart from several panels.
        if (request.series) {
            if (pathKind(panel.input) != PathKind::Folder)
                return usage("--panels with --series: each series is a folder; " +
                             quotedText(shownText(panel.input, kShownPathChars)) + " is not one");
            panel.series = SeriesSource{{}, panel.input};
        }
        // These are copies of the figure's values, so a panel's own values change neither the
        // figure nor the other panels. plan.settings and plan.fields must therefore be final
        // before planPanels is called.
        panel.settings = plan.settings;
        panel.fields = plan.fields;
        if (const auto own = request.panelGiven.find(number); own != request.panelGiven.end()) {
            for (const auto& [field, text] : own->second.fields)
                panel.fields.*field->member = text;
            for (const auto& [setting, text] : own->second.graph)
                (panel.settings.*setting->member).setText(text);
            for (const auto& [phase, name] : own->second.phaseNames) {
                if (name.empty())
                    panel.settings.phase_names.erase(phase);
                else
                    panel.settings.phase_names[phase] = name;
            }
        }
        // The figure's check did not see the panel's own values, so the combination is checked
        // again, and the error says which panel it is about.
        if (auto checked = checkedFigureSettings(panel.settings, panel.fields, panel.series.has_value()); !checked)
            return Error::plain(checked.error().kind,
                                "panel " + std::to_string(number) + ": " + checked.error().message());
        plan.panels.push_back(std::move(panel));
    }
    return {};
}

}  // namespace

// Splits the text at its commas and pairs the parts with the option's settings. Values are added
// only once the count and the empty parts are accepted, so a refused option leaves `given` as it
// was.
Result<void> giveParts(SettingsGiven& given, const CompositeOption& option, const std::string& text)
{
    const auto settings = partsOf(option);
    std::vector<std::string> parts;
    // "40,3" gives "40" from position 0 to the comma at 2, then "3" from position 3, where no
    // comma is left and the loop ends. The last part is pushed before the break, so an empty text
    // gives one empty part and a trailing comma an empty last one.
    for (std::size_t at = 0;;) {
        const std::size_t comma = text.find(',', at);
        parts.push_back(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    // Where a part left empty means "none", an empty part would turn the whole option off
    // without a word: such an option takes every part.
    const bool takesEveryPart =
        std::any_of(settings.begin(), settings.end(), [](const SettingDescriptor* s) { return mayBeEmpty(*s); });
    // A part of spaces or tabs alone counts as left out too.
    const bool partLeftOut = std::any_of(parts.begin(), parts.end(), [](const std::string& part) {
        return part.find_first_not_of(" \t") == std::string::npos;
    });
    if (parts.size() != settings.size() || (takesEveryPart && partLeftOut)) {
        std::string names;
        for (const SettingDescriptor* setting : settings)
            names += (names.empty() ? "" : ",") + partName(*setting);
        return usage(std::string(option.option) + " takes " + std::to_string(settings.size()) + " numbers: " + names);
    }
    // The text is picked by the setting's own part number, not by its place in the loop. The count
    // check above must come first, as the index into parts is not checked here.
    for (const SettingDescriptor* setting : settings)
        given.graph.emplace_back(setting, parts[std::size_t(setting->part)]);
    return {};
}

Result<void> givePhaseName(SettingsGiven& given, const std::string& text)
{
    // The first '=' divides number and name, so "1=a=b" names phase 1 "a=b". A text without '='
    // becomes a failed result with an empty message, so that both failures share the refusal
    // below.
    const std::size_t equals = text.find('=');
    auto named = equals == std::string::npos ? Result<std::pair<int, std::string>>(Error::plain(Error::Kind::Input, ""))
                                             : readPhaseName(text.substr(0, equals), text.substr(equals + 1));
    if (!named)
        return Error::plain(Error::Kind::Input,
                            "--phase-name: " + quotedText(text) + " must be N=TEXT with N a phase number from " +
                                std::to_string(kFirstNamedPhase) + " to " + std::to_string(kLastNamedPhase));
    // Assigning rather than inserting lets the last name given for a phase win.
    given.phaseNames[named->first] = named->second;
    return {};
}

// Built from the tables that givePanelValue searches, so a setting newly marked panelOwn appears
// in the refusal without a change here.
std::string panelKeyList()
{
    std::string keys;
    const auto add = [&keys](const char* key) { keys += (keys.empty() ? "" : ", ") + std::string(key); };
    for (const MainFieldDescriptor& field : kMainFieldTable)
        add(field.name.styleKey);
    for (const SettingDescriptor& setting : kSettingTable)
        if (setting.panelOwn)
            add(setting.name.styleKey);
    add(kPanelPhaseNameKey);
    return keys;
}

// Splits at the first colon and the first '=' after it. "2:min_angle=5" has them at 1 and 11,
// which gives panel 2, the nine characters "min_angle" as key and "5" as value. Later colons and
// equals signs stay in the value.
Result<void> givePanelValue(std::map<int, PanelGiven>& given, const std::string& text)
{
    const std::size_t colon = text.find(':');
    const std::size_t equals = colon == std::string::npos ? std::string::npos : text.find('=', colon);
    const auto panel = colon == std::string::npos ? std::nullopt
                                                  : parseInteger(trimBlanks(std::string_view(text).substr(0, colon)));
    // The range test comes before `given` is touched, so a number out of range makes no entry in
    // the map.
    if (!panel || equals == std::string::npos || *panel < 1 || *panel > kMaxPanels)
        return usage("--panel: " + quotedText(text) + " must be N:KEY=VALUE with N a panel number from 1 to " +
                     std::to_string(kMaxPanels));
    const std::string key(trimBlanks(std::string_view(text).substr(colon + 1, equals - colon - 1)));
    const std::string value = text.substr(equals + 1);
    // The loop must go by reference: the address of the field is kept in `given`, and that of a
    // copy would dangle.
    for (const MainFieldDescriptor& field : kMainFieldTable)
        if (field.name.styleKey && key == field.name.styleKey) {
            // The panel's entry is made by its first value. A repeated key is appended, not
            // replaced; planPanels applies the values in this order, so the later one wins.
            given[*panel].fields.emplace_back(&field, value);
            return {};
        }
    for (const SettingDescriptor& setting : kSettingTable)
        if (setting.panelOwn && setting.name.styleKey && key == setting.name.styleKey) {
            given[*panel].graph.emplace_back(&setting, value);
            return {};
        }
    // The value is itself N=TEXT: "2:phase_name=1=Quartz" passes "1=Quartz" on to givePhaseName.
    // It is parsed into a set of its own and merged afterwards, so a refusal leaves `given`
    // unchanged.
    if (key == kPanelPhaseNameKey) {
        SettingsGiven named;
        if (auto taken = givePhaseName(named, value); !taken)
            return Error::plain(Error::Kind::Input,
                                "--panel " + std::to_string(*panel) + ": " + taken.error().message());
        for (auto& [phase, name] : named.phaseNames)
            given[*panel].phaseNames[phase] = std::move(name);
        return {};
    }
    return usage("--panel: " + quotedText(key) + " is no panel's own setting; a panel takes " + panelKeyList());
}

std::string exportFormatOfPath(const std::string& path)
{
    // The word after the last dot is looked up. Without a dot, npos + 1 wraps to 0 and the whole
    // name is looked up; a word that is no known type gives the default extension.
    const std::string name = fileNameOfPath(imagePathWithExtension(path));
    return std::string(imageExtensionOfWord(name.substr(name.rfind('.') + 1)).value_or(kDefaultImageExtension));
}

std::string skippedLine(const std::string& file, const std::string& line)
{
    return file + ", " + line + "; skipped";
}

// Lists what the plan has settled on, so a labels file may come from the project or from the
// option. The patterns are left to the caller, which planRun adds itself.
std::vector<ReadFile> RunPlan::otherInputs() const
{
    std::vector<ReadFile> inputs;
    if (!project.empty())
        inputs.push_back({"the project drawn", project});
    if (!style.empty())
        inputs.push_back({"the style file", style});
    if (!seriesLabels.empty())
        inputs.push_back({"the series' labels file", seriesLabels});
    return inputs;
}

// A run without a series gives an empty order, not an error. The labels file is read anew on each
// call.
Result<SeriesOrder> RunPlan::seriesOrder() const
{
    if (!series)
        return SeriesOrder{};
    LabelsFile labels;
    if (!seriesLabels.empty()) {
        auto read = readLabelsFile(seriesLabels);
        if (!read)
            return read.error();
        labels = std::move(read).value();
    }
    return orderOfSeries(*series, labels);
}

ReadingPlan RunPlan::reading() const
{
    ReadingPlan reading;
    // A run that writes no figure gets an empty plan, for which ReadAhead reads nothing.
    if (image.empty())
        return reading;
    if (series) {
        // An order that fails leaves reading.series unset, so no series is read ahead and the
        // error is dropped here; a caller of seriesOrder receives it.
        if (auto order = seriesOrder())
            reading.series = std::move(order).value();
        // takeSeries compares both of these with what the command asks for. If they were derived
        // differently there, the series read ahead would go unused.
        reading.value = seriesSettings.value;
        reading.withCalculated = readsCalculated(seriesSettings);
    } else if (patterns.size() == 1 && patterns.front() != kStandardInputName) {
        reading.pattern = patterns.front();
    }
    return reading;
}

Result<Project> RunPlan::projectToSave() const
{
    Project saved;
    // The series is tested first because its files are in patterns too; a series of one file would
    // otherwise be saved as a single pattern.
    if (series) {
        saved.source.series_files = series->files;
        saved.source.series_folder = series->folder;
        saved.source.series_labels = seriesLabels;
    } else if (patterns.size() == 1 && patterns.front() != kStandardInputName) {
        saved.source.pattern = patterns.front();
    } else {
        return usage(
            "--save-project: a project keeps one figure, of one pattern file or of one series; this run draws " +
            (patterns.size() == 1 ? std::string("standard input") : std::to_string(patterns.size()) + " figures"));
    }
    saved.fields = fields;
    // The project is saved without the file name field, while the other main fields are kept.
    saved.fields.filename.clear();
    saved.settings = settings;
    saved.colors = colors;
    saved.series = seriesSettings;
    // The last export is the starting point, and the format and resolution of this run go over it
    // when there are any. Saving without a figure thus keeps the format the project had.
    saved.exported = exported;
    if (!image.empty())
        saved.exported.format = exportFormatOfPath(image);
    if (resolution)
        saved.exported.resolution = *resolution;
    return saved;
}

// Each failure returns at once, with the tests of the request alone ahead of the first file read.
// Nothing is written here: the names of the outputs only go into the plan.
Result<RunPlan> planRun(const RunRequest& request, const GraphSettings& defaults)
{
    RunPlan plan;
    const bool projectGiven = !request.inputs.empty() && isProjectPath(request.inputs.front());
    // A run needs an input and some outcome: a figure, a project to save or the screen. A project
    // alone is enough, as its figure's name is derived further down.
    if (request.inputs.empty() ||
        (request.image.empty() && request.saveProject.empty() && !projectGiven && !request.onScreen))
        return usage("usage: velquin-render PATTERN... -o OUT [options], or velquin-render FIGURE" +
                     std::string(kProjectExtension) + " [-o OUT] [options]; see --help");
    if (projectGiven && request.inputs.size() > 1)
        return usage("a project is drawn alone, not with other inputs");
    if (request.inputs.size() > 1 &&
        std::find(request.inputs.begin(), request.inputs.end(), kStandardInputName) != request.inputs.end())
        return usage("standard input (-) is drawn alone, not in a batch");

    Session session(defaults);
    if (projectGiven) {
        plan.project = request.inputs.front();
        auto project = readProjectFile(plan.project);
        if (!project)
            return project.error();
        for (const std::string& line : project->skipped)
            plan.warnings.push_back(skippedLine(shownText(plan.project, kShownPathChars), line));
        if (auto taken = takeProjectSource(plan.project, *project, request.onScreen, plan); !taken)
            return taken.error();
        plan.exported = project->exported;
        // An empty resolution leaves plan.resolution unset, so that it counts as none given rather
        // than as an empty text to be checked.
        if (!project->exported.resolution.empty())
            plan.resolution = project->exported.resolution;
        // Its figure beside it, in the type it was last exported as.
        if (request.image.empty() && !request.onScreen) {
            auto beside = projectFigurePath(plan.project, project->exported.format);
            if (!beside)
                return beside.error();
            plan.image = *beside;
        }
        // The project's values replace the session's defaults as a whole. This must come before
        // applyGiven, or they would overwrite the values given over them.
        session.settings = std::move(project->settings);
        session.colors = std::move(project->colors);
        session.fields = std::move(project->fields);
        session.seriesSettings = std::move(project->series);
    } else {
        plan.patterns = request.inputs;
        if (request.series) {
            // A single folder is the series itself; anything else is taken as a list of files, so
            // one pattern file makes a series of one.
            if (request.inputs.size() == 1 && pathKind(request.inputs.front()) == PathKind::Folder)
                plan.series = SeriesSource{{}, request.inputs.front()};
            else
                plan.series = SeriesSource{request.inputs, {}};
        }
    }
    const bool panels = !request.panels.empty();
    if (panels && projectGiven)
        return usage("--panels: the panels are patterns or series' folders, not a project");
    // The batch test above lets a single input pass, so a lone "-" with --panels is caught here.
    if (panels && std::find(request.inputs.begin(), request.inputs.end(), kStandardInputName) != request.inputs.end())
        return usage("--panels: standard input (-) is drawn alone, not as a panel");
    if (!panels && !request.panelGiven.empty())
        return usage("--panel: a panel's values are for a figure of --panels");
    // Each panel carries its own series, so the plan has none. The other branch is reached with a
    // project that is no series by itself: the request then makes one of its patterns.
    if (panels)
        plan.series.reset();
    else if (request.series && !plan.series)
        plan.series = SeriesSource{plan.patterns, {}};
    // The option wins over the project's labels file, so this has to follow takeProjectSource,
    // which sets the same field.
    if (!request.seriesLabels.empty())
        plan.seriesLabels = request.seriesLabels;
    if (!request.image.empty())
        plan.image = request.image;
    plan.data = request.data;
    plan.style = request.given.style;
    if (request.resolution)
        plan.resolution = request.resolution;
    if (auto applied = applyGiven(request.given, session, plan.warnings); !applied)
        return applied.error();
    // The plan takes copies, so a change made to the session after this point would not reach it.
    plan.settings = session.settings;
    plan.colors = session.colors;
    plan.fields = session.fields;
    plan.seriesSettings = session.seriesSettings;

    // Every value as the window's fields check it, before anything is read or drawn.
    const auto figure = checkedFigureSettings(plan.settings, plan.fields, plan.drawsSeries());
    if (!figure)
        return figure.error();
    if (auto colors = checkPlotColors(plan.colors); !colors)
        return colors.error();
    // Panels are planned once the figure's values have passed, so a wrong value of the figure is
    // reported as the figure's and not as that of panel 1.
    if (panels)
        if (auto planned = planPanels(request, plan); !planned)
            return planned.error();
    if (!plan.image.empty()) {
        // The resolution's pixels are those of the whole figure, every row of panels.
        FigureSettings whole = *figure;
        // Only the height is replaced; the width stays that of the checked figure settings.
        if (plan.grid) {
            const SheetSize sheet = sheetSize(*plan.grid, *figure);
            whole.height_px = sheet.height;
            whole.height_in = sheet.heightInches;
        }
        auto dpi = exportResolution(imageFormatForPath(plan.image), plan.resolution, whole);
        // A resolution the project gave is named by it, not by the option.
        if (!dpi && !request.resolution)
            return Error::plain(dpi.error().kind, shownText(plan.project, kShownPathChars) + ": [export] resolution " +
                                                      quotedText(dpi.error().text) + " " + dpi.error().reason);
        if (!dpi)
            return dpi.error();
        plan.dpi = *dpi;
    }
    // The plan is tested rather than the request, so a series that comes from a project is refused
    // as well.
    if (plan.series && !plan.data.empty())
        return usage(std::string("--data: ") + kSeriesWritesNoData);

    if (!request.saveProject.empty()) {
        // The extension is added before the comparison below, which must be made with the name
        // that will be written.
        plan.saveProject = isProjectPath(request.saveProject) ? request.saveProject
                                                              : request.saveProject + std::string(kProjectExtension);
        // The project built here is discarded; building it shows now, before anything is drawn,
        // whether the run can be saved as one.
        if (auto project = plan.projectToSave(); !project)
            return project.error();
        // Nothing the run reads is replaced: its patterns (a folder's as it holds them now), the
        // project drawn, the style and labels files.
        std::vector<ReadFile> reads = plan.otherInputs();
        for (const std::string& input : plan.patterns)
            reads.push_back({"an input", input});
        // The folder is already listed as an input, but the output could still be one of the files
        // in it, so these are added one by one. A folder that cannot be listed adds none, and its
        // error is not reported here.
        if (plan.series && !plan.series->folder.empty())
            if (auto members = seriesFilesIn(plan.series->folder))
                for (std::string& member : *members)
                    reads.push_back({"a pattern of the series", std::move(member)});
        if (auto notAnInput = checkNotAnInput(plan.saveProject, reads); !notAnInput)
            return usage("--save-project: " + notAnInput.error().message() + "; nothing written");
    }
    return plan;
}

}  // namespace velquin
