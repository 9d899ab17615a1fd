// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/MainApplication.h"

#include "app/ProjectMenu.h"
#include "app/RecentMenu.h"
#include "app/SeriesMenu.h"
#include "app/StyleMenu.h"
#include "base/ColorText.h"
#include "cli/PathText.h"
#include "draw/FigureBuilder.h"
#include "draw/FigureCanvas.h"
#include "draw/FigureExport.h"
#include "draw/FontResolver.h"
#include "plotarea/PlotArea.h"
#include "tools/EditColorsWindow.h"
#include "tools/EditGraphWindow.h"
#include "tools/Help.h"
#include "tools/PaperSettingsWindow.h"
#include "widgets/DialogProvider.h"
#include "widgets/GridPlacement.h"
#include "widgets/MenuKeys.h"
#include "widgets/RecentStore.h"
#include "widgets/WindowGrid.h"
#include "widgets/WindowLook.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace velquin {

namespace {

// Builds the main window and serves as the view its presenter works through. Menus, buttons and
// fields send what the user does to the presenter, which calls back here to read fields and to
// show figures, messages and progress. The constructor makes the presenter before the widgets that
// connect to it, and starts it once they all exist. Tool windows are kept in parts_, so that a
// second request raises the open one and changed settings can be shown in it. Closing the main
// window ends the whole application.
const QString kButtonDark = QString::fromStdString(_from_rgb(118, 61, 76));
const QString kButtonBlue = QString::fromStdString(_from_rgb(122, 138, 161));

// The figure starts at column 2, since columns 0 and 1 hold the captions, fields and buttons; row
// 1 above it holds the file name.
constexpr GridCell kFigureCell{2, 2, 5, 13};
constexpr GridCell kToolbarCell{18, 2, 4, 1};

}  // namespace

// A null provider is replaced by Qt's own before windowDialogs_ dereferences dialogs_. Members are
// initialised in declaration order, so dialogs_ must stay declared ahead of windowDialogs_.
MainApplication::MainApplication(Session& session, std::shared_ptr<DialogProvider> dialogs, QWidget* parent,
                                 const Clock& clock)
    : QWidget(parent), dialogs_(dialogs ? std::move(dialogs) : std::make_shared<QtDialogProvider>()),
      windowDialogs_(*dialogs_, this)
{
    applyWindowLook(this);
    parts_.font_window = fontWindow();

    // The grid keeps its natural size at the top left; the window may be made smaller than it.
    // The status bar goes below it, at the bottom of the window.
    grid_ = makeWindowGrid(this);
    // The cast relies on makeWindowGrid having given this window a QVBoxLayout, so it cannot move
    // above that call.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);
    status_->setAutoFillBackground(true);
    // Takes the application's colours instead of inheriting those of this window.
    status_->setPalette(QApplication::palette());
    outer->addWidget(status_);

    // Escape stops a long reading while its progress shows; otherwise it swaps the window's size.
    parts_.app = std::make_unique<FullScreenApp>(this, [this] { return presenter_ && presenter_->escapePressed(); });
    // The height comes first in the pair, and the order inside std::tie must match it.
    std::tie(parts_.screenheight, parts_.screenwidth) = parts_.app->screen_dim();

    // Made before the menus, fields and buttons, which all connect to it. The Escape callback
    // above was created earlier still, which is why it tests the pointer before using it.
    presenter_ = new MainPresenter(session, *this, windowDialogs_, clock, this);
    plotArea_ = new PlotArea(grid_, kFigureCell, kToolbarCell, this);
    // The plot area's own save request goes to saveShownView, while the Save Plot button and its
    // key go to save.
    connect(plotArea_, &PlotArea::saveRequested, presenter_, &MainPresenter::saveShownView);
    buildMenus();
    outer->setMenuBar(menuBar_);
    buildFields();
    buildButtons();
    buildProgress();
    setAcceptDrops(true);

    // Started only now because the presenter reaches the fields, the swatch and the progress
    // widgets through this window's methods, which use them without a null check. The width goes
    // first here, the reverse of screen_dim.
    presenter_->start(parts_.screenwidth, parts_.screenheight);
    presenter_->keepLastFigureIn(RecentMenu::keptFigures());
    recentMenu_->offerLastFigure(presenter_->offeredLastFigure());
    // Settings that cannot be read are said once; the window works without them.
    if (const QString why = RecentStore::unusableReason(); !why.isEmpty())
        presenter_->report(why);
}

