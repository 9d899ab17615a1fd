#include "render/RenderBatch.h"

#include "plot/FigureBuilder.h"
#include "plot/FigureCanvas.h"
#include "plot/FigureExport.h"
#include "render/RenderMessages.h"
#include "session/Session.h"

#include <QDir>
#include <QFile>

namespace velquin {

int renderJobs(const Session& base, const std::vector<BatchJob>& jobs, int dpi, bool nameInputs,
               const RefusalText& refusalText)
{
    int failed = 0;
    for (const BatchJob& job : jobs) {
        const auto fail = [&](const QString& reason) {
            ++failed;
            printError(nameInputs ? QDir::toNativeSeparators(job.input) + QLatin1String(": ") + reason : reason);
        };
        Session session = base;
        auto loaded = session.load(QFile::encodeName(job.input).toStdString());
        if (!loaded) {
            fail(QString::fromStdString(loaded.error().message()));
            continue;
        }
        if (!*loaded) {
            fail(refusalText(loaded->error()));
            continue;
        }
        FigureCanvas canvas;
        buildFigure(std::move(*loaded).value(), canvas);
        QString error;
        if (!exportFigure(canvas, job.output, &error, dpi))
            fail(error);
    }
    return failed;
}

}  // namespace velquin
