#pragma once

#include "app/EntryItem.h"
#include "app/FullScreenApp.h"
#include "base/Clock.h"
#include "plotarea/PlotArea.h"
#include "session/Session.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QFrame;
class QGridLayout;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTimer;

namespace velquin {

class DialogProvider;
class EditColorsWindow;
class EditGraphWindow;
class FigureCanvas;
class NavigationToolbar;
class PatternWatcher;
class SeriesWatcher;
class RecentMenu;
class ToolWindow;

// The main window: a view over the session, which holds what a run holds and decides what to
// draw. Each command copies the fields' texts into the session, asks it, and shows the answer:
// a figure in the plot area, or in the status bar why there is none.
class MainApplication : public QWidget {
    Q_OBJECT
public:
    // The window shows `session`, which outlives it (the tool windows edit its settings and
    // colours). `dialogs` defaults to the toolkit's dialogs and `clock` (which outlives the
    // window), the time the file watcher waits by, to the system's; tests pass their own.
    explicit MainApplication(Session& session, std::shared_ptr<DialogProvider> dialogs = nullptr,
                             QWidget* parent = nullptr, const Clock& clock = steadyClock());

    // Commands.
    void clear();
    void close_program();
    void choose_color();
    void upload();
    // File > Open Series…: several pattern files as one figure.
    void open_series();
    // File > Open Series Folder…: every pattern file of a folder as one figure, joined by those
    // written there later.
    void open_series_folder();
    // Opens the files as a series, as Open Series and dropping several files do; false (and a
    // message) when no figure could be drawn of them and nothing changed.
    bool openSeriesFiles(const QStringList& files);
    // The same for a folder, as Open Series Folder and dropping a folder do.
    bool openSeriesFolder(const QString& folder);
    void get_data();
    void replot_graph();
    void save();
    void Edit_graph();
    void edit_color();
    void welcome();
    void documentary();
    void about();
    // File > Export Figure…: the figure drawn as Save Plot draws it, written at a chosen
    // resolution and format.
    void export_figure();
    // File > Export Data…: what the figure shows as text a spreadsheet opens, the points in the
    // chosen file and the reflection marks beside it (fig.csv, fig-reflections.csv).
    void export_data();
    // File > Load Style… and Save Style…: the graph settings and colours from or to a style file.
    void load_style();
    void save_style();
    // Loads a style file as Load Style does after its dialog; false (and a message) when the
    // file is refused and nothing changed.
    bool loadStyleFile(const QString& path);
    // File > Style Presets: applies the preset of that name like a loaded style file.
    bool applyPreset(const QString& name);
    bool create_empty_plot();
    bool plot_fendrel();
    // What the tool windows' Close buttons draw: the loaded pattern (even of one point),
    // otherwise the empty plot. False when an input was refused; the shown figure then stays.
    bool redraw();

    // Loads a pattern file as Upload does after its dialog; false (and a message) when the file
    // is refused and nothing changed.
    bool loadFile(const QString& path);

    // Shows a message in the status bar and on stderr.
    void report(const QString& message);

    Session& session() { return session_; }
    DialogProvider& dialogs() { return *dialogs_; }
    QStatusBar* statusBar() const { return status_; }
    QMenuBar* menuBar() const { return menuBar_; }
    QGridLayout* grid() const { return grid_; }
    FigureCanvas* canvas() const { return plotArea_->canvas(); }
    NavigationToolbar* toolbar() const { return plotArea_->toolbar(); }
    QFrame* toolbarFrame() const { return plotArea_->toolbarFrame(); }
    // File > Reload When File Changes, and what follows the loaded pattern's file for it.
    QAction* reloadAction() const { return reloadAction_; }
    PatternWatcher* patternWatcher() const { return watcher_; }
    // What follows the shown series' files and folder.
    SeriesWatcher* seriesWatcher() const { return seriesWatcher_; }
    // File > Open Recent.
    RecentMenu* recentMenu() const { return recentMenu_; }

