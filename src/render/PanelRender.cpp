// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/PanelRender.h"

#include "base/ShownText.h"
#include "cli/PathText.h"
#include "draw/FigureBuilder.h"
#include "draw/FigureCanvas.h"
#include "draw/FigureExport.h"
#include "draw/PanelFigure.h"
#include "draw/SeriesItems.h"
#include "pattern/PatternFile.h"
#include "render/RenderMessages.h"
#include "render/SeriesRender.h"
#include "series/SeriesReading.h"
#include "session/DataExport.h"
#include "session/InputChecks.h"
#include "session/ReadAhead.h"
#include "session/RunPlan.h"
#include "session/Session.h"

#include <functional>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velquin {

namespace {

// A panel's message: "panel 2, b.txt: REASON", the file named once.
QString panelMessage(int index, const std::string& input, const QString& reason)
{
    const QString named = QString::fromStdString(shownText(input, kShownPathChars));
    const QString name = QString::fromStdString(shownFileName(input));
    QString text = reason;
    if (text.startsWith(named + QLatin1Char(':')))
        text = text.mid(named.size());
    else if (text.startsWith(name + QLatin1Char(':')))
        text = text.mid(name.size());
    else
        text = QStringLiteral(": ") + text;
    return QStringLiteral("panel %1, %2%3").arg(index + 1).arg(named, text);
}

// A pattern's panel, read and checked: its session keeps the pattern its model refers to.
struct PatternPanel {
    Session session;
    FigureModel model;
};

Result<PatternPanel> readPatternPanel(const Session& base, const PanelPlan& panel, ReadAhead* ahead,
                                      const std::function<void(const std::string&)>& warn)
{
    PatternPanel read{base, {}};
    Session& session = read.session;
    session.settings = panel.settings;
    session.fields = panel.fields;
    std::optional<PatternRead> early = ahead ? ahead->takePattern(panel.input) : std::nullopt;
    if (auto loaded = early ? session.adoptRead(std::move(*early)) : session.load(panel.input); !loaded)
        return loaded.error();
    auto model = session.figureFor(Session::Trigger::Load);
    if (!model)
        return model.error();
    for (const std::string& note : model->notes)
        warn(note);
    read.model = std::move(model).value();
    return read;
}

// Draws a pattern's panel on its canvas; its laid-out model is kept for its data.
FigureModel drawPatternPanel(FigureModel model, PanelFigure& figure, int index,
                             const std::function<void(const std::string&)>& warn)
{
    model.settings = figure.settingsOf(index, model.settings);
    FigureCanvas& canvas = figure.canvas(index);
    const FigureLayout laidOut = layOutFigure(model, canvas);
    for (const std::string& note : laidOut.notes)
        warn(note);
    // The data as drawn: taken before the curves move into the figure.
    FigureModel kept = model;
    drawLaidOutFigure(std::move(model), laidOut, canvas);
    return kept;
}

// Draws a series' panel on its canvas; a pattern of it that cannot be read is said as a failure
// (`leftOut`) and left out, as a series drawn alone says it.
Result<void> drawSeriesPanel(const Session& base, const RunPlan& plan, const PanelPlan& panel, PanelFigure& figure,
                             int index, const std::function<void(const std::string&)>& warn,
                             const std::function<void(const std::string&)>& leftOut)
{
    const auto settings = checkedFigureSettings(panel.settings, panel.fields, true);
    const auto ranges = checkRangeFields(panel.fields);
    if (!settings || !ranges)
        return settings ? ranges.error() : settings.error();
    RunPlan alone = plan;
    alone.series = panel.series;
    auto order = alone.seriesOrder();
    if (!order)
        return order.error();
    const bool withCalculated = readsCalculated(base.seriesSettings);
    SeriesRead read = readSeries(*order, base.seriesSettings.value, withCalculated, seriesReaderThreads());
    for (const std::string& skipped : read.skipped)
        leftOut(skipped + "; left out of the series");
    auto model =
        buildSeriesFigure(std::move(read.members), figure.settingsOf(index, *settings), base.seriesSettings, *ranges);
    if (!model)
        return model.error();
    for (const std::string& note : model->notes)
        warn(note);
    drawSeriesFigure(std::move(model).value(), figure.canvas(index));
    return {};
}

}  // namespace

