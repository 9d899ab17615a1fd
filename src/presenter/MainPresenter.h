// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Clock.h"
#include "follow/FileFollower.h"
#include "presenter/FigureView.h"
#include "presenter/MainDialogs.h"
#include "presenter/MainView.h"
#include "presenter/SeriesWorker.h"
#include "session/KeptFigures.h"
#include "session/Session.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velquin {

// The window program's name, as its messages and --version give it.
inline constexpr const char* kWindowProgram = "velquin";

// Every decision of the main window: what each command does with the session, which figure is
// shown with which view, what a reload keeps, what New resets, how a series is opened and
// followed, and what the status bar says. The window only shows what it is told (MainView) and
// calls the commands below from its buttons and menus.
class MainPresenter : public QObject {
    Q_OBJECT
public:
    // `session`, `view`, `dialogs` and `clock` (the time the follower waits by) outlive the presenter.
    // `drawSeries` draws a series on the series worker's thread.
    MainPresenter(Session& session, MainView& view, MainDialogs& dialogs, const Clock& clock = steadyClock(),
                  QObject* parent = nullptr, SeriesWorker::DrawFunction drawSeries = &velquin::drawSeries);

    // The first figure: the empty plot, with graph settings made for a screen of this size.
    void start(int screenWidth, int screenHeight);

    // Commands.
    void clear();
    void choose_color();
    void upload();
    void get_data();
    void replot_graph();
    void save();
    // File > Open Series…: several pattern files as one figure.
    void open_series();
    // File > Open Series Folder…: every pattern file of a folder as one figure, joined by those
    // written there later.
    void open_series_folder();
    // File > Export Figure…: the figure drawn as Save Plot draws it, written at a chosen
    // resolution and format.
    void export_figure();
    // File > Export Data…: what the figure shows as text a spreadsheet opens, the points in the
    // chosen file and the reflection marks beside it (fig.csv, fig-reflections.csv).
    void export_data();
    // File > Load Style… and Save Style…: the graph settings and colours from or to a style file.
    void load_style();
    void save_style();
    // The toolbar's save: writes the figure shown when the dialog closes.
    void saveShownView();
    bool create_empty_plot();
    bool plot_fendrel();
    // What the tool windows' Close buttons draw: the loaded pattern (even of one point),
    // otherwise the empty plot. False when an input was refused; the shown figure then stays.
    bool redraw();
    // Draws what Replot draws, as the series menu's choices do.
    bool replot();

    // Loads a pattern file as Upload does after its dialog; false (and a message) when the file
    // is refused and nothing changed.
    bool loadFile(const QString& path);
    // Opens the files as a series, as Open Series does: they are read and the figure built on the
    // series worker, and shown once it is drawn (or the status bar says why it cannot be). False
    // (and a message) when the settings in force refuse it at once; nothing changed then.
    bool openSeriesFiles(const QStringList& files);
    // The same for a folder, as Open Series Folder does.
    bool openSeriesFolder(const QString& folder);
    // The files the program was started with, as if dropped: one pattern opens as Upload opens
    // it, loaded and followed, or the empty plot stays with the reason; several, or a folder,
    // open as a series.
    void openGiven(const QStringList& patterns);
    // The same as one series whatever was given: a folder, or any number of files.
    void openGivenAsSeries(const QStringList& patterns);
    // Files dropped onto the window: one file is a pattern; several, or a folder, are a series.
    void openDropped(const QStringList& paths);
    // Loads a style file as Load Style does after its dialog; false (and a message) when the
    // file is refused and nothing changed.
    bool loadStyleFile(const QString& path);
    // File > Style Presets: applies the preset of that name like a loaded style file.
    bool applyPreset(const QString& name);
    // A file of Open Recent that is no longer there was taken off the list.
    void recentGone(const QString& path);
    // The Plot menu's series entries. A choice of how a series is drawn was made: the series
    // shown is drawn again with it.
    void seriesSettingChanged();
    // A series setting chosen in the Plot menu, as the word a project file gives it ("waterfall"
    // for "kind"); a word the setting does not take changes nothing and is reported.
    void chooseSeriesSetting(std::string_view key, const std::string& word);