void MainApplication::buildMenus()
{
    MainPresenter* p = presenter_;
    menuBar_ = new QMenuBar(this);
    QMenu* file = menuBar_->addMenu(tr("File"));
    file->addAction(tr("New"), p, &MainPresenter::clear)
        ->setShortcuts(standardKeys(QKeySequence::New, Qt::CTRL | Qt::Key_N));
    file->addAction(tr("Open File"), p, &MainPresenter::upload)
        ->setShortcuts(standardKeys(QKeySequence::Open, Qt::CTRL | Qt::Key_O));
    file->addAction(tr("Open Series…"), p, &MainPresenter::open_series);
    file->addAction(tr("Open Series Folder…"), p, &MainPresenter::open_series_folder);
    recentMenu_ = new RecentMenu(tr("Open Recent"), file);
    file->addMenu(recentMenu_);
    connect(recentMenu_, &RecentMenu::patternChosen, p, &MainPresenter::loadFile);
    connect(recentMenu_, &RecentMenu::styleChosen, p, &MainPresenter::loadStyleFile);
    connect(recentMenu_, &RecentMenu::goneChosen, p, &MainPresenter::recentGone);
    reloadAction_ = file->addAction(tr("Reload When File Changes"));
    reloadAction_->setCheckable(true);
    // Set before the connection below, so that showing the session's setting does not call
    // setFollowing.
    reloadAction_->setChecked(session().followFile);
    connect(reloadAction_, &QAction::toggled, p, &MainPresenter::setFollowing);
    file->addSeparator();
    file->addAction(tr("Export Figure…"), p, &MainPresenter::export_figure);
    file->addAction(tr("Export Data…"), p, &MainPresenter::export_data);
    new StyleMenu(file, *p);
    file->addSeparator();
    new ProjectMenu(file, *p);
    file->addSeparator();
    file->addAction(tr("Exit"), this, &MainApplication::close_program)
        ->setShortcuts(standardKeys(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q));
    QMenu* edit = menuBar_->addMenu(tr("Edit"));
    edit->addAction(tr("Edit Graph"), this, &MainApplication::Edit_graph);
    edit->addAction(tr("Edit Colors"), this, &MainApplication::edit_color);
    edit->addAction(tr("Paper Settings"), this, &MainApplication::edit_paper_settings);
    QMenu* view = menuBar_->addMenu(tr("View"));
    // An action group is exclusive by default, so checking one view unchecks the other.
    auto* views = new QActionGroup(view);
    fitToWindow_ = view->addAction(tr("Fit to Window"), p, [p] { p->setFigureView(FigureView::FitToWindow); });
    actualSize_ = view->addAction(tr("Actual Size"), p, [p] { p->setFigureView(FigureView::ActualSize); });
    for (QAction* action : {fitToWindow_, actualSize_}) {
        action->setCheckable(true);
        views->addAction(action);
    }
    // The entries act on triggered, which setChecked does not emit, so this marks the initial view
    // without calling setFigureView.
    fitToWindow_->setChecked(true);
    QMenu* plot = menuBar_->addMenu(tr("Plot"));
    // No standard key means "draw again" on every desktop, so Replot names its own.
    plot->addAction(tr("Replot Graph"), p, &MainPresenter::replot_graph)->setShortcut(Qt::CTRL | Qt::Key_R);
    plot->addSeparator();
    new SeriesMenu(plot, *p);
    QMenu* help = menuBar_->addMenu(tr("Help"));
    help->addAction(tr("Welcome"), this, &MainApplication::welcome);
    help->addAction(tr("Documentations"), this, &MainApplication::documentary);
    help->addSeparator();
    help->addAction(tr("About"), this, &MainApplication::about);
    openMenusByAltLetter(menuBar_, this);
}

