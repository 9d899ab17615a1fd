// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/Session.h"

#include "base/ShownText.h"
#include "base/WholeFile.h"
#include "pattern/DrawableCheck.h"
#include "pattern/PatternFile.h"
#include "series/SeriesFolder.h"
#include "series/SeriesReading.h"
#include "session/InputChecks.h"
#include "session/ReadFiles.h"
#include "session/RunPlan.h"
#include "session/StyleFile.h"
#include "session/StylePresets.h"

#include <algorithm>
#include <utility>

namespace velquin {

// Decides which figure is shown and keeps the loaded pattern, the style and the series state in
// step with it. A trigger goes through figureFor to the empty or the pattern plot, and shown_
// moves on once that figure has passed its checks. A series is handed out as a request, drawn by
// drawSeries and counted as shown by showingSeries. Loading and rereading a pattern end in
// adoptRead and draw nothing themselves, so the caller asks for the figure afterwards. Settings,
// colours and fields can be changed freely from outside, which is why each drawing checks them
// again.
Result<FigureModel> checkedPatternFigure(const PatternData& pattern, const GraphSettings& settings,
                                         const PlotColors& colors, const MainFields& fields,
                                         const std::string& patternPath)
{
    if (auto drawable = checkDrawable(pattern); !drawable)
        return drawable.error();
    auto ranges = checkRangeFields(fields);
    if (!ranges)
        return ranges.error();
    auto checked = checkGraphSettings(settings, DrawingKind::PatternPlot);
    if (!checked)
        return checked.error();
    if (auto valid = checkPlotColors(colors); !valid)
        return valid.error();

    FigureModel model = buildPatternFigure(pattern, *checked, colors, *ranges);
    // An empty field takes its end from the data (the automatic top intensity is fixed): then
    // the file is to blame, not the field.
    const std::string fileName = patternPath.empty() ? std::string() : shownFileName(patternPath);
    // One empty end is enough to check against the data: a minimum of "10" with an empty maximum
    // is reported under the file's name. With both ends typed, the minimum field is named.
    const auto angles = fields.minAngle.empty() || fields.maxAngle.empty()
                            ? checkDataRange(fileName, DataAxis::Angle, model.x_range)
                            : checkAxisRange(describe(&MainFields::minAngle).name, fields.minAngle, model.x_range);
    if (!angles)
        return angles.error();
    const auto intensities = fields.minIntensity.empty() ? checkDataRange(fileName, DataAxis::Intensity, model.y_range)
                                                         : checkAxisRange(describe(&MainFields::minIntensity).name,
                                                                          fields.minIntensity, model.y_range);
    if (!intensities)
        return intensities.error();
    return model;
}

Session::Session(GraphSettings settings) : settings(std::move(settings)) {}

// The checks come first, so refused settings leave both the series and shown_ as they were. The
// loaded pattern is not touched.
Result<FigureModel> Session::emptyFigure()
{
    auto checked = checkGraphSettings(settings, DrawingKind::EmptyPlot);
    if (!checked)
        return checked.error();
    leaveSeries();
    shown_ = Shown::EmptyPlot;
    return buildEmptyFigure(*checked);
}

Result<FigureModel> Session::patternFigure()
{
    auto model = checkedPatternFigure(*pattern_, settings, colors, fields, patternPath_);
    // The two-argument shared_ptr points at the angles but shares ownership of the whole
    // PatternData. No angles are copied, and the pattern lives on until the last figure using it
    // is gone, even after adoptRead has replaced pattern_.
    if (model) {
        // Q and d are the model's own; the angles are shared with the pattern.
        if (!model->angles)
            model->angles = std::shared_ptr<const std::vector<double>>(pattern_, &pattern_->angle);
        leaveSeries();
        shown_ = Shown::PatternPlot;
    }
    return model;
}

// A new object is put in place rather than a null pointer, because drawSeries dereferences the
// request's kept series without asking. seriesSource_ and the labels stay, so seriesRequest()
// without an argument still means the series shown last.
void Session::leaveSeries()
{
    // The profiles of a long series are much of the memory in use; a series opened again reads
    // anew. A drawing under way (of no use now) holds on to them until it ends: they are freed
    // then, never under it.
    keptSeries_ = std::make_shared<KeptSeries>();
}

// figureFor asks this as well, so a caller that did not ask first gets an error for a Replot of
// too few points, not a figure.
bool Session::draws(Trigger trigger) const
{
    return trigger != Trigger::Replot || pattern_->pointCount() >= 2;
}

// Knows nothing of series: ask drawsSeries first. A Replot sent here while a series is shown would
// draw the loaded pattern and, if that succeeds, leave the series.
Result<FigureModel> Session::figureFor(Trigger trigger)
{
    switch (trigger) {
    case Trigger::Start:
    case Trigger::New: return emptyFigure();
    case Trigger::Replot:
        if (!draws(trigger))
            return Error::plain(Error::Kind::Input, "fewer than two points to draw");
        return patternFigure();
    case Trigger::ToolClose: return pattern_->isLoaded() ? patternFigure() : emptyFigure();
    case Trigger::Save:
    case Trigger::Load: return patternFigure();
    }
    // Each trigger returns inside the switch; this line answers for a value outside the
    // enumeration.
    return emptyFigure();
}

// For a series the settings and range fields are checked without reading its files. Otherwise the
// whole pattern model is built and dropped, since the axis checks need the ranges the model works
// out. That holds for the empty plot too: what is checked is the loaded pattern.
Result<FigureSettings> Session::checkSavedFigure() const
{
    if (shown_ == Shown::SeriesPlot)
        return checkedFigureSettings(settings, fields, true);
    auto model = checkedPatternFigure(*pattern_, settings, colors, fields);
    if (!model)
        return model.error();
    return model->settings;
}

Result<FigureModel> Session::clear()
{
    // The texts are cleared before the settings are checked, so they stay cleared even when the
    // empty plot is refused.
    for (std::string* text :
         {&fields.filename, &fields.compound, &fields.minAngle, &fields.maxAngle, &fields.minIntensity})
        text->clear();
    return emptyFigure();
}

Result<void> Session::adopt(const std::string& path, std::string_view bytes)
{
    // Nothing changes until the file has been read, parsed and found drawable whole.
    auto data = parsePatternBytes(path, bytes);
    if (!data)
        return data.error();
    return adoptRead({path, std::move(data).value(), endsWithLineEnd(bytes)});
}

// The single place where the loaded pattern is replaced. The pattern, its path, its line-end flag
// and its stamp describe one file and have to change together, after the check that can refuse.
Result<void> Session::adoptRead(PatternRead read)
{
    if (auto drawable = checkDrawable(read.data); !drawable)
        return Error::plain(Error::Kind::Input,
                            shownFileName(read.path) + ": cannot be drawn: " + drawable.error().message());
    // A new object is made instead of writing into the old one, because figures already drawn may
    // still share the old one's angles.
    pattern_ = std::make_shared<const PatternData>(std::move(read.data));
    patternPath_ = std::move(read.path);
    patternEndsWithLineEnd_ = read.endsWithLineEnd;
    // Reads the stamp through patternPath_, so the new path must already be in place.
    patternStamp_ = fileStampOf(patternPath_);
    incompleteReason_.clear();
    fields.filename = patternPath_;
    return {};
}

Result<void> Session::load(const std::string& path)
{
    auto read = readPatternFile(path);
    if (!read)
        return read.error();
    return adoptRead(std::move(read).value());
}

// Compares no stamps: the call itself is the news that the file changed. resumeFollowing has no
// such news, so it compares the stamp, and it does not ask which figure is shown.
Result<Session::Reread> Session::reload()
{
    if (!followFile || shown_ != Shown::PatternPlot || patternPath_.empty())
        return Reread::Unchanged;
    return reread();
}

Result<Session::Reread> Session::resumeFollowing()
{
    if (!followFile || patternPath_.empty() || fileStampOf(patternPath_) == patternStamp_)
        return Reread::Unchanged;
    return reread();
}

// An Incomplete answer or an error leaves patternStamp_ alone, so resumeFollowing can still see
// that the file differs and try again. The reason is cleared first, so that a failed read does not
// leave an old one behind.
Result<Session::Reread> Session::reread()
{
    incompleteReason_.clear();
    auto bytes = readFileBytes(patternPath_);
    // If the loaded file ended in a line end and the new bytes stop at "10 5\n11", the answer is
    // Incomplete. A file loaded without a final line end gives no such sign, so its rereads go
    // straight to parsing.
    if (!bytes)
        return bytes.error();
    // The loaded file ended its last line; a file that does not is caught half-written.
    if (patternEndsWithLineEnd_ && !endsWithLineEnd(bytes->bytes())) {
        incompleteReason_ = bytes->bytes().empty() ? "it is empty" : "its last line is not ended";
        return Reread::Incomplete;
    }
    if (auto adopted = adopt(patternPath_, bytes->bytes()); !adopted)
        return adopted.error();
    return Reread::Loaded;
}

std::string Session::waitNotice() const
{
    return shownFileName(patternPath_) + " is being written; the reload waits for it to be complete";
}

std::string Session::incompleteNotice(const std::string& since) const
{
    // Apart from the reason, these are reload's own conditions. The path needs no test here: a
    // reason is set in reread alone, and both its callers have ruled out an empty path.
    if (incompleteReason_.empty() || !followFile || shown_ != Shown::PatternPlot)
        return {};
    return shownFileName(patternPath_) + " is incomplete since " + since + ": " + incompleteReason_ +
           "; the figure shows the file as it was";
}

Result<std::vector<std::string>> Session::loadStyle(const std::string& path)
{
    return adoptStyle(readStyleFile(path, settings, colors));
}

// Style files and presets both end here. Settings and colours are replaced after the error check,
// so either both change or neither does.
Result<std::vector<std::string>> Session::adoptStyle(Result<Style> style)
{
    if (!style)
        return style.error();
    settings = std::move(style->settings);
    colors = std::move(style->colors);
    return std::move(style->skipped);
}

Result<std::vector<std::string>> Session::applyPreset(std::string_view name)
{
    const StylePreset* preset = findStylePreset(name);
    if (!preset) {
        std::string names;
        for (const StylePreset& known : stylePresets())
            names += (names.empty() ? "" : ", ") + known.name;
        return Error::plain(Error::Kind::Input,
                            "'" + shownText(name) + "' is not a style preset; the presets are " + names);
    }
    return adoptStyle(parseStyle(preset->text, "preset " + preset->name, settings, colors));
}

// Start, New and Load are left out on purpose: they go to figureFor, whose figure then takes the
// place of the series.
bool Session::drawsSeries(Trigger trigger) const
{
    return shown_ == Shown::SeriesPlot &&
           (trigger == Trigger::Replot || trigger == Trigger::ToolClose || trigger == Trigger::Save);
}

// useSeriesAxes works on a copy, so the session's own axis settings survive for the next pattern
// plot. The range fields are checked first and their values dropped; a caller that needs the
// values calls checkRangeFields itself.
Result<FigureSettings> checkedFigureSettings(const GraphSettings& settings, const MainFields& fields, bool series)
{
    if (auto ranges = checkRangeFields(fields); !ranges)
        return ranges.error();
    GraphSettings graph = settings;
    if (series)
        useSeriesAxes(graph);
    return checkGraphSettings(graph, DrawingKind::PatternPlot);
}

// A folder, when given, wins over the listed files, as it does in drawSeries. Nothing is cached
// here: each call lists and orders again.
Result<SeriesOrder> orderOfSeries(const SeriesSource& source, const LabelsFile& labels)
{
    if (source.folder.empty())
        return orderSeries(source.files, labels);
    auto found = seriesFilesIn(source.folder);
    if (!found)
        return found.error();
    return orderSeries(*found, labels);
}

Result<SeriesRequest> Session::seriesRequest(SeriesSource source) const
{
    auto checked = checkedFigureSettings(settings, fields, true);
    if (!checked)
        return checked.error();
    // checkedFigureSettings has checked these fields already but answers just the settings; this
    // second call fetches the range values for the request.
    auto ranges = checkRangeFields(fields);
    if (!ranges)
        return ranges.error();
    return SeriesRequest{std::move(source), seriesLabels_, seriesSettings, *checked, *ranges, keptSeries_};
}

// Moves the source and the kept series out of the drawing, so the caller should use only its
// figure and its left-out files afterwards.
void Session::showingSeries(SeriesDrawing& drawing)
{
    seriesSource_ = std::move(drawing.source);
    // What the drawing read is kept for the next, even where another figure came in between.
    keptSeries_ = std::move(drawing.kept);
    shown_ = Shown::SeriesPlot;
}

// Labels and path change together. The new labels reach a figure with the next seriesRequest,
// where drawSeries finds them different from the kept ones and orders the files again.
Result<void> Session::setSeriesLabels(const std::string& path)
{
    if (path.empty()) {
        seriesLabels_ = {};
        seriesLabelsPath_.clear();
        return {};
    }
    auto labels = readLabelsFile(path);
    if (!labels)
        return labels.error();
    seriesLabels_ = std::move(labels).value();
    seriesLabelsPath_ = path;
    return {};
}

Project Session::project() const
{
    Project project;
    // A loaded pattern is recorded even while the empty plot is shown, but not while a series is.
    if (shown_ == Shown::SeriesPlot) {
        project.source.series_files = seriesSource_.files;
        project.source.series_folder = seriesSource_.folder;
        project.source.series_labels = seriesLabelsPath_;
    } else if (pattern_->isLoaded()) {
        project.source.pattern = patternPath_;
    }
    project.fields = fields;
    project.fields.filename.clear();  // the pattern's, kept above
    project.settings = settings;
    project.colors = colors;
    project.series = seriesSettings;
    project.exported = exportDefaults;
    return project;
}

std::vector<std::string> Session::open(const RunPlan& plan)
{
    std::vector<std::string> skipped;
    settings = plan.settings;
    colors = plan.colors;
    fields = plan.fields;
    // The condition covers the whole `||`: a series or an empty list gives an empty name, while
    // the patterns "a.txt" and "b.txt" give "a.txt". This sets just the field's text; patternPath_
    // changes when the file is loaded.
    fields.filename = plan.series || plan.patterns.empty() ? std::string() : plan.patterns.front();
    seriesSettings = plan.seriesSettings;
    exportDefaults = plan.exported;
    // A labels file that is refused does not stop the opening: its message is returned and the
    // labels in force before remain.
    if (auto labels = setSeriesLabels(plan.seriesLabels); !labels)
        skipped.push_back(labels.error().message());
    return skipped;
}

Result<void> Session::checkStyle() const
{
    // A style file is read back with the pattern plot's checks, the strictest a drawing makes.
    if (auto checked = checkGraphSettings(settings, DrawingKind::PatternPlot); !checked)
        return checked.error();
    return checkPlotColors(colors);
}

Result<void> Session::saveStyle(const std::string& path) const
{
    if (auto checked = checkStyle(); !checked)
        return checked;
    return writeStyleFile(path, settings, colors);
}

Result<void> Session::setColor(std::string PlotColors::*color, const std::string& text)
{
    return setPlotColor(colors, color, text);
}

Result<void> Session::checkNotAnInput(const std::string& output) const
{
    std::vector<ReadFile> inputs{{"the pattern read", patternPath()}};
    // A folder's series as the folder holds it now: a file written into it since is a member too.
    std::vector<std::string> members = seriesSource_.files;
    if (!seriesSource_.folder.empty())
        if (auto files = seriesFilesIn(seriesSource_.folder))
            members = std::move(files).value();
    for (std::string& file : members)
        inputs.push_back({"a pattern of the series", std::move(file)});
    inputs.push_back({"the series' labels file", seriesLabelsPath_});
    // The qualification is needed: inside the class the bare name finds this member, which hides
    // the namespace's function.
    return velquin::checkNotAnInput(output, inputs);
}

}  // namespace velquin