Result<void> renderPanels(const Session& session, const RunPlan& plan, const QString& output, const QString& data,
                          ReadAhead* ahead)
{
    const bool series = !plan.panels.empty() && plan.panels.front().series.has_value();
    const auto settings = checkedFigureSettings(plan.settings, plan.fields, series);
    if (!settings)
        return said(settings.error());
    try {
        PanelFigure figure(*plan.grid, *settings);
        std::vector<std::pair<std::string, FigureModel>> panelData;
        int failed = 0;
        const auto warnOf = [&](int index) {
            return [&plan, index](const std::string& note) {
                printWarning(panelMessage(index, plan.panels[std::size_t(index)].input, QString::fromStdString(note)));
            };
        };
        const auto fail = [&](int index, const Error& error) {
            ++failed;
            printError(panelMessage(index, plan.panels[std::size_t(index)].input, refusalText(error)));
        };
        // Every pattern first: the axes of a column make room for the widest of its panels' labels.
        std::vector<std::optional<PatternPanel>> patterns(plan.panels.size());
        for (int index = 0; index < int(plan.panels.size()); ++index) {
            const PanelPlan& panel = plan.panels[std::size_t(index)];
            if (panel.series)
                continue;
            auto read = readPatternPanel(session, panel, ahead, warnOf(index));
            if (!read) {
                fail(index, read.error());
                continue;
            }
            figure.makeRoom(index, read->model, settings->panel_labels);
            patterns[std::size_t(index)].emplace(std::move(read).value());
        }
        for (int index = 0; index < int(plan.panels.size()); ++index) {
            const PanelPlan& panel = plan.panels[std::size_t(index)];
            if (panel.series) {
                const auto leftOut = [&](const std::string& skipped) {
                    fail(index, Error::plain(Error::Kind::Input, skipped));
                };
                if (auto drawn = drawSeriesPanel(session, plan, panel, figure, index, warnOf(index), leftOut); !drawn)
                    fail(index, drawn.error());
                continue;
            }
            auto& read = patterns[std::size_t(index)];
            if (!read)
                continue;
            // The session stays: the data taken refers to its pattern's angles.
            FigureModel drawn = drawPatternPanel(std::move(read->model), figure, index, warnOf(index));
            if (!data.isEmpty())
                panelData.emplace_back(panelDataPath(localPath(data), panelLetter(index)), std::move(drawn));
        }
        figure.labelPanels(settings->panel_labels);
        FileBatch files;
        // The data goes with every panel or not at all.
        if (failed > 0 && !data.isEmpty())
            printError(QStringLiteral("%1: no data written, as not every panel was drawn")
                           .arg(QString::fromStdString(shownText(localPath(data), kShownPathChars))));
        else
            for (const auto& [path, model] : panelData)
                if (auto added = addFigureData(files, model, path); !added)
                    return said(Error::plain(added.error().kind, added.error().message() + "; nothing written"));
        if (auto added = addFigure(files, figure.sheet(), localPath(output), plan.dpi); !added)
            return said(added.error(), data.isEmpty() ? QString() : QStringLiteral("; no file was replaced"));
        if (auto committed = files.commit(); !committed)
            return said(batchWriteFailure(localPath(output), committed.error()));
        if (failed > 0)
            return Error::plain(Error::Kind::Input, "not every panel of the figure was drawn");
        return {};
    } catch (const std::bad_alloc&) {
        return said(Error::plain(Error::Kind::System, "not enough memory to draw the figure; nothing written"));
    }
}

}  // namespace velquin