    // What the tool windows set, at every keystroke and choice: taken at once and drawn at the
    // next redraw. A colour that is refused changes nothing, is reported and gives false.
    void editSetting(LiveSetting GraphSettings::*setting, const std::string& text);
    void chooseFont(const std::string& family);
    void namePhase(int phase, const std::string& name);
    bool chooseColorOf(std::string PlotColors::*color, const std::string& text);
    // A colour typed as #rrggbb, taken as it stands at every keystroke and checked when drawn.
    void editColor(std::string PlotColors::*color, const std::string& text);
    // Waterfall Step…, Series Axis Title…, Series Labels File… and No Series Labels File: a typed
    // value or a file that is refused changes nothing and is reported.
    void askWaterfallStep();
    void askSeriesTitle();
    void chooseSeriesLabelsFile();
    void forgetSeriesLabelsFile();
    // File > Reload When File Changes.
    void setFollowing(bool on);
    // File > Open Project…, Save Project and Save Project As…: the whole figure, its data's paths
    // and every setting, in a project file. Save Project without a project yet asks for one.
    void open_project();
    void save_project();
    void save_project_as();
    // Opens a project: its settings in force, then its pattern or series; a pattern that is no
    // longer where the project says is asked for. False (and a message) when the file is refused.
    bool openProject(const QString& path);
    // Keeps the figure drawn last as a project, whenever it changes, for the next run to offer.
    // Its place is claimed now; a failure to keep it is said once, here or at the first figure.
    void keepLastFigureIn(std::unique_ptr<KeptFigures> kept);
    // The figure kept by an earlier run (or another window) to offer; empty when there is none.
    QString offeredLastFigure() const;

    // View > Fit to Window and View > Actual Size: how the window shows figures from now on.
    void setFigureView(FigureView view);
    FigureView figureView() const { return figureView_; }

    // Shows a message in the status bar and on stderr.
    void report(const QString& message);
    // Shows a message in the status bar alone, as one line in which what cannot be seen (control
    // characters from a file's name, bytes of no character) is written by its value.
    void showStatus(const QString& message);

    // Whether a series is being drawn on the worker: its figure is still to be shown.
    bool isDrawingSeries() const { return seriesWorker_.isDrawing() || heldDrawing_.has_value(); }
    // Stop while a series is drawn: the drawing ends, and the figure stays as it was.
    void stopDrawingSeries();
    // Escape: stops a drawing whose progress shows, as Stop does, and is then true; false when
    // nothing shows progress, and the key is the window's own.
    bool escapePressed();

