// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/PathKind.h"
#include "base/WholeFile.h"
#include "presenter/MainPresenter.h"
#include "presenter/PresenterText.h"
#include "session/ExportPlan.h"
#include "session/ProjectFile.h"
#include "session/RunPlan.h"

#include <QDir>
#include <QFileInfo>

namespace velquin {

namespace {

constexpr const char* kProjectFilter = QT_TR_NOOP("Velquin projects (*.velquin);;All files (*)");

// A project's name in the title bar: long names are cut rather than pushing the program's out.
constexpr std::size_t kMaxTitleChars = 120;

}  // namespace

void MainPresenter::open_project()
{
    const QString path = dialogs_.askOpenFile(tr("Open Project"), tr(kProjectFilter));
    if (!path.isEmpty())
        openProject(path);
}

bool MainPresenter::openProject(const QString& path)
{
    // The window's run: the project's figure on screen, nothing to write.
    RunRequest request;
    request.inputs = {localPath(path)};
    request.onScreen = true;
    auto plan = planRun(request, GraphSettings{});
    if (!plan) {
        report(tr("Project not opened: %1").arg(messageOf(plan.error())));
        return false;
    }
    const std::string pattern = plan->drawsSeries() || plan->patterns.empty() ? std::string() : plan->patterns.front();
    // A figure kept for the next run opens as a new, untitled project: saving it asks where, so
    // that it never goes to the hidden data folder.
    const bool keptFigure = kept_ && kept_->holds(localPath(path));
    const QString name = keptFigure ? tr("The last figure") : fileNameOf(path);
    std::vector<std::string> skipped = plan->warnings;
    for (const std::string& notTaken : session_.open(*plan))
        skipped.push_back(notTaken);
    view_.showSettingsInToolWindows();
    view_.showSwatch(QString::fromStdString(session_.colors.color_code));
    showFieldsOfSession();
    // The figures kept between runs are offered by the menu itself, not as recent files.
    if (!keptFigure)
        view_.noteRecent(RecentKind::Pattern, path);
    projectPath_ = keptFigure ? QString() : path;
    savedProject_.clear();
    // The file dialogs start where the figure's data is, not in the data folder.
    if (keptFigure && !plan->patterns.empty())
        dialogs_.startIn(
            qtPath(folderOfPath(plan->drawsSeries() && !plan->series->folder.empty() ? plan->series->folder + "/"
                                                                                     : plan->patterns.front())));

    QString message = tr("Project %1 opened").arg(name);
    bool said = false;  // a problem to report rather than only show
    bool drawn = false;
    if (plan->drawsSeries()) {
        drawn = openSeries(*plan->series, message);
        if (drawn)
            message = view_.statusMessage();  // the series' own message, after the project's
    } else if (pattern.empty()) {
        drawn = create_empty_plot();
    } else {
        const QString chosenPattern = qtPath(pattern);
        QString chosen = chosenPattern;
        if (pathKind(pattern) == PathKind::Missing) {
            // Its settings are in force; the user says where the data went.
            const QString missing = tr("its pattern %1 is missing").arg(QDir::toNativeSeparators(chosenPattern));
            report(tr("%1: %2; choose where it is now").arg(name, missing));
            chosen = dialogs_.askOpenFile(tr("Find %1").arg(fileNameOf(chosenPattern)), tr(kPatternFilter));
            message +=
                QStringLiteral("; ") +
                (chosen.isEmpty() ? missing : tr("%1, drawn from %2").arg(missing, QDir::toNativeSeparators(chosen)));
            said = true;
        }
        drawn = !chosen.isEmpty() && loadFile(chosen);
    }
    said = said || !drawn || !skipped.empty();
    // What the drawing said: what the figure holds, or why it was not drawn.
    if (!(drawn && plan->drawsSeries()))
        if (const QString drawing = view_.statusMessage(); !drawing.isEmpty() && !drawing.startsWith(name + ":"))
            message += QStringLiteral("; ") + drawing;
    // What is drawn now is what the file holds, unless the user chose the pattern elsewhere.
    if (!keptFigure)
        savedProject_ = pattern.empty() || session_.patternPath() == pattern
                            ? projectText(session_.project(), localPath(path))
                            : std::string();
    projectChanged();
    for (const std::string& line : skipped)
        message += QStringLiteral("; ") + QString::fromStdString(line);
    if (said)
        report(message);
    else
        showStatus(message);
    return true;
}

void MainPresenter::save_project()
{
    if (projectPath_.isEmpty())
        save_project_as();
    else
        writeProject(projectPath_);
}

void MainPresenter::save_project_as()
{
    copyFieldsToSession();
    QString chosen = dialogs_.askSaveFile(tr("Save Project As"), tr(kProjectFilter));
    if (chosen.isEmpty())
        return;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QString::fromLatin1(kProjectExtension.data(), qsizetype(kProjectExtension.size()));
    if (mayWrite(chosen, tr("Project not saved")))
        writeProject(chosen);
}

bool MainPresenter::writeProject(const QString& path)
{
    copyFieldsToSession();
    const Project project = session_.project();
    if (auto written = writeProjectFile(localPath(path), project); !written) {
        report(tr("Project not saved: %1").arg(messageOf(written.error())));
        return false;
    }
    projectPath_ = path;
    savedProject_ = projectText(project, localPath(path));
    view_.noteRecent(RecentKind::Pattern, path);
    projectChanged();
    showStatus(tr("Project saved to %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

void MainPresenter::keepLastFigureIn(std::unique_ptr<KeptFigures> kept)
{
    kept_ = std::move(kept);
    keptLastFigure_.clear();
    if (auto claimed = kept_->claim(); !claimed) {
        report(messageOf(claimed.error()));
        keepFailureSaid_ = true;
    }
}

QString MainPresenter::offeredLastFigure() const
{
    return kept_ ? qtPath(kept_->offered()) : QString();
}

void MainPresenter::projectChanged()
{
    const Project project = session_.project();
    // The figure of a pattern or series is kept for the next run as it is drawn: quitting then
    // loses nothing. Written only when it changed, so a followed file reloading costs nothing.
    if (kept_ && !kept_->path().empty() && (!project.source.pattern.empty() || project.source.isSeries())) {
        std::string text = projectText(project, kept_->path());
        if (text != keptLastFigure_) {
            if (auto written = kept_->keep(text)) {
                keptLastFigure_ = std::move(text);
            } else if (!keepFailureSaid_) {
                report(messageOf(written.error()));
                keepFailureSaid_ = true;
            }
        }
    }
    if (projectPath_.isEmpty()) {
        view_.showProjectTitle({}, false);
        return;
    }
    const bool modified = projectText(project, localPath(projectPath_)) != savedProject_;
    view_.showProjectTitle(shownLine(fileNameOf(projectPath_), kMaxTitleChars), modified);
}

}  // namespace velquin
