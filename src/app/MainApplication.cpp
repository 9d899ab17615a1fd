#include "app/MainApplication.h"

#include "app/PatternWatcher.h"
#include "app/RecentMenu.h"
#include "app/SeriesMenu.h"
#include "app/SeriesWatcher.h"
#include "app/WindowCommand.h"
#include "base/ColorText.h"
#include "base/ShownText.h"
#include "base/WholeFile.h"
#include "cli/CommandLine.h"
#include "draw/FigureCanvas.h"
#include "draw/FigureExport.h"
#include "draw/FontResolver.h"
#include "plotarea/PlotArea.h"
#include "session/DataExport.h"
#include "session/ExportPlan.h"
#include "session/InputChecks.h"
#include "session/StylePresets.h"
#include "tools/EditColorsWindow.h"
#include "tools/EditGraphWindow.h"
#include "tools/Help.h"
#include "widgets/DialogProvider.h"
#include "widgets/GridPlacement.h"
#include "widgets/RecentStore.h"
#include "widgets/WindowGrid.h"
#include "widgets/WindowLook.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace velquin {

namespace {

const QString kButtonDark = QString::fromStdString(_from_rgb(118, 61, 76));
const QString kButtonBlue = QString::fromStdString(_from_rgb(122, 138, 161));

constexpr GridCell kFigureCell{2, 2, 5, 13};
constexpr GridCell kToolbarCell{18, 2, 4, 1};
constexpr const char* kStyleFilter = QT_TR_NOOP("Style files (*.ini);;All files (*)");
constexpr const char* kPatternFilter = QT_TR_NOOP("Text file (*.txt);;All files (*)");
// Enough of a path to tell one file from another in the status bar.
constexpr std::size_t kMaxShownPathChars = 200;
// How often a reload held back by an open dialog or menu looks again.
constexpr int kReloadRetryMs = 250;

// "1 reflection", "2 reflections".
QString counted(std::size_t n, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

// The path as the system's file functions take it.
std::string localPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// A path from the system's file functions, as the toolkit names it.
QString qtPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Where and how an export writes.
struct ExportTarget {
    QString path;  // absolute, with its extension
    int dpi;
};

// The file and resolution an export of a figure with these settings writes, or why the choice
// cannot be used. `offered` is the file the dialog offered: a relative name is in its folder.
Result<ExportTarget, QString> exportTarget(const ExportChoice& choice, const QString& offered,
                                           const FigureSettings& figure)
{
    // A folder's name is refused as such, not given an extension.
    const QString named = resolvedExportPath(choice.path, offered);
    if (choice.path.trimmed().endsWith(QLatin1Char('/')) || QFileInfo(named).isDir())
        return QDir::toNativeSeparators(named) + QLatin1String(": is a folder, not a file");
    const QString path = imagePathWithExtension(named);
    const QString native = QDir::toNativeSeparators(path);
    const ImageFormat format = imageFormatForPath(path);
    if (format == ImageFormat::Unknown)
        return unknownImageTypeMessage(path);
    if (const std::string reason = unwritableFileReason(localPath(path)); !reason.empty())
        return native + QLatin1String(": ") + QString::fromStdString(reason);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("%1: the folder %2 does not exist").arg(native, QDir::toNativeSeparators(folder));
    // The dialog offers its resolution only for the formats that take one.
    const auto given = takesResolution(format) ? std::optional(choice.resolution.toStdString()) : std::nullopt;
    auto dpi = exportResolution(format, given, figure);
    if (!dpi)
        return QString::fromStdString(dpi.error().message());
    return ExportTarget{path, *dpi};
}

// The desktop's keys for a standard command; `fallback` where the desktop has none (there is no
// Quit key in the Windows scheme, which the offscreen platform also uses).
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, const QKeySequence& fallback)
{
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    return keys.isEmpty() ? QList<QKeySequence>{fallback} : keys;
}

}  // namespace