    Session& session() { return session_; }
    // What follows the shown figure's files on disk.
    FileFollower* follower() { return &follower_; }
    // The file Upload last chose.
    const QString& file_name() const { return file_name_; }

private:
    // Copies the texts of the six fields into the session before it is asked.
    void copyFieldsToSession();
    // Shows the session's field texts after it changed them (New).
    void showFieldsOfSession();
    // What a drawing that was asked for came to: shown, refused (and said so), or dropped
    // (stopped, or another figure took its place).
    enum class Drawn { Shown, Refused, Dropped };
    using DrawnThen = std::function<void(Drawn)>;
    // Asks the session for the figure of a trigger and shows it; false when it was refused. A
    // series is drawn on the worker and `then` follows its outcome; a pattern's figure is shown
    // at once, and `then` follows right away once it is.
    bool draw(Session::Trigger trigger, ShownView view = ShownView::Fresh, const DrawnThen& then = {});
    // Puts a checked figure in place of the shown one; on a refused input the shown figure
    // stays and the status bar says why.
    bool showFigure(Result<FigureModel> model, ShownView view = ShownView::Fresh);
    void placeFigure(FigureModel model, ShownView view = ShownView::Fresh);
    // How a series drawn on the worker comes to be shown, and what is done once it is.
    struct SeriesShowing {
        ShownView view = ShownView::Fresh;
        QString lead;          // what brought it, said before what the series holds
        bool opening = false;  // a series opened anew, not the one shown: followed once it is shown
        SeriesSource source;   // the series drawn
        // Why it is not drawn, from the drawing's refusal.
        std::function<QString(const QString& why)> refusal;
        // Done once the drawing came to its outcome: a figure written once it is drawn, a project
        // counted as opened.
        DrawnThen then;
    };
    // Opens a series and follows it once it is shown; `showing` carries what brought it.
    bool openSeries(SeriesSource source, SeriesShowing showing);
    // Draws the series shown (or the one being opened) again with the settings in force, as a
    // redraw while it is shown does; `then` follows its outcome. False when refused at once.
    bool drawSeries(ShownView view = ShownView::Fresh, DrawnThen then = {}, const QString& lead = {},
                    std::function<QString(const QString&)> refusal = {});
    // Whether a trigger draws a series: the one shown, or the one being opened.
    bool drawsSeries(Session::Trigger trigger) const;
    // Draws a series on the worker, in place of any drawing under way: one of the same series
    // passes what was to follow it on to this one, another has it dropped.
    void drawSeriesOnWorker(SeriesRequest request, SeriesShowing showing, bool sameSeries);
    // The worker's answer for the drawing under way.
    void seriesDrawn(Result<SeriesDrawing> drawing);
    // Shows the drawing held while a dialog was open, once none is.
    void showHeldDrawing();
    // A figure other than the series being drawn was asked for: that drawing is of no use now.
    void dropSeriesDrawing();
    // Ends the drawing under way as `outcome`: its progress goes, and what was to follow it runs.
    void endSeriesDrawing(Drawn outcome);
    // The status bar's progress of the drawing under way, from half a second on.
    void showSeriesProgress();
    // Shows a drawn series and says what it holds, after `lead` (what brought it) when given.
    void showSeries(SeriesDrawing drawing, ShownView view, const QString& lead = {});
    // A file of the followed series changed: drawn again, keeping where the user navigated.
    void redrawChangedSeries();
    // Puts a loaded style or preset in force and redraws with it; `message` says what was taken.
    bool takeStyle(Result<std::vector<std::string>> skipped, QString message, const QString& source);
    // Whether `path` may be written: no file is there yet, or the user agreed to replace it. A
    // file kept is said in the status bar after `notDone` ("Not exported").
    bool mayWrite(const QString& path, const QString& notDone);
    // Shows the figure of a freshly loaded pattern, and in the status bar what it holds.
    void showLoaded(Result<FigureModel> figure, ShownView view = ShownView::Fresh);
    QString askImagePath();
    bool writeImage(const QString& chosen);
    // The followed files changed. While a dialog or menu runs its own event loop the reload
    // waits: the drawing would replace the canvas and toolbar that loop may be using.
    void reloadWhenNoDialogIsOpen();
    // The loaded pattern's file was rewritten.
    void reloadChangedPattern();
    QString changedWhileNotFollowed() const;
    // Says that the file has been incomplete since when, once it has stayed so for long; false
    // when it has not (yet), or when the figure no longer follows it.
    bool sayFileIncomplete();
    // Shows a message as report() does, unless the status bar shows it already: a file written
    // slowly is found incomplete at each look.
    void reportUnlessShown(const QString& message);
    // The file the loaded pattern came from, as the toolkit names it; empty before the first load.
    QString loadedPatternPath() const;
    bool writeProject(const QString& path);
    // The end of opening a project: its figure drawn (or not), `message` says so; what is drawn
    // is what the project (`projectFile`; empty for a kept figure) holds unless the user chose
    // its pattern (`pattern`; empty for a series or none) elsewhere.
    void projectOpened(const std::string& pattern, const std::string& projectFile, QString message, bool said,
                       const std::vector<std::string>& skipped);
    // A figure was drawn or exported: the kept last figure and the title's modified mark follow.
    void projectChanged();
    // Shows the figure of this many pixels as the figure view asks.
    void scaleFigure(int widthPx, int heightPx);

    Session& session_;
    MainView& view_;
    MainDialogs& dialogs_;
    FileFollower follower_;
    QTimer pendingReload_;
    // While a reload waits for a dialog: what the status bar said when it began to wait, so that
    // what the dialog's command says meanwhile stays beside the reload's message.
    std::optional<QString> statusBeforeWait_;
    QString file_name_;
    bool resumePending_ = false;  // following was switched on again: read a file changed meanwhile
    // What the status bar adds about the shown figure (a font stand-in, small text); empty when nothing.
    QString figureNote_;
    QString projectPath_;                // the project file opened or saved last; empty for none
    std::string savedProject_;           // its text as opened or saved, to tell whether the figure differs
    std::unique_ptr<KeptFigures> kept_;  // the last figure, kept for the next run
    std::string keptLastFigure_;         // the text kept there
    bool keepFailureSaid_ = false;       // a failure to keep it is said once
    FigureView figureView_ = FigureView::FitToWindow;
    // The room the window has for a figure: the default figure's pixels on this screen.
    QSizeF plotArea_;
    QSizeF shownFigure_;  // the pixels of the figure shown

    // How the drawing under way is shown; none when no drawing is under way.
    std::optional<SeriesShowing> showing_;
    // A drawn series held while a dialog or menu runs its own event loop.
    std::optional<SeriesDrawing> heldDrawing_;
    QTimer heldDrawingRetry_;
    QTimer progressTimer_;
    bool progressShown_ = false;  // the status bar shows the drawing's progress and Stop
    // The followed series changed while another was being opened: drawn again if that opening fails.
    bool changedMeanwhile_ = false;
    // Declared last, so deleted first: its thread ends, and no answer of it comes, before anything
    // an answer reaches goes.
    SeriesWorker seriesWorker_;
};

}  // namespace velquin
