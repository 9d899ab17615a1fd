#include "render/SeriesRender.h"

#include "cli/CommandLine.h"
#include "draw/FigureCanvas.h"
#include "draw/FigureExport.h"
#include "draw/SeriesItems.h"
#include "render/RenderMessages.h"
#include "series/SeriesReading.h"
#include "session/InputChecks.h"
#include "session/Session.h"

#include <QThread>

#include <new>

namespace velquin {

int renderSeries(const Session& session, const SeriesSettings& series, const SeriesOrder& order, const QString& output,
                 int dpi)
{
    const auto settings = checkGraphSettings(session.settings, DrawingKind::PatternPlot);
    const auto ranges = checkRangeFields(session.fields);
    if (!settings || !ranges) {
        printError(QString::fromStdString((settings ? ranges.error() : settings.error()).message()));
        return kExitFailure;
    }
    try {
        const bool withCalculated = series.kind == SeriesKind::Waterfall && series.calculated;
        SeriesRead read = readSeries(order, series.value, withCalculated, unsigned(QThread::idealThreadCount()));
        for (const std::string& skipped : read.skipped)
            printError(QString::fromStdString(skipped) + QStringLiteral("; left out of the series"));
        auto model = buildSeriesFigure(std::move(read.members), *settings, series, *ranges);
        if (!model) {
            printError(QString::fromStdString(model.error().message()) + QStringLiteral("; nothing written"));
            return kExitFailure;
        }
        for (const std::string& note : model->notes)
            printWarning(QString::fromStdString(note));
        FigureCanvas canvas;
        drawSeriesFigure(std::move(model).value(), canvas);
        if (auto written = exportFigure(canvas, output, dpi); !written) {
            printError(written.error());
            return kExitFailure;
        }
        return read.skipped.empty() ? kExitSuccess : kExitFailure;
    } catch (const std::bad_alloc&) {
        printError(QStringLiteral("not enough memory to draw the series; nothing written"));
        return kExitFailure;
    }
}

}  // namespace velquin