MainApplication::MainApplication(Session& session, std::shared_ptr<DialogProvider> dialogs, QWidget* parent,
                                 const Clock& clock)
    : QWidget(parent), session_(session), dialogs_(dialogs ? std::move(dialogs) : std::make_shared<QtDialogProvider>())
{
    applyWindowLook(this);
    parts_.font_window = fontWindow();

    // The grid keeps its natural size at the top left; the window may be made smaller than it.
    // The status bar goes below it, at the bottom of the window.
    grid_ = makeWindowGrid(this);
    auto* outer = static_cast<QVBoxLayout*>(layout());
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);
    status_->setAutoFillBackground(true);
    status_->setPalette(QApplication::palette());
    outer->addWidget(status_);

    parts_.app = std::make_unique<FullScreenApp>(this);
    std::tie(parts_.screenheight, parts_.screenwidth) = parts_.app->screen_dim();
    session_.settings = GraphSettings::forScreen(parts_.screenwidth, parts_.screenheight);

    plotArea_ = new PlotArea(grid_, kFigureCell, kToolbarCell, this);
    connect(plotArea_, &PlotArea::saveRequested, this, &MainApplication::saveShownView);
    watcher_ = new PatternWatcher(this, {}, clock);
    seriesWatcher_ = new SeriesWatcher(this, {}, clock);
    buildMenus();
    outer->setMenuBar(menuBar_);
    buildFields();
    buildButtons();
    setAcceptDrops(true);

    create_empty_plot();
}

void MainApplication::buildMenus()
{
    menuBar_ = new QMenuBar(this);
    QMenu* file = menuBar_->addMenu(tr("File"));
    file->addAction(tr("New"), this, &MainApplication::clear)
        ->setShortcuts(standardKeys(QKeySequence::New, Qt::CTRL | Qt::Key_N));
    file->addAction(tr("Open File"), this, &MainApplication::upload)
        ->setShortcuts(standardKeys(QKeySequence::Open, Qt::CTRL | Qt::Key_O));
    file->addAction(tr("Open Series…"), this, &MainApplication::open_series);
    file->addAction(tr("Open Series Folder…"), this, &MainApplication::open_series_folder);
    buildRecentMenu(file);
    reloadAction_ = file->addAction(tr("Reload When File Changes"));
    file->addSeparator();
    file->addAction(tr("Export Figure…"), this, &MainApplication::export_figure);
    file->addAction(tr("Export Data…"), this, &MainApplication::export_data);
    reloadAction_->setCheckable(true);
    reloadAction_->setChecked(session_.followFile);
    connect(reloadAction_, &QAction::toggled, this, [this](bool on) {
        session_.followFile = on;
        // Ticked again: a file that changed meanwhile is read now, not at its next change.
        if (on) {
            resumePending_ = true;
            reloadWhenNoDialogIsOpen();
        }
    });
    connect(watcher_, &PatternWatcher::changed, this, &MainApplication::reloadWhenNoDialogIsOpen);
    connect(seriesWatcher_, &SeriesWatcher::changed, this, &MainApplication::reloadWhenNoDialogIsOpen);
    connect(watcher_, &PatternWatcher::incompleteForLong, this, &MainApplication::sayFileIncomplete);
    pendingReload_ = new QTimer(this);
    pendingReload_->setSingleShot(true);
    pendingReload_->setInterval(kReloadRetryMs);
    connect(pendingReload_, &QTimer::timeout, this, &MainApplication::reloadWhenNoDialogIsOpen);
    file->addAction(tr("Load Style…"), this, &MainApplication::load_style);
    QMenu* presets = file->addMenu(tr("Style Presets"));
    for (const StylePreset& preset : stylePresets()) {
        const QString name = QString::fromStdString(preset.name);
        presets->addAction(QStringLiteral("%1 — %2").arg(name, QString::fromStdString(preset.caption)), this,
                           [this, name] { applyPreset(name); });
    }
    file->addAction(tr("Save Style…"), this, &MainApplication::save_style);
    file->addSeparator();
    file->addAction(tr("Exit"), this, &MainApplication::close_program)
        ->setShortcuts(standardKeys(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q));
    QMenu* edit = menuBar_->addMenu(tr("Edit"));
    edit->addAction(tr("Edit Graph"), this, &MainApplication::Edit_graph);
    edit->addAction(tr("Edit Colors"), this, &MainApplication::edit_color);
    QMenu* plot = menuBar_->addMenu(tr("Plot"));
    // No standard key means "draw again" on every desktop, so Replot names its own.
    plot->addAction(tr("Replot Graph"), this, &MainApplication::replot_graph)->setShortcut(Qt::CTRL | Qt::Key_R);
    plot->addSeparator();
    new SeriesMenu(plot, session_, *dialogs_, this,
                   {[this] { draw(Session::Trigger::Replot); }, [this](const QString& message) { report(message); }});
    QMenu* help = menuBar_->addMenu(tr("Help"));
    help->addAction(tr("Welcome"), this, &MainApplication::welcome);
    help->addAction(tr("Documentations"), this, &MainApplication::documentary);
    help->addSeparator();
    help->addAction(tr("About"), this, &MainApplication::about);
}

