// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "figure/FigureModel.h"
#include "figure/GraphSettings.h"
#include "figure/PlotColors.h"
#include "pattern/FileStamp.h"
#include "pattern/PatternData.h"
#include "pattern/PatternFile.h"
#include "series/SeriesFigure.h"
#include "series/SeriesReading.h"
#include "session/MainFields.h"
#include "session/ProjectFile.h"
#include "session/SeriesRequest.h"
#include "session/StyleFile.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquin {

struct RunPlan;

// Everything a run holds (the loaded pattern and its file, the graph settings, the plot colours
// and the texts of the main window's fields) and every rule of what to draw when. The window
// copies its texts in, asks for a figure and shows the answer; velquin-render does the same
// without a window.
//
// Each drawing is either a checked figure model, ready to be turned into pixels, or a refusal
// that names the field or setting, its text and why. A model refers to the pattern's angles:
// draw it before the pattern changes again.
class Session {
public:
    // What asks for a drawing.
    enum class Trigger {
        Start,      // the program opens: the empty plot
        New,        // File > New, after the fields are cleared: the empty plot
        Replot,     // Replot: the pattern, when it has two points or more; otherwise nothing
        ToolClose,  // the Close buttons of the tool windows: the pattern, or the empty plot when none is loaded
        Save,       // Save Plot: the pattern, even of one point
        Load,       // a pattern file was loaded or read again: its pattern, even of one point
    };
    // What reading the followed file again came to, when it could be read.
    enum class Reread {
        Unchanged,   // nothing to do: the file is not followed, or has not changed
        Incomplete,  // the file is still being written; the reload waits for its next change
        Loaded,      // read and taken as the loaded pattern
    };
    // Which figure the plot area shows.
    enum class Shown { Nothing, EmptyPlot, PatternPlot, SeriesPlot };

    explicit Session(GraphSettings settings = {});

    GraphSettings settings;
    PlotColors colors;
    MainFields fields;
    // Whether a change of the loaded pattern's file on disk loads it again.
    bool followFile = true;

    const PatternData& pattern() const { return *pattern_; }
    // The file the loaded pattern was read from; empty before the first load.
    const std::string& patternPath() const { return patternPath_; }
    Shown shown() const { return shown_; }

    // Whether a trigger draws a figure: Replot draws nothing of fewer than two points.
    bool draws(Trigger trigger) const;
    // The figure a trigger draws, where it draws one.
    Result<FigureModel> figureFor(Trigger trigger);

    // Save Plot's figure, checked but neither drawn nor counted as shown: its settings, or why it
    // would be refused. Asked before a file name is, so that no name is asked for in vain.
    Result<FigureSettings> checkSavedFigure() const;

    // File > New: clears the fields but the Maximum Intensity and gives the empty plot.
    // The loaded pattern stays for the next Replot.
    Result<FigureModel> clear();

    // Loads a pattern file chosen by the user. The file is read and checked whole first: a file
    // that cannot be read, parsed or drawn changes nothing. Once loaded, the pattern and its path
    // stay even when its drawing (figureFor(Trigger::Load)) is refused for a field.
    Result<void> load(const std::string& path);
    // Loads a pattern already read and parsed (read ahead), as load would.
    Result<void> adoptRead(PatternRead read);

    // The loaded pattern's file changed on disk: read again where its figure is shown and the
    // file is followed; Unchanged otherwise. A file that cannot be loaded changes nothing. Once
    // Loaded, the figure is drawn where the pattern's figure is shown (figureFor(Trigger::Load)).
    Result<Reread> reload();
    // Following the file resumes (Replot after New, or the reload entry ticked again): a file
    // that changed on disk since it was read is read again, with the usual checks, whatever the
    // figure shows; nothing happens (Unchanged) when it has not changed or is not followed.
    Result<Reread> resumeFollowing();
    // Why the last reread waits (Incomplete): the file is being written.
    std::string waitNotice() const;

    // What the status bar says once the file the last reload found incomplete has stayed so for
    // a while: since when (`since`, the time of day as the caller writes it), why, and that the
    // figure is the one drawn before. Empty when the last reload did not find the file
    // incomplete, or when no reload would draw it now.
    std::string incompleteNotice(const std::string& since) const;

    // Takes the graph settings and colours of a style file. A file with a bad value changes
    // nothing; otherwise the answer lists what was skipped as unknown.
    Result<std::vector<std::string>> loadStyle(const std::string& path);
    // The same for one of the style presets shipped with the program (session/StylePresets.h).
    Result<std::vector<std::string>> applyPreset(std::string_view name);
    // Whether the graph settings and colours in force make a style file that loads again: the
    // checks a drawing makes, so the refusal names the field, its text and why.
    Result<void> checkStyle() const;
    // Writes the graph settings and colours in force as a style file, once checkStyle() took
    // them; a refused value writes nothing.
    Result<void> saveStyle(const std::string& path) const;