void MainApplication::buildFields()
{
    // The columns are the window's own: always room for the captions.
    parts_.filename =
        EntryItem::create(grid_, tr(kCaptionFileName),
                          EntryItem::Options{.row = 1, .column = 3, .padx = 100, .columnspan = 3, .ipadx = 80})
            .value();
    parts_.filename->create_EntryItem(10, 6, 30);

    // The range fields and the compound name, in the table's order, down the left of the window.
    std::unique_ptr<EntryItem>* items[] = {&parts_.compound, &parts_.minAngle, &parts_.maxAngle, &parts_.minIntensity,
                                           &parts_.maxIntensity};
    // One index walks items, kLabelPadding and kMainFieldTable, so all three must list the fields
    // in the same order, and the table may not outgrow the two arrays. Index 0 is the compound in
    // row 3 with padding 20; index 4 is maxIntensity in row 7 with padding 16, just above the
    // colour button in row 8. A further field would need the buttons moved down.
    constexpr int kLabelPadding[] = {20, 8, 8, 16, 16};
    int row = 3;
    for (std::size_t i = 0; i < std::size(kMainFieldTable); ++i, ++row) {
        auto& item = *items[i];
        item =
            EntryItem::create(grid_, tr(kMainFieldTable[i].name.caption), EntryItem::Options{.row = row, .column = 1})
                .value();
        item->create_EntryItem(10, 6, kLabelPadding[i]);
        // Return after typing a range or the name draws with it, as Replot does.
        connect(item->entry, &QLineEdit::returnPressed, presenter_, &MainPresenter::replot_graph);
    }
}

void MainApplication::buildButtons()
{
    QWidget* host = grid_->parentWidget();
    parts_.color_entry = makeEntry(host, 20);
    // Disabled because it only displays the chosen colour, which showSwatch sets; nothing is typed
    // here.
    parts_.color_entry->setEnabled(false);

    parts_.btn_upload = makeButton(host, tr("Upload"), kButtonDark, QStringLiteral("white"), true);
    parts_.btn_color = makeButton(host, tr("Select color"), {}, {}, true);
    parts_.btn_replot = makeButton(host, tr("Replot"), kButtonDark, QStringLiteral("white"), true);
    parts_.btn_save = makeButton(host, tr("Save Plot"), kButtonBlue, {}, true);

    // Upload spans columns 0 and 1, which the rows of buttons further down divide between two
    // widgets.
    placeOnGrid(grid_, parts_.btn_upload,
                {.row = 2, .column = 0, .columnspan = 2, .padx = 10, .pady = 10, .ipadx = 140});
    placeOnGrid(grid_, parts_.btn_color, {.row = 8, .column = 0, .padx = 10, .pady = 10, .ipadx = 33});
    placeOnGrid(grid_, parts_.color_entry, {.row = 8, .column = 1, .padx = 10});
    placeOnGrid(grid_, parts_.btn_replot, {.row = 9, .column = 0, .padx = 10, .ipadx = 43});
    placeOnGrid(grid_, parts_.btn_save, {.row = 9, .column = 1, .padx = 10, .pady = 5, .ipadx = 45});

    connect(parts_.btn_upload, &QPushButton::clicked, presenter_, &MainPresenter::upload);
    connect(parts_.btn_color, &QPushButton::clicked, presenter_, &MainPresenter::choose_color);
    connect(parts_.btn_replot, &QPushButton::clicked, presenter_, &MainPresenter::replot_graph);
    connect(parts_.btn_save, &QPushButton::clicked, presenter_, &MainPresenter::save);
    // Save Plot has no menu entry to carry its key.
    new QShortcut(QKeySequence::Save, this, presenter_, &MainPresenter::save);
}

