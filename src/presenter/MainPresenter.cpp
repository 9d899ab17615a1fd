#include "presenter/MainPresenter.h"

#include "base/ShownText.h"
#include "base/WholeFile.h"
#include "cli/CommandLine.h"
#include "series/SeriesSettings.h"
#include "session/DataExport.h"
#include "session/ExportPlan.h"
#include "session/ExportTarget.h"
#include "session/InputChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <utility>

namespace velquin {

namespace {

constexpr const char* kStyleFilter = QT_TR_NOOP("Style files (*.ini);;All files (*)");
constexpr const char* kPatternFilter = QT_TR_NOOP("Text file (*.txt);;All files (*)");
constexpr const char* kLabelsFilter = kPatternFilter;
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

QString messageOf(const Error& error)
{
    return QString::fromStdString(error.message());
}

}  // namespace

MainPresenter::MainPresenter(Session& session, MainView& view, MainDialogs& dialogs, const Clock& clock,
                             QObject* parent)
    : QObject(parent), session_(session), view_(view), dialogs_(dialogs), follower_(nullptr, {}, clock)
{
    connect(&follower_, &FileFollower::changed, this, &MainPresenter::reloadWhenNoDialogIsOpen);
    connect(&follower_, &FileFollower::incompleteForLong, this, &MainPresenter::sayFileIncomplete);
    pendingReload_.setSingleShot(true);
    pendingReload_.setInterval(kReloadRetryMs);
    connect(&pendingReload_, &QTimer::timeout, this, &MainPresenter::reloadWhenNoDialogIsOpen);
}

void MainPresenter::start(int screenWidth, int screenHeight)
{
    session_.settings = GraphSettings::forScreen(screenWidth, screenHeight);
    view_.showSwatch(QString::fromStdString(session_.colors.color_code));
    create_empty_plot();
}

void MainPresenter::report(const QString& message)
{
    view_.showStatus(message);
    printProgramLine(QLatin1String(kWindowProgram), message);
}

void MainPresenter::reportUnlessShown(const QString& message)
{
    if (view_.statusMessage() != message)
        report(message);
}

bool MainPresenter::mayWrite(const QString& path, const QString& notDone)
{
    // Only a file is asked about: a folder or a device in its place is refused by the writer.
    if (!QFileInfo(path).isFile() || dialogs_.confirmOverwrite(path))
        return true;
    view_.showStatus(tr("%1: %2 already exists and was kept").arg(notDone, QDir::toNativeSeparators(path)));
    return false;
}

void MainPresenter::copyFieldsToSession()
{
    session_.fields.filename = view_.fieldText(&MainFields::filename).toStdString();
    for (const MainFieldDescriptor& field : kMainFieldTable)
        session_.fields.*field.member = view_.fieldText(field.member).toStdString();
}

void MainPresenter::showFieldsOfSession()
{
    auto show = [this](std::string MainFields::*member) {
        // A field the session left as it was keeps its cursor and undo history.
        const QString text = QString::fromStdString(session_.fields.*member);
        if (view_.fieldText(member) != text)
            view_.setFieldText(member, text);
    };
    show(&MainFields::filename);
    for (const MainFieldDescriptor& field : kMainFieldTable)
        show(field.member);
}

bool MainPresenter::draw(Session::Trigger trigger)
{
    copyFieldsToSession();
    if (session_.drawsSeries(trigger))
        return drawSeries();
    if (!session_.draws(trigger))
        return false;
    return showFigure(session_.figureFor(trigger));
}

bool MainPresenter::showFigure(Result<FigureModel> checked, ShownView view)
{
    if (!checked) {
        report(tr("Nothing drawn: %1").arg(messageOf(checked.error())));
        return false;
    }
    placeFigure(std::move(checked).value(), view);
    return true;
}

void MainPresenter::placeFigure(FigureModel model, ShownView view)
{
    QStringList notes;
    if (const QString standIn = view_.fontStandIn(model.settings.font_family); !standIn.isEmpty())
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
    view_.showFigure(std::move(model), view);
    view_.showStatus(figureNote_);
}

bool MainPresenter::create_empty_plot()
{
    return draw(Session::Trigger::Start);
}

bool MainPresenter::redraw()
{
    return draw(Session::Trigger::ToolClose);
}

bool MainPresenter::plot_fendrel()
{
    return draw(Session::Trigger::Save);
}

bool MainPresenter::replot()
{
    return draw(Session::Trigger::Replot);
}

void MainPresenter::clear()
{
    copyFieldsToSession();
    auto figure = session_.clear();
    // A series cleared away is no longer followed; the pattern, which the next Replot shows, is.
    if (session_.shown() != Session::Shown::SeriesPlot) {
        if (session_.patternPath().empty())
            follower_.stop();
        else
            follower_.followFile(loadedPatternPath());
    }
    showFieldsOfSession();
    showFigure(std::move(figure));
}

void MainPresenter::choose_color()
{
    const auto chosen = dialogs_.askColor(tr("Choose color"));
    // A cancelled chooser keeps the colour the swatch shows.
    if (!chosen)
        return;
    if (auto stored = session_.setColor(&PlotColors::color_code, chosen->toStdString()); !stored) {
        report(messageOf(stored.error()));
        return;
    }
    view_.showSwatch(*chosen);
}

void MainPresenter::upload()
{
    file_name_ = dialogs_.askOpenFile(tr("Open File"), tr(kPatternFilter));
    if (file_name_.isEmpty())
        return;
    get_data();
}

void MainPresenter::get_data()
{
    loadFile(file_name_);
}

bool MainPresenter::loadFile(const QString& path)
{
    copyFieldsToSession();
    if (auto loaded = session_.load(localPath(path)); !loaded) {
        report(messageOf(loaded.error()));
        return false;
    }
    auto figure = session_.figureFor(Session::Trigger::Load);
    file_name_ = path;
    view_.setFieldText(&MainFields::filename, path);
    // While a series stays shown (the pattern's own figure was refused), its files stay followed.
    if (session_.shown() != Session::Shown::SeriesPlot) {
        follower_.followFile(path);
        follower_.fileRead();
    }
    showLoaded(std::move(figure));
    view_.noteRecent(RecentKind::Pattern, path);
    return true;
}

void MainPresenter::showLoaded(Result<FigureModel> figure, ShownView view)
{
    if (!showFigure(std::move(figure), view))
        return;
    const PatternData& pattern = session_.pattern();
    const QString summary = tr("%1: %2, %3")
                                .arg(QFileInfo(loadedPatternPath()).fileName(),
                                     counted(pattern.pointCount(), tr("point"), tr("points")),
                                     counted(pattern.reflections.size(), tr("reflection"), tr("reflections")));
    view_.showStatus(figureNote_.isEmpty() ? summary : summary + QStringLiteral("; ") + figureNote_);
}

QString MainPresenter::loadedPatternPath() const
{
    return qtPath(session_.patternPath());
}

void MainPresenter::setFollowing(bool on)
{
    session_.followFile = on;
    // Switched on again: a file that changed meanwhile is read now, not at its next change.
    if (on) {
        resumePending_ = true;
        reloadWhenNoDialogIsOpen();
    }
}

void MainPresenter::reloadWhenNoDialogIsOpen()
{
    if (!view_.mayReplaceFigureNow()) {
        pendingReload_.start();
        return;
    }
    if (session_.shown() == Session::Shown::SeriesPlot) {
        resumePending_ = false;
        redrawChangedSeries();
        return;
    }
    reloadChangedPattern();
}

void MainPresenter::reloadChangedPattern()
{
    copyFieldsToSession();
    const bool resuming = std::exchange(resumePending_, false);
    const auto reread = resuming ? session_.resumeFollowing() : session_.reload();
    if (!reread) {
        follower_.fileRead();
        report(tr("Not reloaded: %1").arg(messageOf(reread.error())));
        return;
    }
    switch (*reread) {
    case Session::Reread::Unchanged: follower_.fileRead(); return;
    case Session::Reread::Incomplete:
        follower_.fileIncomplete();
        if (!sayFileIncomplete())
            reportUnlessShown(tr("Reload waiting: %1").arg(QString::fromStdString(session_.waitNotice())));
        return;
    case Session::Reread::Loaded:
        // Follows the file on: after a replacement the watch moves to the new file.
        follower_.follow(follower_.source());
        follower_.fileRead();
        // Drawn only where the pattern's figure is shown; after New it waits for the next drawing.
        if (session_.shown() == Session::Shown::PatternPlot)
            showLoaded(session_.figureFor(Session::Trigger::Load), ShownView::Kept);
        if (resuming)
            report(changedWhileNotFollowed());
        return;
    }
}

QString MainPresenter::changedWhileNotFollowed() const
{
    return tr("%1 changed while it was not followed; read again").arg(QFileInfo(loadedPatternPath()).fileName());
}

bool MainPresenter::sayFileIncomplete()
{
    const std::optional<QDateTime> since = follower_.longIncompleteSince();
    if (!since)
        return false;
    const std::string notice = session_.incompleteNotice(since->toString(QStringLiteral("HH:mm:ss")).toStdString());
    if (notice.empty())
        return false;
    reportUnlessShown(QString::fromStdString(notice));
    return true;
}

void MainPresenter::replot_graph()
{
    // After New the file was not followed: Replot shows it as it is on disk now.
    QString note;
    if (session_.shown() != Session::Shown::PatternPlot) {
        copyFieldsToSession();
        const auto reread = session_.resumeFollowing();
        if (!reread)
            note = tr("Not read again: %1").arg(messageOf(reread.error()));
        else if (*reread == Session::Reread::Loaded)
            note = changedWhileNotFollowed();
        else if (*reread == Session::Reread::Incomplete)
            note = tr("Not read again: %1").arg(QString::fromStdString(session_.waitNotice()));
    }
    draw(Session::Trigger::Replot);
    if (!note.isEmpty())
        report(note);
}

QString MainPresenter::askImagePath()
{
    return dialogs_.askSaveFile(tr("Save file"), QString::fromStdString(imageSaveFilters()));
}

bool MainPresenter::writeImage(const QString& chosen)
{
    const QString path = qtPath(imagePathWithExtension(localPath(chosen)));
    if (auto written = view_.writeShownFigure(path, int(kFigureDpi)); !written) {
        report(tr("Not saved: %1").arg(messageOf(written.error())));
        return false;
    }
    view_.showStatus(tr("Saved %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

void MainPresenter::save()
{
    const QString chosen = askImagePath();
    if (chosen.isEmpty() || !mayWrite(qtPath(imagePathWithExtension(localPath(chosen))), tr("Not saved")))
        return;
    // The saved figure is drawn afresh and shown, so the file holds what the screen shows.
    if (draw(Session::Trigger::Save))
        writeImage(chosen);
}

void MainPresenter::saveShownView()
{
    // No canvas is held across the dialog: what is written is the figure shown when it closes.
    const QString chosen = askImagePath();
    if (!chosen.isEmpty() && mayWrite(qtPath(imagePathWithExtension(localPath(chosen))), tr("Not saved")))
        writeImage(chosen);
}

void MainPresenter::export_figure()
{
    // Every value is checked before a file is asked for. The figure is drawn only once the file
    // and resolution are known, so nothing counts as shown before then.
    copyFieldsToSession();
    const auto checked = session_.checkSavedFigure();
    if (!checked) {
        report(tr("Not exported: %1").arg(messageOf(checked.error())));
        return;
    }
    const FigureSettings figure = *checked;
    // Beside the pattern, named after it: a figure per pattern is the usual series.
    const QString suggested = session_.patternPath().empty() ? QDir::home().filePath(QStringLiteral("figure.png"))
                                                             : qtPath(figureBesidePattern(session_.patternPath()));
    // A relative name is in the folder of the file offered.
    const auto exportTarget = [&](const ExportChoice& c) {
        return checkExportTarget({localPath(c.path.trimmed()), localPath(QFileInfo(suggested).absolutePath()),
                                  c.resolution.toStdString()},
                                 figure);
    };
    // A refused choice keeps the dialog open; the refusal is also where every refusal goes.
    const auto choice = dialogs_.askExport(suggested, [&](const ExportChoice& c) -> Result<void> {
        auto target = exportTarget(c);
        if (target)
            return {};
        report(tr("Not exported: %1").arg(messageOf(target.error())));
        return target.error();
    });
    if (!choice)
        return;
    const auto target = exportTarget(*choice);
    if (!target) {
        report(tr("Not exported: %1").arg(messageOf(target.error())));
        return;
    }
    const QString path = qtPath(target->path);
    if (!mayWrite(path, tr("Not exported")))
        return;
    // Drawn afresh and shown, as Save Plot does, then written at the resolution.
    if (!draw(Session::Trigger::Save))
        return;
    if (auto written = view_.writeShownFigure(path, target->dpi); !written) {
        report(tr("Not exported: %1").arg(messageOf(written.error())));
        return;
    }
    view_.showStatus(tr("Exported %1").arg(QDir::toNativeSeparators(path)));
}

void MainPresenter::export_data()
{
    // Refused before a file is asked for, as Export Figure refuses.
    copyFieldsToSession();
    if (session_.shown() == Session::Shown::SeriesPlot) {
        report(tr("Data not exported: the figure shows a series; Export Data writes the points of one pattern"));
        return;
    }
    if (const auto checked = session_.checkSavedFigure(); !checked) {
        report(tr("Data not exported: %1").arg(messageOf(checked.error())));
        return;
    }
    const QString chosen = dialogs_.askSaveFile(tr("Export Data"), tr("CSV files (*.csv)"));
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
        report(tr("Data not exported: %1").arg(messageOf(figure.error())));
        return;
    }
    if (auto written = writeFigureData(*figure, dataPath); !written) {
        report(tr("Data not exported: %1").arg(messageOf(written.error())));
        return;
    }
    view_.showStatus(
        tr("Exported %1 and %2")
            .arg(QDir::toNativeSeparators(qtPath(dataPath)), QFileInfo(qtPath(reflectionsPath)).fileName()));
}

void MainPresenter::load_style()
{
    const QString path = dialogs_.askOpenFile(tr("Load Style"), tr(kStyleFilter));
    if (!path.isEmpty())
        loadStyleFile(path);
}

bool MainPresenter::loadStyleFile(const QString& path)
{
    auto skipped = session_.loadStyle(localPath(path));
    if (skipped)
        view_.noteRecent(RecentKind::Style, path);
    return takeStyle(std::move(skipped), tr("Style loaded from %1").arg(QFileInfo(path).fileName()));
}

bool MainPresenter::applyPreset(const QString& name)
{
    return takeStyle(session_.applyPreset(name.toStdString()), tr("Style preset %1 applied").arg(name));
}

bool MainPresenter::takeStyle(Result<std::vector<std::string>> skipped, QString message)
{
    if (!skipped) {
        report(tr("Style not loaded: %1").arg(messageOf(skipped.error())));
        return false;
    }
    // The tool windows and the swatch show the new values; the figure takes them as a tool
    // window's Close does.
    view_.showSettingsInToolWindows();
    view_.showSwatch(QString::fromStdString(session_.colors.color_code));
    copyFieldsToSession();
    auto figure = session_.figureFor(Session::Trigger::ToolClose);
    // One message says both: the style is in force, and why the figure still shows the old one.
    if (!figure)
        message += tr(", but the figure was not drawn: %1").arg(messageOf(figure.error()));
    else
        placeFigure(std::move(figure).value());
    for (const std::string& note : *skipped)
        message += tr("; skipped %1").arg(QString::fromStdString(note));
    if (!figureNote_.isEmpty())
        message += QStringLiteral("; ") + figureNote_;
    if (figure && skipped->empty())
        view_.showStatus(message);
    else
        report(message);
    return true;
}

void MainPresenter::save_style()
{
    // A value that could not be loaded again is refused before a file is asked for.
    if (auto checked = session_.checkStyle(); !checked) {
        report(tr("Style not saved: %1").arg(messageOf(checked.error())));
        return;
    }
    const QString chosen = dialogs_.askSaveFile(tr("Save Style"), tr(kStyleFilter));
    if (chosen.isEmpty())
        return;
    const QString path = QFileInfo(chosen).suffix().isEmpty() ? chosen + QLatin1String(".ini") : chosen;
    if (!mayWrite(path, tr("Style not saved")))
        return;
    if (auto saved = session_.saveStyle(localPath(path)); !saved) {
        report(tr("Style not saved: %1").arg(messageOf(saved.error())));
        return;
    }
    // A style saved is one the user will want again, as one loaded is.
    view_.noteRecent(RecentKind::Style, path);
    view_.showStatus(tr("Style saved to %1").arg(QDir::toNativeSeparators(path)));
}

void MainPresenter::recentGone(const QString& path)
{
    report(
        tr("%1 no longer exists; removed from Open Recent")
            .arg(QString::fromStdString(shownText(QDir::toNativeSeparators(path).toStdString(), kMaxShownPathChars))));
}

void MainPresenter::open_series()
{
    const QStringList chosen = dialogs_.askOpenFiles(tr("Open Series"), tr(kPatternFilter));
    if (!chosen.isEmpty())
        openSeriesFiles(chosen);
}

void MainPresenter::open_series_folder()
{
    const QString chosen = dialogs_.askFolder(tr("Open Series Folder"));
    if (!chosen.isEmpty())
        openSeriesFolder(chosen);
}

bool MainPresenter::openSeriesFiles(const QStringList& files)
{
    SeriesSource source;
    for (const QString& file : files)
        source.files.push_back(localPath(file));
    return openSeries(std::move(source));
}

bool MainPresenter::openSeriesFolder(const QString& folder)
{
    return openSeries({{}, localPath(folder)});
}

void MainPresenter::openGiven(const QStringList& patterns)
{
    if (patterns.isEmpty())
        return;
    loadFile(patterns.front());
    if (patterns.size() == 1)
        return;
    // Added to what the load said (the pattern's summary or why it was refused), which stays.
    const qsizetype more = patterns.size() - 1;
    const QString note = more == 1 ? tr("1 more file given was not opened: the window shows one pattern")
                                   : tr("%1 more files given were not opened: the window shows one pattern").arg(more);
    const QString shown = view_.statusMessage();
    view_.showStatus(shown.isEmpty() ? note : shown + QStringLiteral("; ") + note);
    printProgramLine(QLatin1String(kWindowProgram), note);
}

void MainPresenter::openDropped(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    if (paths.size() == 1 && QFileInfo(paths.front()).isDir()) {
        openSeriesFolder(paths.front());
        return;
    }
    if (paths.size() > 1) {
        openSeriesFiles(paths);
        return;
    }
    file_name_ = paths.front();
    get_data();
}

bool MainPresenter::openSeries(SeriesSource source)
{
    copyFieldsToSession();
    auto drawing = session_.openSeries(std::move(source));
    if (!drawing) {
        report(tr("Series not opened: %1").arg(messageOf(drawing.error())));
        return false;
    }
    follower_.follow(session_.seriesSource());
    showSeries(std::move(drawing).value(), ShownView::Fresh);
    return true;
}

bool MainPresenter::drawSeries(ShownView view)
{
    auto drawing = session_.seriesFigure();
    if (!drawing) {
        report(tr("Nothing drawn: %1").arg(messageOf(drawing.error())));
        return false;
    }
    showSeries(std::move(drawing).value(), view);
    return true;
}

void MainPresenter::redrawChangedSeries()
{
    if (!session_.followFile) {
        // Looked at again once following is switched on.
        return;
    }
    drawSeries(ShownView::Kept);
    follower_.drawn();
}

void MainPresenter::showSeries(SeriesDrawing drawing, ShownView view)
{
    const int count = int(drawing.figure.entries.size());
    QString message = count == 1 ? tr("Series of 1 pattern") : tr("Series of %1 patterns").arg(count);
    for (const std::string& note : drawing.figure.notes)
        message += QStringLiteral("; ") + QString::fromStdString(note);
    const SeriesLeftOut& leftOut = drawing.leftOut;
    view_.showFigure(std::move(drawing.figure), view);
    figureNote_.clear();
    for (const std::string& file : leftOut.skipped)
        message += tr("; left out %1").arg(QString::fromStdString(file));
    for (const std::string& file : leftOut.waiting)
        message += tr("; %1 is being written").arg(QString::fromStdString(file));
    if (leftOut.skipped.empty())
        view_.showStatus(message);
    else
        report(message);
}

void MainPresenter::seriesSettingChanged()
{
    if (session_.drawsSeries(Session::Trigger::Replot))
        replot();
}

void MainPresenter::askWaterfallStep()
{
    const auto typed = dialogs_.askText(tr("Waterfall Step"), tr("Step between curves (%):"),
                                        QString::number(session_.seriesSettings.step));
    if (!typed)
        return;
    auto step = readWaterfallStep(typed->trimmed().toStdString(), "Waterfall Step");
    if (!step) {
        report(messageOf(step.error()));
        return;
    }
    session_.seriesSettings.step = *step;
    seriesSettingChanged();
}

void MainPresenter::askSeriesTitle()
{
    const auto typed = dialogs_.askText(tr("Series Axis Title"), tr("Title ($math$ as in the compound name):"),
                                        QString::fromStdString(session_.seriesSettings.title));
    if (!typed)
        return;
    session_.seriesSettings.title = typed->toStdString();
    seriesSettingChanged();
}

void MainPresenter::chooseSeriesLabelsFile()
{
    const QString chosen = dialogs_.askOpenFile(tr("Series Labels File"), tr(kLabelsFilter));
    if (chosen.isEmpty())
        return;
    if (auto taken = session_.setSeriesLabels(localPath(chosen)); !taken) {
        report(tr("Labels file not taken: %1").arg(messageOf(taken.error())));
        return;
    }
    seriesSettingChanged();
}

void MainPresenter::forgetSeriesLabelsFile()
{
    if (session_.seriesLabelsPath().empty())
        return;
    (void)session_.setSeriesLabels({});
    seriesSettingChanged();
}

}  // namespace velquin
