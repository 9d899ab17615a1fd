// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/EntryItem.h"
#include "app/FullScreenApp.h"
#include "app/WindowDialogs.h"
#include "presenter/MainPresenter.h"
#include "presenter/MainView.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace velquin {

class DialogProvider;
class EditColorsWindow;
class EditGraphWindow;
class PaperSettingsWindow;
class FigureCanvas;
class NavigationToolbar;
class PlotArea;
class RecentMenu;
class ToolWindow;

// The main window: the fields, buttons, menus, status bar and plot area, and nothing else. It
// shows what its presenter tells it (MainView) and hands every command to the presenter; only
// what needs a widget (tool and help windows, Exit, drag and drop) is its own.
class MainApplication : public QWidget, public MainView {
    Q_OBJECT
public:
    // The window shows `session`, which outlives it (the tool windows edit its settings and
    // colours). `dialogs` defaults to the toolkit's dialogs and `clock` (which outlives the
    // window), the time the file follower waits by, to the system's; tests pass their own.
    explicit MainApplication(Session& session, std::shared_ptr<DialogProvider> dialogs = nullptr,
                             QWidget* parent = nullptr, const Clock& clock = steadyClock());

    // Commands only a window can carry out; the rest are the presenter's.
    void close_program();
    void Edit_graph();
    void edit_color();
    void edit_paper_settings();
    void welcome();
    void documentary();
    void about();

    MainPresenter& presenter() { return *presenter_; }
    Session& session() { return presenter_->session(); }
    DialogProvider& dialogs() { return *dialogs_; }
    QStatusBar* statusBar() const { return status_; }
    // The status bar's progress of long work, and its Stop button (Alt+S); hidden when nothing
    // long is under way.
    QProgressBar* progressBar() const { return progressBar_; }
    QPushButton* stopButton() const { return stopButton_; }
    QLabel* progressLabel() const { return progressLabel_; }
    QMenuBar* menuBar() const { return menuBar_; }
    QGridLayout* grid() const { return grid_; }
    FigureCanvas* canvas() const;
    NavigationToolbar* toolbar() const;
    QFrame* toolbarFrame() const;
    // File > Reload When File Changes.
    QAction* reloadAction() const { return reloadAction_; }
    // File > Open Recent.
    RecentMenu* recentMenu() const { return recentMenu_; }
    // View > Fit to Window and View > Actual Size.
    QAction* fitToWindowAction() const { return fitToWindow_; }
    QAction* actualSizeAction() const { return actualSize_; }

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
        QPointer<EditGraphWindow> Top;
        QPointer<EditColorsWindow> TopColor;
        QPointer<PaperSettingsWindow> TopPaper;
    };
    const Parts& parts() const { return parts_; }

    // MainView.
    QString fieldText(std::string MainFields::*field) const override;
    void setFieldText(std::string MainFields::*field, const QString& text) override;
    void showSwatch(const QString& color) override;
    QString statusMessage() const override;
    void showStatus(const QString& message) override;
    void showProgress(const QString& what, std::size_t done, std::size_t total) override;
    void hideProgress() override;
    std::vector<std::string> showFigure(FigureModel model, ShownView view) override;
    void showFigure(SeriesFigureModel model, ShownView view) override;
    FigureModel laidOut(FigureModel model) const override;
    void setFigureScale(double scale) override;
    double screenPixelsPerInch() const override;
    Result<void> writeShownFigure(const QString& path, int dpi) override;
    QString fontStandIn(const std::string& family) const override;
    bool mayReplaceFigureNow() const override;
    void showSettingsInToolWindows() override;
    void noteRecent(RecentKind kind, const QString& path) override;
    void showProjectTitle(const QString& name, bool modified) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void buildFields();
    void buildButtons();
    void buildProgress();
    // The entry that shows one of the six fields.
    EntryItem& entryOf(std::string MainFields::*field) const;
    // Shows a new tool window whose closing button redraws, and closes it once the drawing succeeded.
    void openTool(ToolWindow* tool);

    Parts parts_;
    std::shared_ptr<DialogProvider> dialogs_;
    QMenuBar* menuBar_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QStatusBar* status_ = nullptr;
    QLabel* progressLabel_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    PlotArea* plotArea_ = nullptr;
    WindowDialogs windowDialogs_;
    QAction* reloadAction_ = nullptr;
    RecentMenu* recentMenu_ = nullptr;
    QAction* fitToWindow_ = nullptr;
    QAction* actualSize_ = nullptr;
    MainPresenter* presenter_ = nullptr;
};

// The window manager's close request: ends the program.
void _quit();

}  // namespace velquin
