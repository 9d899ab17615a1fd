// SPDX-License-Identifier: GPL-3.0-or-later

#include "presenter/MainPresenter.h"

#include "base/PathKind.h"
#include "base/ShownText.h"
#include "cli/CommandLine.h"
#include "presenter/PresenterText.h"
#include "session/InputChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <utility>

namespace velquin {

namespace {

// How often a reload held back by an open dialog or menu looks again.
constexpr int kReloadRetryMs = 250;

// Longer than any message of the window; what a file brings into one is cut shorter where quoted.
constexpr std::size_t kMaxStatusChars = 2000;

// "1 reflection", "2 reflections".
QString counted(std::size_t n, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

}  // namespace

MainPresenter::MainPresenter(Session& session, MainView& view, MainDialogs& dialogs, const Clock& clock,
                             QObject* parent, SeriesWorker::DrawFunction drawSeries)
    : QObject(parent), session_(session), view_(view), dialogs_(dialogs), follower_(nullptr, {}, clock),
      seriesWorker_(std::move(drawSeries))
{
    connect(&follower_, &FileFollower::changed, this, &MainPresenter::reloadWhenNoDialogIsOpen);
    connect(&follower_, &FileFollower::incompleteForLong, this, &MainPresenter::sayFileIncomplete);
    pendingReload_.setSingleShot(true);
    pendingReload_.setInterval(kReloadRetryMs);
    connect(&pendingReload_, &QTimer::timeout, this, &MainPresenter::reloadWhenNoDialogIsOpen);
    heldDrawingRetry_.setSingleShot(true);
    heldDrawingRetry_.setInterval(kReloadRetryMs);
    connect(&heldDrawingRetry_, &QTimer::timeout, this, &MainPresenter::showHeldDrawing);
    progressTimer_.setSingleShot(true);
    connect(&progressTimer_, &QTimer::timeout, this, &MainPresenter::showSeriesProgress);
}
void MainPresenter::start(int screenWidth, int screenHeight)
{
    session_.settings = GraphSettings::forScreen(screenWidth, screenHeight);
    // The window is laid out for the default figure of its screen: that is the room a figure has.
    if (const auto checked = checkGraphSettings(session_.settings, DrawingKind::EmptyPlot))
        plotArea_ = QSizeF(checked->width_px, checked->height_px);
    view_.showSwatch(QString::fromStdString(session_.colors.color_code));
    create_empty_plot();
}

void MainPresenter::setFigureView(FigureView view)
{
    figureView_ = view;
    if (!shownFigure_.isEmpty())
        scaleFigure(int(shownFigure_.width()), int(shownFigure_.height()));
}

void MainPresenter::scaleFigure(int widthPx, int heightPx)
{
    shownFigure_ = QSizeF(widthPx, heightPx);
    view_.setFigureScale(figureScale(figureView_, shownFigure_, plotArea_, view_.screenPixelsPerInch()));
}

void MainPresenter::report(const QString& message)
{
    showStatus(message);
    printProgramLine(QLatin1String(kWindowProgram), message);
}

void MainPresenter::showStatus(const QString& message)
{
    view_.showStatus(shownLine(message, kMaxStatusChars));
}

void MainPresenter::reportUnlessShown(const QString& message)
{
    if (view_.statusMessage() != shownLine(message, kMaxStatusChars))
        report(message);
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

bool MainPresenter::draw(Session::Trigger trigger, ShownView view, const DrawnThen& then)
{
    copyFieldsToSession();
    if (drawsSeries(trigger)) {
        const bool drawing = drawSeries(view, then);
        // The series' files as they are now are followed from here: a folder made again too.
        if (session_.followFile && session_.shown() == Session::Shown::SeriesPlot)
            follower_.follow(session_.seriesSource());
        return drawing;
    }
    if (!session_.draws(trigger))
        return false;
    auto figure = session_.figureFor(trigger);
    if (figure)
        dropSeriesDrawing();
    const bool shown = showFigure(std::move(figure), view);
    if (shown && then)
        then(Drawn::Shown);
    return shown;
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
        notes << QString::fromStdString(fontStandInNote(model.settings.font_family, standIn.toStdString()));
    const auto kind = model.has_pattern ? DrawingKind::PatternPlot : DrawingKind::EmptyPlot;
    const QString small = QString::fromStdString(smallTextWarning(model.settings, kind));
    if (!small.isEmpty()) {
        notes << small;
        // Said on stderr once, not at every redraw of the same figure.
        if (!figureNote_.contains(small))
            printProgramLine(QLatin1String(kWindowProgram), small);
    }
    for (const std::string& note : model.notes)
        notes << QString::fromStdString(note);
    const int widthPx = model.settings.width_px, heightPx = model.settings.height_px;
    for (const std::string& note : view_.showFigure(std::move(model), view))
        notes << QString::fromStdString(note);
    scaleFigure(widthPx, heightPx);
    figureNote_ = notes.join(QStringLiteral("; "));
    showStatus(figureNote_);
    projectChanged();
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
    // New is the figure asked for last: a series still being drawn is not shown after it.
    dropSeriesDrawing();
    // A new figure is of no project until it is saved as one.
    projectPath_.clear();
    savedProject_.clear();
    // A series cleared away is no longer followed; the pattern, which the next Replot shows, is.
    if (session_.shown() != Session::Shown::SeriesPlot) {
        if (session_.patternPath().empty())
            follower_.stop();
        else
            follower_.follow({{session_.patternPath()}, {}});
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
    if (!chooseColorOf(&PlotColors::color_code, chosen->toStdString()))
        return;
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
    // A project is opened as such wherever a file is given: Open File, Open Recent, a drop, the command line.
    if (isProjectPath(localPath(path)))
        return openProject(path);
    copyFieldsToSession();
    if (auto loaded = session_.load(localPath(path)); !loaded) {
        report(messageOf(loaded.error()));
        return false;
    }
    // The pattern is the figure asked for last: a series still being drawn is not shown after it.
    dropSeriesDrawing();
    auto figure = session_.figureFor(Session::Trigger::Load);
    file_name_ = path;
    view_.setFieldText(&MainFields::filename, path);
    // While a series stays shown (the pattern's own figure was refused), its files stay followed.
    if (session_.shown() != Session::Shown::SeriesPlot) {
        follower_.follow({{localPath(path)}, {}});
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
                                .arg(fileNameOf(loadedPatternPath()),
                                     counted(pattern.pointCount(), tr("point"), tr("points")),
                                     counted(pattern.reflections.size(), tr("reflection"), tr("reflections")));
    showStatus(figureNote_.isEmpty() ? summary : summary + QStringLiteral("; ") + figureNote_);
}

QString MainPresenter::loadedPatternPath() const
{
    return qtPath(session_.patternPath());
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

void MainPresenter::recentGone(const QString& path)
{
    report(tr("%1 no longer exists; removed from Open Recent")
               .arg(QString::fromStdString(shownText(QDir::toNativeSeparators(path).toStdString(), kShownPathChars))));
}

void MainPresenter::openGiven(const QStringList& patterns)
{
    if (patterns.size() == 1 && pathKind(localPath(patterns.front())) != PathKind::Folder)
        loadFile(patterns.front());
    else
        openDropped(patterns);
}

void MainPresenter::openGivenAsSeries(const QStringList& patterns)
{
    if (patterns.size() == 1 && pathKind(localPath(patterns.front())) == PathKind::Folder)
        openSeriesFolder(patterns.front());
    else if (!patterns.isEmpty())
        openSeriesFiles(patterns);
}

void MainPresenter::openDropped(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    if (paths.size() == 1 && pathKind(localPath(paths.front())) == PathKind::Folder) {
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

}  // namespace velquin
