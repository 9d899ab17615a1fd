// SPDX-License-Identifier: GPL-3.0-or-later

#include "presenter/MainPresenter.h"
#include "presenter/PresenterText.h"

#include <QDateTime>
#include <QFileInfo>

#include <optional>
#include <utility>

namespace velquin {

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
        if (!statusBeforeWait_)
            statusBeforeWait_ = view_.statusMessage();
        pendingReload_.start();
        return;
    }
    const std::optional<QString> before = std::exchange(statusBeforeWait_, std::nullopt);
    const QString saidMeanwhile = view_.statusMessage();
    if (session_.shown() == Session::Shown::SeriesPlot) {
        resumePending_ = false;
        redrawChangedSeries();
    } else {
        reloadChangedPattern();
    }
    // "Exported fig.png" said as the dialog closed stays readable beside the reload's message.
    const QString now = view_.statusMessage();
    if (before && saidMeanwhile != *before && !saidMeanwhile.isEmpty() && now != saidMeanwhile)
        showStatus(saidMeanwhile + QStringLiteral("; ") + now);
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
        follower_.follow({{session_.patternPath()}, {}});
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
    return tr("%1 changed while it was not followed; read again").arg(fileNameOf(loadedPatternPath()));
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

}  // namespace velquin