void MainApplication::buildProgress()
{
    // Beside the status bar's message, which goes on saying what the figure holds meanwhile.
    progressLabel_ = new QLabel(status_);
    progressBar_ = new QProgressBar(status_);
    progressBar_->setTextVisible(false);
    // With an average character width of 7 pixels the bar grows to at most 168.
    progressBar_->setMaximumWidth(fontMetrics().averageCharWidth() * 24);
    // Alt+S or Escape from the keyboard.
    stopButton_ = new QPushButton(tr("&Stop"), status_);
    stopButton_->setToolTip(tr("Stop reading; the figure stays as it is"));
    for (QWidget* part : std::initializer_list<QWidget*>{progressLabel_, progressBar_, stopButton_}) {
        // Permanent widgets stay visible beside a message from showMessage, which would cover ones
        // added with addWidget.
        status_->addPermanentWidget(part);
        part->hide();
    }
    connect(stopButton_, &QPushButton::clicked, presenter_, &MainPresenter::stopDrawingSeries);
}

FigureCanvas* MainApplication::canvas() const
{
    return plotArea_->canvas();
}

NavigationToolbar* MainApplication::toolbar() const
{
    return plotArea_->toolbar();
}

QFrame* MainApplication::toolbarFrame() const
{
    return plotArea_->toolbarFrame();
}

// Finds the entry for a member of MainFields by comparing member pointers: &MainFields::minAngle
// yields parts_.minAngle. The search result is dereferenced unchecked, so field must be one of the
// six listed, and a new text field needs its own pair here. Valid only after buildFields has
// filled parts_.
EntryItem& MainApplication::entryOf(std::string MainFields::*field) const
{
    const std::pair<std::string MainFields::*, EntryItem*> entries[] = {
        {&MainFields::filename, parts_.filename.get()},         {&MainFields::compound, parts_.compound.get()},
        {&MainFields::minAngle, parts_.minAngle.get()},         {&MainFields::maxAngle, parts_.maxAngle.get()},
        {&MainFields::minIntensity, parts_.minIntensity.get()}, {&MainFields::maxIntensity, parts_.maxIntensity.get()},
    };
    return *std::find_if(std::begin(entries), std::end(entries), [&](const auto& e) {
                return e.first == field;
            })->second;
}

QString MainApplication::fieldText(std::string MainFields::*field) const
{
    return entryOf(field).get_name();
}

void MainApplication::setFieldText(std::string MainFields::*field, const QString& text)
{
    entryOf(field).set_name(text);
}

void MainApplication::showSwatch(const QString& color)
{
    setSwatchColor(parts_.color_entry, color);
}

QString MainApplication::statusMessage() const
{
    // The bar itself is the only store of the message, so this is empty when none is showing.
    return status_->currentMessage();
}

void MainApplication::showStatus(const QString& message)
{
    status_->showMessage(message);
}

void MainApplication::showProgress(const QString& what, std::size_t done, std::size_t total)
{
    progressLabel_->setText(what);
    // A total not known yet shows as work under way, without a share done.
    constexpr int kSteps = 1000;
    // A range of 0 to 0 makes Qt draw a busy indicator.
    progressBar_->setRange(0, total == 0 ? 0 : kSteps);
    // Counts are scaled to thousandths in double, so totals beyond the range of int still fit the
    // bar. 3 of 8 sets 375, and a done larger than total stops at 1000. The test also keeps a zero
    // total out of the division.
    if (total != 0)
        progressBar_->setValue(int(double(std::min(done, total)) / double(total) * kSteps));
    for (QWidget* part : std::initializer_list<QWidget*>{progressLabel_, progressBar_, stopButton_})
        part->show();
}

void MainApplication::hideProgress()
{
    for (QWidget* part : std::initializer_list<QWidget*>{progressLabel_, progressBar_, stopButton_})
        part->hide();
}

std::vector<std::string> MainApplication::showFigure(FigureModel model, ShownView view)
{
    return plotArea_->show(std::move(model), view);
}

void MainApplication::showFigure(SeriesFigureModel model, ShownView view)
{
    plotArea_->show(std::move(model), view);
}

FigureModel MainApplication::laidOut(FigureModel model) const
{
    return laidOutFigure(std::move(model));
}

void MainApplication::setFigureScale(double scale)
{
    plotArea_->setScale(scale);
}

double MainApplication::screenPixelsPerInch() const
{
    const QScreen* shown = screen();
    // 192 dots per inch at a pixel ratio of 2 gives 96. A window without a screen falls back to
    // kFigureDpi.
    return shown ? shown->physicalDotsPerInch() / shown->devicePixelRatio() : kFigureDpi;
}