void MainApplication::buildRecentMenu(QMenu* file)
{
    recentMenu_ = new RecentMenu(tr("Open Recent"), file);
    file->addMenu(recentMenu_);
    connect(recentMenu_, &RecentMenu::patternChosen, this, [this](const QString& path) {
        parts_.file_name = path;
        get_data();
    });
    connect(recentMenu_, &RecentMenu::styleChosen, this, &MainApplication::loadStyleFile);
    connect(recentMenu_, &RecentMenu::goneChosen, this, [this](const QString& path) {
        report(tr("%1 no longer exists; removed from Open Recent")
                   .arg(QString::fromStdString(
                       shownText(QDir::toNativeSeparators(path).toStdString(), kMaxShownPathChars))));
    });
}

void MainApplication::buildFields()
{
    parts_.filename = std::make_unique<EntryItem>(grid_, tr(kCaptionFileName),
                                                  EntryItem::Options{.row = 1,
                                                                     .column = 3,
                                                                     .padx = 100,
                                                                     .columnspan = 3,
                                                                     .ipadx = 80});
    parts_.filename->create_EntryItem(10, 6, 30);

    struct Field {
        std::unique_ptr<EntryItem>& item;
        QString caption;
        int row;
        int ipadxLabel;
    };
    const Field fields[] = {
        {parts_.compound, tr(kCaptionCompound), 3, 20},         {parts_.minAngle, tr(kCaptionMinAngle), 4, 8},
        {parts_.maxAngle, tr(kCaptionMaxAngle), 5, 8},          {parts_.minIntensity, tr(kCaptionMinIntensity), 6, 16},
        {parts_.maxIntensity, tr(kCaptionMaxIntensity), 7, 16},
    };
    for (const Field& f : fields) {
        f.item = std::make_unique<EntryItem>(grid_, f.caption, EntryItem::Options{.row = f.row, .column = 1});
        f.item->create_EntryItem(10, 6, f.ipadxLabel);
        // Return after typing a range or the name draws with it, as Replot does.
        connect(f.item->entry, &QLineEdit::returnPressed, this, &MainApplication::replot_graph);
    }
}

void MainApplication::buildButtons()
{
    QWidget* host = grid_->parentWidget();
    parts_.color_entry = makeEntry(host, 20);
    parts_.color_entry->setEnabled(false);
    setSwatchColor(parts_.color_entry, QString::fromStdString(session_.colors.color_code));

    parts_.btn_upload = makeButton(host, tr("Upload"), kButtonDark, QStringLiteral("white"), true);
    parts_.btn_color = makeButton(host, tr("Select color"), {}, {}, true);
    parts_.btn_replot = makeButton(host, tr("Replot"), kButtonDark, QStringLiteral("white"), true);
    parts_.btn_save = makeButton(host, tr("Save Plot"), kButtonBlue, {}, true);

    placeOnGrid(grid_, parts_.btn_upload,
                {.row = 2, .column = 0, .columnspan = 2, .padx = 10, .pady = 10, .ipadx = 140});
    placeOnGrid(grid_, parts_.btn_color, {.row = 8, .column = 0, .padx = 10, .pady = 10, .ipadx = 33});
    placeOnGrid(grid_, parts_.color_entry, {.row = 8, .column = 1, .padx = 10});
    placeOnGrid(grid_, parts_.btn_replot, {.row = 9, .column = 0, .padx = 10, .ipadx = 43});
    placeOnGrid(grid_, parts_.btn_save, {.row = 9, .column = 1, .padx = 10, .pady = 5, .ipadx = 45});

    connect(parts_.btn_upload, &QPushButton::clicked, this, &MainApplication::upload);
    connect(parts_.btn_color, &QPushButton::clicked, this, &MainApplication::choose_color);
    connect(parts_.btn_replot, &QPushButton::clicked, this, &MainApplication::replot_graph);
    connect(parts_.btn_save, &QPushButton::clicked, this, &MainApplication::save);
    // Save Plot has no menu entry to carry its key.
    new QShortcut(QKeySequence::Save, this, this, &MainApplication::save);
}

