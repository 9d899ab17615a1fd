// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/LongList.h"
#include "presenter/MainPresenter.h"
#include "presenter/PresenterText.h"
#include "series/SeriesSettingTable.h"
#include "series/SeriesSettings.h"

#include <algorithm>
#include <utility>

namespace velquin {

namespace {

// A labels file is a text file, as a pattern file is.
constexpr const char* kLabelsFilter = kPatternFilter;
// A drawing that takes longer than this shows its progress, refreshed this often.
constexpr int kSeriesProgressDelayMs = 500;
constexpr int kSeriesProgressRefreshMs = 100;

}  // namespace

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
    return openSeries(std::move(source), SeriesShowing{});
}

bool MainPresenter::openSeriesFolder(const QString& folder)
{
    return openSeries({{}, localPath(folder)}, SeriesShowing{});
}

bool MainPresenter::openSeries(SeriesSource source, SeriesShowing showing)
{
    copyFieldsToSession();
    auto request = session_.seriesRequest(std::move(source));
    if (!request) {
        report(tr("Series not opened: %1").arg(messageOf(request.error())));
        return false;
    }
    showing.opening = true;
    showing.source = request->source;
    if (!showing.refusal)
        showing.refusal = [](const QString& why) { return tr("Series not opened: %1").arg(why); };
    drawSeriesOnWorker(std::move(request).value(), std::move(showing), false);
    return true;
}

bool MainPresenter::drawsSeries(Session::Trigger trigger) const
{
    // A series being opened is the figure the user works on: a redraw draws it, not the one shown.
    const bool opening = showing_ && showing_->opening && trigger != Session::Trigger::Start &&
                         trigger != Session::Trigger::New && trigger != Session::Trigger::Load;
    return opening || session_.drawsSeries(trigger);
}

bool MainPresenter::drawSeries(ShownView view, DrawnThen then, const QString& lead,
                               std::function<QString(const QString&)> refusal)
{
    const bool opening = showing_ && showing_->opening;
    auto request = session_.seriesRequest(opening ? showing_->source : session_.seriesSource());
    if (!request) {
        const QString why = messageOf(request.error());
        report(refusal ? refusal(why) : tr("Nothing drawn: %1").arg(why));
        return false;
    }
    SeriesShowing showing;
    if (opening) {
        // The opening goes on with the settings now in force, as it was asked for.
        showing = *showing_;
        showing.then = std::move(then);
    } else {
        showing.view = view;
        showing.lead = lead;
        showing.source = request->source;
        showing.then = std::move(then);
        showing.refusal = refusal ? std::move(refusal)
                                  : [](const QString& why) { return tr("Nothing drawn: %1").arg(why); };
    }
    drawSeriesOnWorker(std::move(request).value(), std::move(showing), true);
    return true;
}

void MainPresenter::drawSeriesOnWorker(SeriesRequest request, SeriesShowing showing, bool sameSeries)
{
    if (showing_) {
        // What was to follow the drawing it replaces: after this one where it draws the same
        // series (a file written meanwhile, Replot while Save Plot waits), otherwise dropped.
        auto before = std::exchange(showing_->then, nullptr);
        if (sameSeries && before && showing.then)
            showing.then = [before = std::move(before), after = std::move(showing.then)](Drawn o) {
                before(o);
                after(o);
            };
        else if (sameSeries && before)
            showing.then = std::move(before);
        else if (before)
            before(Drawn::Dropped);
    }
    heldDrawing_.reset();
    showing_ = std::move(showing);
    // The answer comes on this thread, and only for the newest drawing: an older one's is dropped
    // by the worker, so it can never be shown after this one.
    seriesWorker_.draw(std::move(request), [this](Result<SeriesDrawing> drawing) { seriesDrawn(std::move(drawing)); });
    // Progress shows only where the drawing takes long; a drawing in place of one that showed it
    // goes on showing it.
    if (!progressTimer_.isActive())
        progressTimer_.start(kSeriesProgressDelayMs);
}

void MainPresenter::seriesDrawn(Result<SeriesDrawing> drawing)
{
    if (!drawing) {
        const std::function<QString(const QString&)> refusal = showing_->refusal;
        const bool opening = showing_->opening;
        report(refusal(messageOf(drawing.error())));
        endSeriesDrawing(Drawn::Refused);
        // The series shown changed while another was being opened in vain.
        if (opening && std::exchange(changedMeanwhile_, false))
            redrawChangedSeries();
        return;
    }
    heldDrawing_ = std::move(drawing).value();
    showHeldDrawing();
}

