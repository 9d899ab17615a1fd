// SPDX-License-Identifier: GPL-3.0-or-later

#include "presenter/MainPresenter.h"
#include "presenter/PresenterText.h"
#include "session/RunPlan.h"
#include "session/StyleFile.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace velquin {

namespace {

constexpr const char* kStyleFilter = QT_TR_NOOP("Style files (*.ini);;All files (*)");

}  // namespace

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
    return takeStyle(std::move(skipped), tr("Style loaded from %1").arg(fileNameOf(path)), fileNameOf(path));
}

bool MainPresenter::applyPreset(const QString& name)
{
    return takeStyle(session_.applyPreset(name.toStdString()), tr("Style preset %1 applied").arg(name),
                     tr("preset %1").arg(name));
}

bool MainPresenter::takeStyle(Result<std::vector<std::string>> skipped, QString message, const QString& source)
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
    QString skippedNotes;
    for (const std::string& note : *skipped)
        skippedNotes += QStringLiteral("; ") + QString::fromStdString(skippedLine(localPath(source), note));
    if (session_.drawsSeries(Session::Trigger::ToolClose)) {
        // A series shown stays shown, in the new style.
        auto drawing = session_.seriesFigure();
        if (!drawing)
            report(message + tr(", but the figure was not drawn: %1").arg(messageOf(drawing.error())) + skippedNotes);
        else
            showSeries(std::move(drawing).value(), ShownView::Fresh, message + skippedNotes);
        return true;
    }
    auto figure = session_.figureFor(Session::Trigger::ToolClose);
    const bool drawn = figure.ok();
    // One message says both: the style is in force, and why the figure still shows the old one.
    if (!drawn)
        message += tr(", but the figure was not drawn: %1").arg(messageOf(figure.error()));
    else
        placeFigure(std::move(figure).value());
    message += skippedNotes;
    if (!figureNote_.isEmpty())
        message += QStringLiteral("; ") + figureNote_;
    if (drawn && skipped->empty())
        showStatus(message);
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
    const QString path = QFileInfo(chosen).suffix().isEmpty() ? chosen + QLatin1String(kStyleExtension.data()) : chosen;
    if (!mayWrite(path, tr("Style not saved")))
        return;
    if (auto saved = session_.saveStyle(localPath(path)); !saved) {
        report(tr("Style not saved: %1").arg(messageOf(saved.error())));
        return;
    }
    // A style saved is one the user will want again, as one loaded is.
    view_.noteRecent(RecentKind::Style, path);
    showStatus(tr("Style saved to %1").arg(QDir::toNativeSeparators(path)));
}

}  // namespace velquin