void MainApplication::report(const QString& message)
{
    status_->showMessage(message);
    printProgramLine(QLatin1String(kWindowProgram), message);
}

bool MainApplication::mayWrite(const QString& path, const QString& notDone)
{
    // Only a file is asked about: a folder or a device in its place is refused by the writer.
    if (!QFileInfo(path).isFile() || dialogs_->confirmOverwrite(this, path))
        return true;
    status_->showMessage(tr("%1: %2 already exists and was kept").arg(notDone, QDir::toNativeSeparators(path)));
    return false;
}

void MainApplication::copyFieldsToSession()
{
    MainFields& fields = session_.fields;
    fields.filename = parts_.filename->get_name().toStdString();
    fields.compound = parts_.compound->get_name().toStdString();
    fields.minAngle = parts_.minAngle->get_name().toStdString();
    fields.maxAngle = parts_.maxAngle->get_name().toStdString();
    fields.minIntensity = parts_.minIntensity->get_name().toStdString();
    fields.maxIntensity = parts_.maxIntensity->get_name().toStdString();
}

void MainApplication::showFieldsOfSession()
{
    const MainFields& fields = session_.fields;
    const std::pair<EntryItem*, const std::string&> shown[] = {
        {parts_.filename.get(), fields.filename},         {parts_.compound.get(), fields.compound},
        {parts_.minAngle.get(), fields.minAngle},         {parts_.maxAngle.get(), fields.maxAngle},
        {parts_.minIntensity.get(), fields.minIntensity}, {parts_.maxIntensity.get(), fields.maxIntensity},
    };
    // A field the session left as it was keeps its cursor and undo history.
    for (const auto& [item, text] : shown)
        if (item->get_name().toStdString() != text)
            item->set_name(QString::fromStdString(text));
}

bool MainApplication::draw(Session::Trigger trigger)
{
    copyFieldsToSession();
    if (session_.drawsSeries(trigger))
        return drawSeries();
    auto figure = session_.figureFor(trigger);
    if (!figure)
        return showFigure(figure.error());
    if (!figure->has_value())
        return false;
    return showFigure(std::move(**figure));
}

bool MainApplication::showFigure(Result<FigureModel> checked, ViewAfter view)
{
    if (!checked) {
        report(tr("Nothing drawn: %1").arg(QString::fromStdString(checked.error().message())));
        return false;
    }
    placeFigure(std::move(checked).value(), view);
    return true;
}

void MainApplication::placeFigure(FigureModel model, ViewAfter view)
{
    QStringList notes;
    if (const QString standIn = fontStandIn(model.settings.font_family); !standIn.isEmpty())
        notes
            << tr("%1 is not installed; drawn in %2").arg(QString::fromStdString(model.settings.font_family), standIn);
    const auto kind = model.has_pattern ? DrawingKind::PatternPlot : DrawingKind::EmptyPlot;
    const QString small = QString::fromStdString(smallTextWarning(model.settings, kind));
    if (!small.isEmpty()) {
        notes << small;
        // Said on stderr once, not at every redraw of the same figure.
        if (!figureNote_.contains(small))
            printProgramLine(QLatin1String(kWindowProgram), small);
    }
    figureNote_ = notes.join(QStringLiteral("; "));
    plotArea_->show(std::move(model), view == ViewAfter::Kept ? PlotArea::View::Kept : PlotArea::View::Fresh);
    status_->showMessage(figureNote_);
}

bool MainApplication::create_empty_plot()
{
    return draw(Session::Trigger::Start);
}

bool MainApplication::redraw()
{
    return draw(Session::Trigger::ToolClose);
}

bool MainApplication::plot_fendrel()
{
    return draw(Session::Trigger::Save);
}

void MainApplication::clear()
{
    copyFieldsToSession();
    auto figure = session_.clear();
    if (session_.shown() != Session::Shown::SeriesPlot)
        seriesWatcher_->stop();
    showFieldsOfSession();
    showFigure(std::move(figure));
}

