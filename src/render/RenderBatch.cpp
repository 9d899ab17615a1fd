// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/RenderBatch.h"

#include "base/ShownText.h"
#include "cli/PathText.h"
#include "draw/FigureBuilder.h"
#include "draw/FigureCanvas.h"
#include "draw/FigureExport.h"
#include "pattern/FileBytes.h"
#include "pattern/PatternFile.h"
#include "render/RenderMessages.h"
#include "session/DataExport.h"
#include "session/ReadAhead.h"
#include "session/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <new>
#include <optional>

namespace velquin {

std::string batchProgressText(std::size_t done, std::size_t total)
{
    return "Drawing " + std::to_string(std::min(done, total)) + " of " + std::to_string(total) + " figures…";
}

int renderJobs(const Session& base, const std::vector<BatchJob>& jobs, int dpi, bool nameInputs,
               const RefusalText& refusalText, ReadAhead* ahead, const std::function<void()>& jobDone)
{
    int failed = 0;
    for (const BatchJob& job : jobs) {
        // Told when the job is done with, however it ends.
        struct Done {
            const std::function<void()>& told;
            ~Done()
            {
                if (told)
                    told();
            }
        } done{jobDone};
        // As the reader's messages show it, each byte that is no character by its value.
        const QString input = QString::fromStdString(shownText(localPath(job.input), kShownPathChars));
        const auto fail = [&](const Error& error) {
            QString reason = refusalText(error);
            // A pipe's or device's bytes are read from standard input.
            if (reason.endsWith(QLatin1String(kNotRegularFileReason.data(), qsizetype(kNotRegularFileReason.size()))))
                reason += QStringLiteral("; give %1 to read standard input")
                              .arg(QLatin1String(kStandardInputName.data(), qsizetype(kStandardInputName.size())));
            ++failed;
            if (!nameInputs || reason.startsWith(input))
                printError(reason);
            else if (const QString name = QString::fromStdString(shownFileName(localPath(job.input)));
                     reason.startsWith(name))
                printError(input + reason.mid(name.size()));  // the file named once, as given
            else
                printError(input + QLatin1String(": ") + reason);
        };
        // Memory runs out for one pattern (a huge file, a huge figure): that pattern is refused
        // and the others are still drawn.
        try {
            Session session = base;
            const std::string path = localPath(job.input);
            std::optional<PatternRead> early = ahead ? ahead->takePattern(path) : std::nullopt;
            if (auto loaded = early ? session.adoptRead(std::move(*early)) : session.load(path); !loaded) {
                fail(loaded.error());
                continue;
            }
            auto figure = session.figureFor(Session::Trigger::Load);
            if (!figure) {
                fail(figure.error());
                continue;
            }
            const auto warn = [&](const std::string& note) {
                printWarning((nameInputs ? input + QLatin1String(": ") : QString()) + QString::fromStdString(note));
            };
            for (const std::string& note : figure->notes)
                warn(note);
            // The figure and its data are replaced together or not at all. The data goes once the
            // figure is laid out (the rows and the difference curve may follow the legend's
            // range), before the model's series move into the figure.
            FigureCanvas canvas;
            const FigureLayout laidOut = layOutFigure(*figure, canvas);
            for (const std::string& note : laidOut.notes)
                warn(note);
            FileBatch files;
            if (!job.data.isEmpty()) {
                if (auto added = addFigureData(files, *figure, localPath(job.data)); !added) {
                    fail(added.error());
                    continue;
                }
            }
            drawLaidOutFigure(std::move(figure).value(), laidOut, canvas);
            if (auto added = addFigure(files, canvas, localPath(job.output), dpi); !added) {
                fail(job.data.isEmpty()
                         ? added.error()
                         : Error::plain(added.error().kind, added.error().message() + "; no file was replaced"));
                continue;
            }
            if (auto committed = files.commit(); !committed)
                fail(batchWriteFailure(localPath(job.output), committed.error()));
        } catch (const std::bad_alloc&) {
            fail(Error::plain(Error::Kind::System, "not enough memory to draw it; nothing written"));
        }
    }
    return failed;
}

}  // namespace velquin