    // How a series is drawn in the window.
    SeriesSettings seriesSettings;
    // How the figure was last exported; kept in its project.
    ExportDefaults exportDefaults;

    // The project of the figure shown: its pattern or series, the fields, every setting.
    Project project() const;
    // Puts a run's settings, fields and series labels in force; what it draws is for the caller
    // to open. What could not be taken (a labels file that cannot be read) is returned.
    std::vector<std::string> open(const RunPlan& plan);

    // A series' drawing with the settings and fields in force, checked now and drawn by
    // drawSeries (SeriesRequest.h) on any thread, or why it cannot be drawn: the series of
    // `source` (File > Open Series…, Open Series Folder…, several files or a folder dropped), or
    // the series shown. Its figure takes the series' files as they are when it is drawn: a
    // folder's pattern files as it holds them then, and each file read again where it changed.
    // Files that cannot be read or drawn are left out and named.
    Result<SeriesRequest> seriesRequest(SeriesSource source) const;
    Result<SeriesRequest> seriesRequest() const { return seriesRequest(seriesSource_); }
    // A drawing of a series is shown: the series is what the figure shows from now on, until a
    // pattern is loaded or New clears it; the session takes its source and what it keeps. A
    // series that could not be drawn changes nothing.
    void showingSeries(SeriesDrawing& drawing);
    // Whether a trigger draws the series rather than a pattern: Replot, a tool window's Close and
    // Save Plot while the series is shown.
    bool drawsSeries(Trigger trigger) const;
    // The series shown last; its folder is followed where it has one.
    const SeriesSource& seriesSource() const { return seriesSource_; }
    // Takes the labels of the series' patterns from a labels file (`file label` lines), read and
    // checked whole now; a refused file changes nothing. An empty path goes back to the labels
    // the file names give.
    Result<void> setSeriesLabels(const std::string& path);
    const std::string& seriesLabelsPath() const { return seriesLabelsPath_; }

    // Refuses an output that is a file the shown figure was read from: the pattern, a series'
    // file or its labels file ("p.txt is the pattern shown; it is not written over").
    Result<void> checkNotAnInput(const std::string& output) const;

    // Stores one of the colours; a text it does not take is refused and changes nothing.
    Result<void> setColor(std::string PlotColors::*color, const std::string& text);

private:
    // Takes a style's settings and colours, or changes nothing when it was refused.
    Result<std::vector<std::string>> adoptStyle(Result<Style> style);
    Result<FigureModel> emptyFigure();
    // Another figure takes the place of the series, or of one being drawn.
    void leaveSeries();
    Result<FigureModel> patternFigure();
    // Takes the file's bytes as the loaded pattern once they parse and can be drawn.
    Result<void> adopt(const std::string& path, std::string_view bytes);
    // Reads the followed file again, with the checks of a load and the wait for a complete file.
    Result<Reread> reread();

    // Shared with the figures drawn from it: a figure keeps its angles while a reload replaces them.
    std::shared_ptr<const PatternData> pattern_ = std::make_shared<const PatternData>();
    std::string patternPath_;
    SeriesSource seriesSource_;
    // What the series shown keeps between drawings; a drawing under way holds on to its own.
    std::shared_ptr<KeptSeries> keptSeries_ = std::make_shared<KeptSeries>();
    LabelsFile seriesLabels_;
    std::string seriesLabelsPath_;
    bool patternEndsWithLineEnd_ = false;
    FileStamp patternStamp_;  // the loaded pattern's file as it was when read
    // Why the last reload found the file incomplete; empty when it did not.
    std::string incompleteReason_;
    Shown shown_ = Shown::Nothing;
};

// The graph settings of a figure, checked with the range fields before anything is read: a
// series' with its axes as a series draws them.
Result<FigureSettings> checkedFigureSettings(const GraphSettings& settings, const MainFields& fields, bool series);

// The patterns of a series in the order they are drawn: the files given, or a folder's pattern
// files as it holds them now.
Result<SeriesOrder> orderOfSeries(const SeriesSource& source, const LabelsFile& labels);

// The pattern plot from the texts as typed: every check, then the model. The window and
// velquin-render both draw through it. patternPath, when known, names the file whose own
// values make a range undrawable.
Result<FigureModel> checkedPatternFigure(const PatternData& pattern, const GraphSettings& settings,
                                         const PlotColors& colors, const MainFields& fields,
                                         const std::string& patternPath = {});

}  // namespace velquin