void MainApplication::close_program()
{
    qApp->closeAllWindows();
    qApp->quit();
}

void _quit()
{
    qApp->closeAllWindows();
    qApp->quit();
}

void MainApplication::closeEvent(QCloseEvent* event)
{
    event->accept();
    _quit();
}

void MainApplication::choose_color()
{
    const auto chosen = dialogs_->chooseColor(this, tr("Choose color"));
    // A cancelled chooser keeps the colour the swatch shows.
    if (!chosen)
        return;
    if (auto stored = session_.setColor(&PlotColors::color_code, chosen->toStdString()); !stored) {
        report(QString::fromStdString(stored.error().message()));
        return;
    }
    setSwatchColor(parts_.color_entry, *chosen);
}

void MainApplication::open_series()
{
    const QStringList chosen = dialogs_->openFileNames(this, tr("Open Series"), tr(kPatternFilter));
    if (!chosen.isEmpty())
        openSeriesFiles(chosen);
}

void MainApplication::open_series_folder()
{
    const QString chosen = dialogs_->existingFolder(this, tr("Open Series Folder"));
    if (!chosen.isEmpty())
        openSeriesFolder(chosen);
}

bool MainApplication::openSeriesFiles(const QStringList& files)
{
    SeriesSource source;
    for (const QString& file : files)
        source.files.push_back(localPath(file));
    return openSeries(std::move(source));
}

bool MainApplication::openSeriesFolder(const QString& folder)
{
    return openSeries({{}, localPath(folder)});
}

bool MainApplication::openSeries(SeriesSource source)
{
    copyFieldsToSession();
    SeriesLeftOut leftOut;
    auto figure = session_.openSeries(std::move(source), leftOut);
    if (!figure) {
        report(tr("Series not opened: %1").arg(QString::fromStdString(figure.error().message())));
        return false;
    }
    seriesWatcher_->watch(session_.seriesSource());
    showSeries(std::move(figure).value(), leftOut, ViewAfter::Fresh);
    return true;
}

bool MainApplication::drawSeries(ViewAfter view)
{
    SeriesLeftOut leftOut;
    auto figure = session_.seriesFigure(leftOut);
    if (!figure) {
        report(tr("Nothing drawn: %1").arg(QString::fromStdString(figure.error().message())));
        return false;
    }
    showSeries(std::move(figure).value(), leftOut, view);
    return true;
}

void MainApplication::redrawChangedSeries()
{
    if (!session_.followFile) {
        // Looked at again once the entry is ticked.
        return;
    }
    drawSeries(ViewAfter::Kept);
    seriesWatcher_->drawn();
}

void MainApplication::showSeries(SeriesFigureModel model, const SeriesLeftOut& leftOut, ViewAfter view)
{
    const int count = int(model.entries.size());
    QString message = count == 1 ? tr("Series of 1 pattern") : tr("Series of %1 patterns").arg(count);
    for (const std::string& note : model.notes)
        message += QStringLiteral("; ") + QString::fromStdString(note);
    plotArea_->show(std::move(model), view == ViewAfter::Kept ? PlotArea::View::Kept : PlotArea::View::Fresh);
    figureNote_.clear();
    for (const std::string& file : leftOut.skipped)
        message += tr("; left out %1").arg(QString::fromStdString(file));
    for (const std::string& file : leftOut.waiting)
        message += tr("; %1 is being written").arg(QString::fromStdString(file));
    if (leftOut.skipped.empty())
        status_->showMessage(message);
    else
        report(message);
}

void MainApplication::upload()
{
    parts_.file_name = dialogs_->openFileName(this, tr("Open File"), tr(kPatternFilter));
    if (parts_.file_name.isEmpty())
        return;
    get_data();
}

void MainApplication::get_data()
{
    loadFile(parts_.file_name);
}

bool MainApplication::loadFile(const QString& path)
{
    copyFieldsToSession();
    auto loaded = session_.load(localPath(path));
    if (!loaded) {
        report(QString::fromStdString(loaded.error().message()));
        return false;
    }
    parts_.file_name = path;
    parts_.filename->set_name(path);
    if (session_.shown() != Session::Shown::SeriesPlot)
        seriesWatcher_->stop();
    watcher_->watch(path);
    watcher_->fileRead();
    showLoaded(std::move(*loaded));
    RecentStore::opened(RecentStore::Kind::Pattern, path);
    return true;
}

