// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/PathKind.h"
#include "base/WholeFile.h"
#include "presenter/MainPresenter.h"
#include "presenter/PresenterText.h"
#include "session/DataExport.h"
#include "session/ExportPlan.h"
#include "session/ExportTarget.h"
#include "session/RunPlan.h"

#include <QDir>
#include <QFileInfo>

namespace velquin {

namespace {

// Why a figure asked for was not written: its series was stopped, or another figure took its place.
constexpr const char* kNotDrawnAgain = QT_TR_NOOP("the figure was not drawn again");

}  // namespace

bool MainPresenter::mayWrite(const QString& path, const QString& notDone)
{
    if (auto output = session_.checkNotAnInput(localPath(path)); !output) {
        report(tr("%1: %2").arg(notDone, messageOf(output.error())));
        return false;
    }
    // A file its owner protected is not offered for replacing.
    if (auto writable = checkWritableName(localPath(path)); !writable && pathKind(localPath(path)) == PathKind::File) {
        report(tr("%1: %2 %3").arg(notDone, QDir::toNativeSeparators(path), messageOf(writable.error())));
        return false;
    }
    // Only a file is asked about: a folder or a device in its place is refused by the writer.
    if (pathKind(localPath(path)) != PathKind::File || dialogs_.confirmOverwrite(path))
        return true;
    showStatus(tr("%1: %2 already exists and was kept").arg(notDone, QDir::toNativeSeparators(path)));
    return false;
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
    showStatus(tr("Saved %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

void MainPresenter::save()
{
    const QString chosen = askImagePath();
    if (chosen.isEmpty() || !mayWrite(qtPath(imagePathWithExtension(localPath(chosen))), tr("Not saved")))
        return;
    // The saved figure is drawn afresh and shown, so the file holds what the screen shows; a
    // series is written once it is drawn.
    draw(Session::Trigger::Save, ShownView::KeptMargins, [this, chosen](Drawn drawn) {
        if (drawn == Drawn::Shown)
            writeImage(chosen);
        else if (drawn == Drawn::Dropped)
            report(tr("Not saved: %1").arg(tr(kNotDrawnAgain)));
    });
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
    const FigureSettings& figure = *checked;
    // Beside the pattern, named after it: a figure per pattern is the usual series. In the format
    // and at the resolution of the figure's last export, which its project keeps.
    QString suggested = session_.patternPath().empty() ? QDir::home().filePath(QStringLiteral("figure.png"))
                                                       : qtPath(figureBesidePattern(session_.patternPath()));
    const ExportDefaults& last = session_.exportDefaults;
    if (!last.format.empty())
        suggested = qtPath(withFormat(localPath(suggested), last.format));
    // A relative name is in the folder of the file offered.
    const auto exportTarget = [&](const ExportChoice& c) {
        return checkExportTarget({localPath(c.path.trimmed()), localPath(QFileInfo(suggested).absolutePath()),
                                  c.resolution.toStdString()},
                                 figure);
    };
    // A refused choice keeps the dialog open; the refusal is also where every refusal goes.
    const ExportChoice offered{suggested, QString::fromStdString(last.resolution)};
    const auto choice = dialogs_.askExport(offered, [&](const ExportChoice& c) -> Result<void> {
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
    const int dpi = target->dpi;
    const std::string format = exportFormatOfPath(target->path);
    const std::string resolution = choice->resolution.trimmed().toStdString();
    draw(Session::Trigger::Save, ShownView::KeptMargins, [this, path, dpi, format, resolution](Drawn drawn) {
        if (drawn == Drawn::Dropped)
            report(tr("Not exported: %1").arg(tr(kNotDrawnAgain)));
        if (drawn != Drawn::Shown)
            return;
        if (auto written = view_.writeShownFigure(path, dpi); !written) {
            report(tr("Not exported: %1").arg(messageOf(written.error())));
            return;
        }
        session_.exportDefaults = {format, resolution};
        projectChanged();
        showStatus(tr("Exported %1").arg(QDir::toNativeSeparators(path)));
    });
}

void MainPresenter::export_data()
{
    // Refused before a file is asked for, as Export Figure refuses.
    copyFieldsToSession();
    if (session_.shown() == Session::Shown::SeriesPlot) {
        report(tr("Data not exported: %1").arg(QString::fromLatin1(kSeriesWritesNoData)));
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
    auto figure = checkedPatternFigure(session_.pattern(), session_.settings, session_.colors, session_.fields,
                                       session_.patternPath());
    if (!figure) {
        report(tr("Data not exported: %1").arg(messageOf(figure.error())));
        return;
    }
    if (auto written = writeFigureData(view_.laidOut(std::move(figure).value()), dataPath); !written) {
        report(tr("Data not exported: %1").arg(messageOf(written.error())));
        return;
    }
    showStatus(
        tr("Exported %1 and %2").arg(QDir::toNativeSeparators(qtPath(dataPath)), fileNameOf(qtPath(reflectionsPath))));
}

}  // namespace velquin