    // What the window is made of, for tests that press its buttons and type into its fields.
    struct Parts {
        QFont font_window;
        std::unique_ptr<FullScreenApp> app;
        int screenheight = 0;
        int screenwidth = 0;
        std::unique_ptr<EntryItem> filename;
        std::unique_ptr<EntryItem> compound;
        std::unique_ptr<EntryItem> minAngle;
        std::unique_ptr<EntryItem> maxAngle;
        std::unique_ptr<EntryItem> minIntensity;
        std::unique_ptr<EntryItem> maxIntensity;
        QLineEdit* color_entry = nullptr;
        QPushButton* btn_upload = nullptr;
        QPushButton* btn_color = nullptr;
        QPushButton* btn_save = nullptr;
        QPushButton* btn_replot = nullptr;
        QString file_name;
        QPointer<EditGraphWindow> Top;
        QPointer<EditColorsWindow> TopColor;
    };
    const Parts& parts() const { return parts_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void buildRecentMenu(QMenu* file);
    void buildFields();
    void buildButtons();
    // The file the loaded pattern came from, as the toolkit names it; empty before the first load.
    QString loadedPatternPath() const;
    // Copies the texts of the six fields into the session before it is asked.
    void copyFieldsToSession();
    // Shows the session's field texts after it changed them (New).
    void showFieldsOfSession();
    // Asks the session for the figure of a trigger and shows it; false when it was refused.
    bool draw(Session::Trigger trigger);
    // Whether a new figure shows the ranges from the fields, or keeps where the user navigated
    // with the toolbar (a reload of the file).
    enum class ViewAfter { Fresh, Kept };
    // Puts a checked figure in the plot area in place of the shown one; on a refused input the
    // shown figure stays and the status bar says why.
    bool showFigure(Result<FigureModel> model, ViewAfter view = ViewAfter::Fresh);
    // Puts a figure in the plot area in place of the shown one.
    void placeFigure(FigureModel model, ViewAfter view = ViewAfter::Fresh);
    bool openSeries(SeriesSource source);
    // Draws the series again with the settings in force, as a redraw while it is shown does.
    bool drawSeries(ViewAfter view = ViewAfter::Fresh);
    void showSeries(SeriesFigureModel model, const SeriesLeftOut& leftOut, ViewAfter view);
    // A file of the followed series changed: drawn again, keeping where the user navigated.
    void redrawChangedSeries();
    // Puts a loaded style or preset in force and redraws with it; `message` says what was taken.
    bool takeStyle(Result<std::vector<std::string>> skipped, QString message);
    // Whether `path` may be written: no file is there yet, or the user agreed to replace it. A
    // file kept is said in the status bar after `notDone` ("Not exported").
    bool mayWrite(const QString& path, const QString& notDone);
    // Shows the figure of a freshly loaded pattern, and in the status bar what it holds.
    void showLoaded(Result<FigureModel> figure, ViewAfter view = ViewAfter::Fresh);
    // The toolbar's save: writes the figure shown when the dialog closes.
    void saveShownView();
    QString askImagePath();
    bool writeImage(const QString& chosen);
    // Brings an open tool window to the front; false when it is not open.
    bool raiseIfOpen(QWidget* tool);
    // Shows a new tool window whose closing button redraws, and closes it once the drawing succeeded.
    void openTool(ToolWindow* tool);
    // The loaded pattern's file was rewritten. While a dialog or menu runs its own event loop
    // the reload waits: the drawing would replace the canvas and toolbar that loop may be using.
    void reloadChangedPattern();
    QString changedWhileNotFollowed() const;
    void reloadWhenNoDialogIsOpen();
    // Says that the file has been incomplete since when, once it has stayed so for long; false
    // when it has not (yet), or when the figure no longer follows it.
    bool sayFileIncomplete();
    // Shows a message as report() does, unless the status bar shows it already: a file written
    // slowly is found incomplete at each look.
    void reportUnlessShown(const QString& message);

    Session& session_;
    Parts parts_;
    std::shared_ptr<DialogProvider> dialogs_;
    QMenuBar* menuBar_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QStatusBar* status_ = nullptr;
    PlotArea* plotArea_ = nullptr;
    QAction* reloadAction_ = nullptr;
    PatternWatcher* watcher_ = nullptr;
    SeriesWatcher* seriesWatcher_ = nullptr;
    RecentMenu* recentMenu_ = nullptr;
    QTimer* pendingReload_ = nullptr;
    bool resumePending_ = false;  // the reload entry was ticked again: read a file changed meanwhile
    // Which family stands in for the figure's font when it is not installed; empty when none does.
    QString figureNote_;
};

// The window manager's close request: ends the program.
void _quit();

}  // namespace velquin