void MainApplication::showLoaded(Result<FigureModel> figure, ViewAfter view)
{
    if (!showFigure(std::move(figure), view))
        return;
    const PatternData& pattern = session_.pattern();
    const QString summary = tr("%1: %2, %3")
                                .arg(QFileInfo(loadedPatternPath()).fileName(),
                                     counted(pattern.pointCount(), tr("point"), tr("points")),
                                     counted(pattern.reflections.size(), tr("reflection"), tr("reflections")));
    status_->showMessage(figureNote_.isEmpty() ? summary : summary + QStringLiteral("; ") + figureNote_);
}

QString MainApplication::loadedPatternPath() const
{
    return QFile::decodeName(QByteArray::fromStdString(session_.patternPath()));
}

void MainApplication::reloadWhenNoDialogIsOpen()
{
    if (!PlotArea::mayReplaceNow()) {
        pendingReload_->start();
        return;
    }
    if (session_.shown() == Session::Shown::SeriesPlot) {
        resumePending_ = false;
        redrawChangedSeries();
        return;
    }
    reloadChangedPattern();
}

void MainApplication::reloadChangedPattern()
{
    copyFieldsToSession();
    const bool resuming = std::exchange(resumePending_, false);
    FileRead reload = resuming ? session_.resumeFollowing() : session_.reload();
    switch (reload.kind) {
    case FileRead::Kind::Ignored: watcher_->fileRead(); return;
    case FileRead::Kind::Waiting:
        watcher_->fileIncomplete();
        if (!sayFileIncomplete())
            reportUnlessShown(tr("Reload waiting: %1").arg(QString::fromStdString(reload.figure.error().message())));
        return;
    case FileRead::Kind::Refused:
        watcher_->fileRead();
        report(tr("Not reloaded: %1").arg(QString::fromStdString(reload.figure.error().message())));
        return;
    case FileRead::Kind::Loaded:
        // Follows the file on: after a replacement the watch moves to the new file.
        watcher_->watch(watcher_->path());
        watcher_->fileRead();
        if (session_.shown() == Session::Shown::PatternPlot)
            showLoaded(std::move(reload.figure), ViewAfter::Kept);
        if (resuming)
            report(changedWhileNotFollowed());
        return;
    }
}

QString MainApplication::changedWhileNotFollowed() const
{
    return tr("%1 changed while it was not followed; read again").arg(QFileInfo(loadedPatternPath()).fileName());
}

bool MainApplication::sayFileIncomplete()
{
    const std::optional<QDateTime> since = watcher_->longIncompleteSince();
    if (!since)
        return false;
    const std::string notice = session_.incompleteNotice(since->toString(QStringLiteral("HH:mm:ss")).toStdString());
    if (notice.empty())
        return false;
    reportUnlessShown(QString::fromStdString(notice));
    return true;
}

void MainApplication::reportUnlessShown(const QString& message)
{
    if (status_->currentMessage() != message)
        report(message);
}

void MainApplication::replot_graph()
{
    // After New the file was not followed: Replot shows it as it is on disk now.
    QString note;
    if (session_.shown() != Session::Shown::PatternPlot) {
        copyFieldsToSession();
        FileRead reread = session_.resumeFollowing();
        if (reread.kind == FileRead::Kind::Loaded)
            note = changedWhileNotFollowed();
        else if (reread.kind != FileRead::Kind::Ignored)
            note = tr("Not read again: %1").arg(QString::fromStdString(reread.figure.error().message()));
    }
    draw(Session::Trigger::Replot);
    if (!note.isEmpty())
        report(note);
}

QString MainApplication::askImagePath()
{
    return dialogs_->saveFileName(
        this, tr("Save file"),
        tr("PNG Files (*.png);;JPEG Files (*.jpg);;TIFF Files (*.tif *.tiff);;PDF Files (*.pdf);;SVG Files (*.svg)"));
}