Result<void> MainApplication::writeShownFigure(const QString& path, int dpi)
{
    return exportFigure(*canvas(), localPath(path), dpi);
}

QString MainApplication::fontStandIn(const std::string& family) const
{
    // The qualification is needed: the bare name would find this method first and call it without
    // end.
    return velquin::fontStandIn(family);
}

bool MainApplication::mayReplaceFigureNow() const
{
    return PlotArea::mayReplaceNow();
}

void MainApplication::showSettingsInToolWindows()
{
    // Each pointer is tested because a tool window exists only after its Edit entry has been
    // chosen.
    if (parts_.Top)
        parts_.Top->showSettings();
    if (parts_.TopColor)
        parts_.TopColor->showColors();
    if (parts_.TopPaper)
        parts_.TopPaper->showSettings();
}

void MainApplication::noteRecent(RecentKind kind, const QString& path)
{
    // Every kind other than Pattern is filed as a style, so a new RecentKind needs its own case
    // here.
    RecentStore::opened(kind == RecentKind::Pattern ? RecentStore::Kind::Pattern : RecentStore::Kind::Style, path);
}

void MainApplication::showProjectTitle(const QString& name, bool modified)
{
    // Qt replaces "[*]" with a modified mark when setWindowModified is true and drops it
    // otherwise. The title is set first so that the placeholder is there for the call below;
    // without a project name there is none.
    setWindowTitle(name.isEmpty() ? QLatin1String(kWindowTitle) : name + QStringLiteral("[*] — ") + kWindowTitle);
    setWindowModified(modified);
}

void MainApplication::close_program()
{
    _quit();
}

void _quit()
{
    // Closing the main window runs closeEvent, which calls this function again from inside this
    // call. Qt skips a window that is already closing, so the nesting ends there.
    qApp->closeAllWindows();
    qApp->quit();
}

void MainApplication::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Tool windows are windows of their own; closing the main one takes them along and ends the
    // event loop.
    _quit();
}

void MainApplication::openTool(ToolWindow* tool)
{
    // A refused value keeps the window open, so that it can be corrected there; the status bar
    // names the field.
    const QPointer<ToolWindow> window(tool);
    connect(tool, &ToolWindow::redrawRequested, this, [this, window] {
        // The redraw runs first, and its result decides whether the tool closes. The guarded
        // pointer is tested afterwards because the tool may have been destroyed meanwhile, which
        // turns it null.
        if (presenter_->redraw() && window)
            window->close();
    });
    tool->show();
}

void MainApplication::Edit_graph()
{
    // The new window is stored in parts_.Top within the call, where raiseIfOpen looks next time
    // and showSettingsInToolWindows finds it. The two methods below work the same way.
    if (!raiseIfOpen(parts_.Top))
        openTool(parts_.Top = new EditGraphWindow(*presenter_, this));
}

void MainApplication::edit_color()
{
    // Passes the shared provider itself, since windowDialogs_ is bound to the main window.
    if (!raiseIfOpen(parts_.TopColor))
        openTool(parts_.TopColor = new EditColorsWindow(*presenter_, dialogs_, this));
}

void MainApplication::edit_paper_settings()
{
    if (!raiseIfOpen(parts_.TopPaper))
        openTool(parts_.TopPaper = new PaperSettingsWindow(*presenter_, this));
}

void MainApplication::welcome()
{
    Help(this).welcome();
}

void MainApplication::documentary()
{
    Help(this).documentary();
}

void MainApplication::about()
{
    Help help(this);
    // Only About is given a size here; the other two help entries keep the one Help chooses.
    help.screen_help->resize(700, 450);
    help.about();
}

void MainApplication::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // One URL that is not a local file refuses the whole drag. The empty test is needed because
    // all_of is true for an empty list. Qt delivers no drop for a drag refused here, so dropEvent
    // does not check the URLs again.
    if (!urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); }))
        event->acceptProposedAction();
}

void MainApplication::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths << qtPath(localFileOfUrl(url));
    // Handed over in one call, so that the presenter sees files dropped together as one group.
    presenter_->openDropped(paths);
}

}  // namespace velquin