void MainPresenter::showHeldDrawing()
{
    if (!heldDrawing_)
        return;
    // Not while a dialog or menu may be using the canvas: looked at again shortly.
    if (!view_.mayReplaceFigureNow()) {
        heldDrawingRetry_.start();
        return;
    }
    SeriesDrawing drawing = std::move(*heldDrawing_);
    heldDrawing_.reset();
    const bool opening = showing_->opening;
    session_.showingSeries(drawing);
    if (opening) {
        changedMeanwhile_ = false;
        follower_.follow(session_.seriesSource());
    }
    showSeries(std::move(drawing), showing_->view, showing_->lead);
    endSeriesDrawing(Drawn::Shown);
}

void MainPresenter::dropSeriesDrawing()
{
    if (!showing_)
        return;
    seriesWorker_.forget();
    heldDrawing_.reset();
    endSeriesDrawing(Drawn::Dropped);
}

void MainPresenter::stopDrawingSeries()
{
    if (!showing_)
        return;
    seriesWorker_.forget();
    heldDrawing_.reset();
    changedMeanwhile_ = false;
    report(tr("Reading stopped; the figure is as it was"));
    endSeriesDrawing(Drawn::Dropped);
}

bool MainPresenter::escapePressed()
{
    if (!progressShown_)
        return false;
    stopDrawingSeries();
    return true;
}

void MainPresenter::endSeriesDrawing(Drawn outcome)
{
    progressTimer_.stop();
    view_.hideProgress();
    progressShown_ = false;
    const DrawnThen then = std::move(showing_->then);
    showing_.reset();
    if (then)
        then(outcome);
}

void MainPresenter::showSeriesProgress()
{
    // A drawing held for a dialog is done: nothing more to show of it.
    if (!seriesWorker_.isDrawing())
        return;
    const std::size_t total = seriesWorker_.filesInAll();
    const std::size_t done = std::min(seriesWorker_.filesDone(), total);
    const QString what = QString::fromStdString(seriesProgressText(done, total));
    view_.showProgress(what, done, total);
    progressShown_ = true;
    progressTimer_.start(kSeriesProgressRefreshMs);
}

void MainPresenter::redrawChangedSeries()
{
    if (!session_.followFile) {
        // Looked at again once following is switched on.
        return;
    }
    if (showing_ && showing_->opening) {
        // The series shown is about to be replaced; drawn again only if it is not.
        changedMeanwhile_ = true;
        follower_.drawn();
        return;
    }
    copyFieldsToSession();
    if (showing_) {
        // A drawing of this series is under way: it starts again from the files as they are now,
        // to be shown as it was asked for.
        auto request = session_.seriesRequest();
        if (request) {
            SeriesShowing showing = *showing_;
            showing.then = nullptr;  // passed on by drawSeriesOnWorker
            drawSeriesOnWorker(std::move(request).value(), std::move(showing), true);
        } else {
            report(showing_->refusal(messageOf(request.error())));
        }
    } else {
        drawSeries(ShownView::Kept);
    }
    follower_.drawn();
}

void MainPresenter::showSeries(SeriesDrawing drawing, ShownView view, const QString& lead)
{
    const int count = int(drawing.figure.entries.size());
    QString message = count == 1 ? tr("series of 1 pattern") : tr("series of %1 patterns").arg(count);
    message = lead.isEmpty() ? message.left(1).toUpper() + message.mid(1) : lead + QStringLiteral("; ") + message;
    for (const std::string& note : drawing.figure.notes)
        message += QStringLiteral("; ") + QString::fromStdString(note);
    const SeriesLeftOut& leftOut = drawing.leftOut;
    const int widthPx = drawing.figure.settings.width_px, heightPx = drawing.figure.settings.height_px;
    view_.showFigure(std::move(drawing.figure), view);
    scaleFigure(widthPx, heightPx);
    figureNote_.clear();
    projectChanged();
    for (const std::string& file : firstOfList(leftOut.skipped))
        message += tr("; left out %1").arg(QString::fromStdString(file));
    for (const std::string& file : firstOfList(leftOut.waiting))
        message += tr("; %1 is being written").arg(QString::fromStdString(file));
    if (leftOut.skipped.empty())
        showStatus(message);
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
    const char* caption = describeSeriesSetting("step").caption;
    const auto typed =
        dialogs_.askText(tr(caption), tr("Step between curves (%):"), QString::number(session_.seriesSettings.step));
    if (!typed)
        return;
    auto step = readWaterfallStep(typed->trimmed().toStdString(), caption);
    if (!step) {
        report(messageOf(step.error()));
        return;
    }
    session_.seriesSettings.step = *step;
    seriesSettingChanged();
}

void MainPresenter::askSeriesTitle()
{
    const auto typed = dialogs_.askText(tr(describeSeriesSetting("title").caption),
                                        tr("Title ($math$ as in the compound name):"),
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