bool MainApplication::writeImage(const QString& chosen)
{
    const QString path = imagePathWithExtension(chosen);
    if (auto written = exportFigure(*canvas(), path); !written) {
        report(tr("Not saved: %1").arg(written.error()));
        return false;
    }
    status_->showMessage(tr("Saved %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

void MainApplication::save()
{
    const QString chosen = askImagePath();
    if (chosen.isEmpty() || !mayWrite(imagePathWithExtension(chosen), tr("Not saved")))
        return;
    // The saved figure is drawn afresh and shown, so the file holds what the screen shows.
    if (draw(Session::Trigger::Save))
        writeImage(chosen);
}

void MainApplication::export_figure()
{
    // Every value is checked before a file is asked for. The figure is drawn only once the file
    // and resolution are known, so nothing counts as shown before then.
    copyFieldsToSession();
    const auto checked = session_.checkSavedFigure();
    if (!checked) {
        report(tr("Not exported: %1").arg(QString::fromStdString(checked.error().message())));
        return;
    }
    const FigureSettings& figure = *checked;
    // Beside the pattern, named after it: a figure per pattern is the usual series.
    const QString suggested =
        session_.patternPath().empty()
            ? QDir::home().filePath(QStringLiteral("figure.png"))
            : QFile::decodeName(QByteArray::fromStdString(figureBesidePattern(session_.patternPath())));
    // A refused choice keeps the dialog open; the refusal is also where every refusal goes.
    const auto choice = dialogs_->exportChoice(this, suggested, [&](const ExportChoice& c) {
        auto target = exportTarget(c, suggested, figure);
        if (target)
            return QString();
        report(tr("Not exported: %1").arg(target.error()));
        return target.error();
    });
    if (!choice)
        return;
    const auto target = exportTarget(*choice, suggested, figure);
    if (!target) {
        report(tr("Not exported: %1").arg(target.error()));
        return;
    }
    if (!mayWrite(target->path, tr("Not exported")))
        return;
    // Drawn afresh and shown, as Save Plot does, then written at the resolution.
    if (!draw(Session::Trigger::Save))
        return;
    if (auto written = exportFigure(*canvas(), target->path, target->dpi); !written) {
        report(tr("Not exported: %1").arg(written.error()));
        return;
    }
    status_->showMessage(tr("Exported %1").arg(QDir::toNativeSeparators(target->path)));
}

void MainApplication::export_data()
{
    // Refused before a file is asked for, as Export Figure refuses.
    copyFieldsToSession();
    if (session_.shown() == Session::Shown::SeriesPlot) {
        report(tr("Data not exported: the figure shows a series; Export Data writes the points of one pattern"));
        return;
    }
    if (const auto checked = session_.checkSavedFigure(); !checked) {
        report(tr("Data not exported: %1").arg(QString::fromStdString(checked.error().message())));
        return;
    }
    const QString chosen = dialogs_->saveFileName(this, tr("Export Data"), tr("CSV files (*.csv)"));
    if (chosen.isEmpty())
        return;
    const std::string dataPath = dataPathWithExtension(localPath(chosen));
    const std::string reflectionsPath = reflectionsPathFor(dataPath);
    for (const std::string& path : {dataPath, reflectionsPath})
        if (!mayWrite(qtPath(path), tr("Data not exported")))
            return;
    // The figure as a drawing of the fields now would show it; the shown figure stays.
    const auto figure = checkedPatternFigure(session_.pattern(), session_.settings, session_.colors, session_.fields,
                                             session_.patternPath());
    if (!figure) {
        report(tr("Data not exported: %1").arg(QString::fromStdString(figure.error().message())));
        return;
    }
    if (auto written = writeFigureData(*figure, dataPath); !written) {
        report(tr("Data not exported: %1").arg(QString::fromStdString(written.error().message())));
        return;
    }
    status_->showMessage(
        tr("Exported %1 and %2")
            .arg(QDir::toNativeSeparators(qtPath(dataPath)), QFileInfo(qtPath(reflectionsPath)).fileName()));
}

void MainApplication::saveShownView()
{
    // No canvas is held across the dialog: what is written is the figure shown when it closes.
    const QString chosen = askImagePath();
    if (!chosen.isEmpty() && mayWrite(imagePathWithExtension(chosen), tr("Not saved")))
        writeImage(chosen);
}

bool MainApplication::raiseIfOpen(QWidget* tool)
{
    if (!tool)
        return false;
    tool->raise();
    tool->activateWindow();
    return true;
}

void MainApplication::openTool(ToolWindow* tool)
{
    // A refused value keeps the window open, so that it can be corrected there; the status bar
    // names the field.
    const QPointer<ToolWindow> window(tool);
    connect(tool, &ToolWindow::redrawRequested, this, [this, window] {
        if (redraw() && window)
            window->close();
    });
    connect(tool, &ToolWindow::refused, this, &MainApplication::report);
    tool->show();
}

void MainApplication::Edit_graph()
{
    if (!raiseIfOpen(parts_.Top))
        openTool(parts_.Top = new EditGraphWindow(session_.settings, this));
}

void MainApplication::edit_color()
{
    if (!raiseIfOpen(parts_.TopColor))
        openTool(parts_.TopColor = new EditColorsWindow(session_.colors, dialogs_, this));
}

void MainApplication::load_style()
{
    const QString path = dialogs_->openFileName(this, tr("Load Style"), tr(kStyleFilter));
    if (!path.isEmpty())
        loadStyleFile(path);
}

bool MainApplication::loadStyleFile(const QString& path)
{
    auto skipped = session_.loadStyle(localPath(path));
    if (skipped)
        RecentStore::opened(RecentStore::Kind::Style, path);
    return takeStyle(std::move(skipped), tr("Style loaded from %1").arg(QFileInfo(path).fileName()));
}

bool MainApplication::applyPreset(const QString& name)
{
    return takeStyle(session_.applyPreset(name.toStdString()), tr("Style preset %1 applied").arg(name));
}

bool MainApplication::takeStyle(Result<std::vector<std::string>> skipped, QString message)
{
    if (!skipped) {
        report(tr("Style not loaded: %1").arg(QString::fromStdString(skipped.error().message())));
        return false;
    }
    // The tool windows and the swatch show the new values; the figure takes them as a tool
    // window's Close does.
    if (parts_.Top)
        parts_.Top->showSettings();
    if (parts_.TopColor)
        parts_.TopColor->showColors();
    setSwatchColor(parts_.color_entry, QString::fromStdString(session_.colors.color_code));
    copyFieldsToSession();
    auto figure = session_.figureFor(Session::Trigger::ToolClose);
    // One message says both: the style is in force, and why the figure still shows the old one.
    if (!figure)
        message += tr(", but the figure was not drawn: %1").arg(QString::fromStdString(figure.error().message()));
    else if (figure->has_value())
        placeFigure(std::move(**figure));
    for (const std::string& note : *skipped)
        message += tr("; skipped %1").arg(QString::fromStdString(note));
    if (!figureNote_.isEmpty())
        message += QStringLiteral("; ") + figureNote_;
    if (figure && skipped->empty())
        status_->showMessage(message);
    else
        report(message);
    return true;
}

void MainApplication::save_style()
{
    // A value that could not be loaded again is refused before a file is asked for.
    if (auto checked = session_.checkStyle(); !checked) {
        report(tr("Style not saved: %1").arg(QString::fromStdString(checked.error().message())));
        return;
    }
    const QString chosen = dialogs_->saveFileName(this, tr("Save Style"), tr(kStyleFilter));
    if (chosen.isEmpty())
        return;
    const QString path = QFileInfo(chosen).suffix().isEmpty() ? chosen + QLatin1String(".ini") : chosen;
    if (!mayWrite(path, tr("Style not saved")))
        return;
    if (auto saved = session_.saveStyle(localPath(path)); !saved) {
        report(tr("Style not saved: %1").arg(QString::fromStdString(saved.error().message())));
        return;
    }
    // A style saved is one the user will want again, as one loaded is.
    RecentStore::opened(RecentStore::Kind::Style, path);
    status_->showMessage(tr("Style saved to %1").arg(QDir::toNativeSeparators(path)));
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
    help.screen_help->resize(700, 450);
    help.about();
}

void MainApplication::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); }))
        event->acceptProposedAction();
}

void MainApplication::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    // One file is a pattern; several, or a folder, are a series.
    if (urls.size() == 1 && QFileInfo(urls.front().toLocalFile()).isDir()) {
        openSeriesFolder(urls.front().toLocalFile());
        return;
    }
    if (urls.size() > 1) {
        QStringList files;
        for (const QUrl& url : urls)
            files << url.toLocalFile();
        openSeriesFiles(files);
        return;
    }
    parts_.file_name = urls.front().toLocalFile();
    get_data();
}

}  // namespace velquin
