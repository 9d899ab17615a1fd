// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/LongList.h"
#include "presenter/MainPresenter.h"
#include "presenter/PresenterText.h"
#include "series/SeriesSettingTable.h"
#include "series/SeriesSettings.h"

#include <utility>

namespace velquin {

namespace {

// A labels file is a text file, as a pattern file is.
constexpr const char* kLabelsFilter = kPatternFilter;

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
    return openSeries(std::move(source));
}

bool MainPresenter::openSeriesFolder(const QString& folder)
{
    return openSeries({{}, localPath(folder)});
}

bool MainPresenter::openSeries(SeriesSource source, const QString& lead)
{
    copyFieldsToSession();
    auto drawing = session_.openSeries(std::move(source));
    if (!drawing) {
        report(tr("Series not opened: %1").arg(messageOf(drawing.error())));
        return false;
    }
    follower_.follow(session_.seriesSource());
    showSeries(std::move(drawing).value(), ShownView::Fresh, lead);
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
