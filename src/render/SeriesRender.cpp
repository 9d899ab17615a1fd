// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/SeriesRender.h"

#include "base/LongList.h"
#include "cli/PathText.h"
#include "draw/FigureCanvas.h"
#include "draw/FigureExport.h"
#include "draw/SeriesItems.h"
#include "render/RenderMessages.h"
#include "series/SeriesReading.h"
#include "session/InputChecks.h"
#include "session/ReadAhead.h"
#include "session/Session.h"

#include <QThread>

#include <algorithm>
#include <new>
#include <optional>

namespace velquin {

unsigned seriesReaderThreads()
{
    // The lower bound is applied while the count is still signed, so the conversion cannot turn a
    // negative number into a huge one.
    return unsigned(std::max(1, QThread::idealThreadCount()));
}

Result<void> renderSeries(const Session& session, const SeriesSettings& series, const SeriesOrder& order,
                          const QString& output, int dpi, ReadAhead* ahead)
{
    const auto settings = checkedFigureSettings(session.settings, session.fields, true);
    const auto ranges = checkRangeFields(session.fields);
    // When both checks fail, only the settings' error is said. Nothing has been read at this
    // point.
    if (!settings || !ranges)
        return said(settings ? ranges.error() : settings.error());
    try {
        const bool withCalculated = readsCalculated(series);
        // The series read ahead is asked for by order, value and the need for calculated curves.
        // Without one, the patterns are read now.
        std::optional<SeriesRead> early = ahead ? ahead->takeSeries(order, series.value, withCalculated) : std::nullopt;
        SeriesRead read = early ? std::move(*early)
                                : readSeries(order, series.value, withCalculated, seriesReaderThreads());
        for (const std::string& skipped : firstOfList(read.skipped))
            printError(QString::fromStdString(skipped) + QStringLiteral("; left out of the series"));
        // Only the members are moved out of `read`, because its skipped list is still needed at
        // the end.
        auto model = buildSeriesFigure(std::move(read.members), *settings, series, *ranges);
        if (!model)
            return said(model.error(), QStringLiteral("; nothing written"));
        // The notes must be said before the model is moved into the drawing below.
        for (const std::string& note : model->notes)
            printWarning(QString::fromStdString(note));
        FigureCanvas canvas;
        drawSeriesFigure(std::move(model).value(), canvas);
        if (auto written = exportFigure(canvas, localPath(output), dpi); !written)
            return said(written.error());
        // The figure is already written, but the run still counts as failed. The error is not
        // passed to said(), as the skipped patterns were reported above.
        if (!read.skipped.empty())
            return Error::plain(Error::Kind::Input, "patterns were left out of the series");
        return {};
    } catch (const std::bad_alloc&) {
        // Turns a failed allocation anywhere in the block into an ordinary error instead of
        // letting the exception leave the function.
        return said(Error::plain(Error::Kind::System, "not enough memory to draw the series; nothing written"));
    }
}

}  // namespace velquin
