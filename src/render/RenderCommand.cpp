// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/RenderCommand.h"

#include "cli/CommandLine.h"
#include "cli/PathText.h"
#include "draw/FontResolver.h"
#include "figure/FontTwins.h"
#include "figure/PanelGrid.h"
#include "render/BatchPlan.h"
#include "render/Interruption.h"
#include "render/PanelRender.h"
#include "render/ProgressLine.h"
#include "render/RenderBatch.h"
#include "render/RenderMessages.h"
#include "render/RenderOptions.h"
#include "render/SeriesRender.h"
#include "render/ShareProcess.h"
#include "session/DataExport.h"
#include "session/InputChecks.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <functional>
#include <list>
#include <optional>

namespace velquin {

namespace {

// The graph settings velquin-render starts from: those of the reference screen.
GraphSettings renderDefaults()
{
    // One function gives these settings to both the command-line reader, which plans against them,
    // and the session that draws, so the two start from the same values.
    return GraphSettings::forScreen(kReferenceScreenWidth, kReferenceScreenHeight);
}

// The options of this run again, each as --name=value (a repeated one once a value, in order; a
// flag alone), for the processes that draw a share of a batch; the inputs are left out.
QStringList optionsOfThisRun(const QCommandLineParser& parser, const QStringList& leftOut)
{
    // Qt lists an option's name once for each time it was given, while values() returns all its
    // values at once, so `done` lets each option through only the first time. For --phase-name
    // 1=NaCl --phase-name 2=Al the name comes twice: the first turn writes both values in order,
    // the second is skipped.
    QStringList options;
    QStringList done;
    for (const QString& name : parser.optionNames()) {
        // -o and --output are one option; under the long name it is written once, whichever
        // spelling was typed.
        const QString longName = name == QLatin1String("o") ? QStringLiteral("output") : name;
        if (leftOut.contains(longName) || done.contains(longName))
            continue;
        done << longName;
        const QStringList values = parser.values(name);
        // Writing name and value as one argument keeps a value that begins with a dash from being
        // read as another option.
        if (values.isEmpty())
            options << QStringLiteral("--%1").arg(longName);
        for (const QString& value : values)
            options << QStringLiteral("--%1=%2").arg(longName, value);
    }
    return options;
}

// The warnings a drawing gives before anything is drawn: text too small to read, a font that
// stands in for another.
void warnOfFigure(const RunPlan& plan)
{
    // Settings that do not pass the check give no warning here, and the run goes on to the
    // drawing.
    const auto figure = checkedFigureSettings(plan.settings, plan.fields, plan.drawsSeries());
    if (!figure)
        return;
    if (const std::string small = smallTextWarning(*figure, DrawingKind::PatternPlot, &FieldName::option);
        !small.empty())
        printWarning(QString::fromStdString(small));
    // A metric twin keeps the figure's layout: a note, not a warning.
    if (const QString standIn = fontStandIn(figure->font_family); !standIn.isEmpty())
        (isMetricTwin(figure->font_family, standIn.toStdString()) ? printNote : printWarning)(
            QString::fromStdString(fontStandInNote(figure->font_family, standIn.toStdString())));
}

// Refuses outputs that cannot be written, each said, before anything is drawn.
Result<void> checkWritable(const std::vector<BatchJob>& jobs)
{
    // Every unwritable output is said, not just the first, so that one run shows them all. The
    // error returned has the first one's kind and has not been said itself: callers pass it on as
    // it is.
    const std::vector<Error> unwritable = unwritableOutputs(jobs);
    for (const Error& problem : unwritable)
        said(problem);
    if (unwritable.empty())
        return {};
    return Error::plain(unwritable.front().kind, "nothing written");
}

// Draws the figure of the series.
Result<void> drawSeries(const RenderCommandLine& line, const Session& session, ReadAhead* ahead)
{
    // The checks go from the series to its output: the order of the patterns, that there is at
    // least one, that the image replaces no file the run reads, that it can be written. Drawing
    // starts only after all of them.
    const RunPlan& plan = line.plan;
    auto order = plan.seriesOrder();
    if (!order)
        return said(order.error());
    for (const std::string& unused : order->unusedLabels)
        printWarning(QString::fromStdString(unused));
    // This must come before `written` is built below, which takes the first pattern of the order.
    if (order->patterns.empty())
        return said(Error::plain(Error::Kind::Input, "the series holds no pattern files"));
    std::vector<ReadFile> reads = plan.otherInputs();
    for (const SeriesPattern& pattern : order->patterns)
        reads.push_back({"a pattern of the series", pattern.path});
    const QString output = qtPath(imagePathWithExtension(plan.image));
    if (auto notAnInput = checkNotAnInput(localPath(output), reads); !notAnInput)
        return said(Error::plain(Error::Kind::Usage, "-o: " + notAnInput.error().message() + "; nothing written"));
    // A job made only for the write check: it stands for the whole series under its first
    // pattern's path, and names no data files.
    const std::vector<BatchJob> written{{qtPath(order->patterns.front().path), output, {}, {}}};
    if (auto writable = checkWritable(written); !writable)
        return writable;
    return renderSeries(session, plan.seriesSettings, *order, output, plan.dpi, ahead);
}

// Draws the figure of panels, once its files are known to be neither inputs nor unwritable.
Result<void> drawPanels(const RenderCommandLine& line, const Session& session, ReadAhead* ahead)
{
    // Every file the figure will write is gathered in `written` first, the image and then each
    // panel's two data files, so that one pass checks them against the inputs and another for
    // writing. Needs at least one panel in the plan.
    const RunPlan& plan = line.plan;
    std::vector<ReadFile> reads = plan.otherInputs();
    for (const PanelPlan& panel : plan.panels)
        reads.push_back({panel.series ? "a series of a panel" : "a panel's pattern", panel.input});
    const QString output = qtPath(imagePathWithExtension(plan.image));
    const QString data = line.data ? qtPath(dataPathWithExtension(plan.data)) : QString();
    std::vector<BatchJob> written{{qtPath(plan.panels.front().input), output, {}, {}}};
    // Without --data the loop does not run. With --data FILE.csv and two panels, `written` ends
    // with three jobs: the image, then the points and reflections files of panel a and those of
    // panel b. The panels' jobs leave the image empty.
    for (int index = 0; !data.isEmpty() && index < int(plan.panels.size()); ++index) {
        const std::string points = panelDataPath(localPath(data), panelLetter(index));
        written.push_back(
            {qtPath(plan.panels[std::size_t(index)].input), {}, qtPath(points), qtPath(reflectionsPathFor(points))});
    }
    // Paths a job leaves empty are skipped. The pointer tells which member is being looked at, and
    // so whether the message names -o or --data.
    for (const BatchJob& job : written)
        for (const QString* path : {&job.output, &job.data, &job.reflections})
            if (!path->isEmpty())
                if (auto notAnInput = checkNotAnInput(localPath(*path), reads); !notAnInput)
                    return said(Error::plain(Error::Kind::Usage, (path == &job.output ? "-o: " : "--data: ") +
                                                                     notAnInput.error().message() +
                                                                     "; nothing written"));
    if (auto writable = checkWritable(written); !writable)
        return writable;
    return renderPanels(session, plan, output, data, ahead);
}

// Draws the batch: this process the first share, one more process of this program each other
// share. Each figure not written is said as its share finds it.
Result<void> drawBatch(const RenderCommandLine& line, const Session& session, ReadAhead* ahead)
{
    // The batch is planned and checked as a whole before it is split, so a clash between two
    // figures is found even when they would fall into different shares. The caller makes sure that
    // line.image is set, as it is dereferenced here.
    const RunPlan& plan = line.plan;
    QStringList inputs;
    for (const std::string& input : plan.patterns)
        inputs << qtPath(input);
    const OutputTemplate* data = line.data ? &*line.data : nullptr;
    const std::vector<BatchJob> batch = planBatch(inputs, *line.image, data);
    std::vector<OtherInput> others;
    for (const ReadFile& read : plan.otherInputs())
        others.push_back({QString::fromStdString(read.role), qtPath(read.path)});
    if (const auto clash = findClash(batch, *line.image, data, others); !clash)
        return said(Error::plain(clash.error().kind, clash.error().message() + "; nothing written"));
    if (auto writable = checkWritable(batch); !writable)
        return writable;

    // A share process takes its whole batch as one share, whatever the number of processes;
    // otherwise each share would start processes of its own.
    const auto shares = splitIntoShares(batch, line.isShare ? 1 : line.processes);
    // On a terminal the batch says how far it came, with the figures its share processes tell of.
    const bool showsProgress = !line.isShare && ProgressLine::onTerminal();
    // A list builds each share in place and never moves it when another is added.
    std::list<ShareProcess> started;
    // Points into `shares`, which must stay unchanged until the drawing below is done.
    std::vector<const std::vector<BatchJob>*> drawnHere{&shares.front()};
    for (std::size_t i = 1; i < shares.size(); ++i) {
        ShareProcess& share = started.emplace_back();
        // A share whose process does not start is drawn here instead, so none of its figures is
        // lost. With four shares of which the third fails to start, `drawnHere` holds the first
        // and the third.
        if (!share.start(QCoreApplication::applicationFilePath(), line.shareOptions, shares[i], showsProgress)) {
            started.pop_back();
            drawnHere.push_back(&shares[i]);
        }
    }
    // Counted on this thread; the progress line's thread reads only the atomic sum.
    std::size_t doneHere = 0;
    std::atomic<std::size_t> done{0};
    // Adds the figures finished here to what each share process has told so far. It runs on this
    // thread only, since it reads `doneHere`, which has no lock.
    const auto lookAtShares = [&] {
        std::size_t sum = doneHere;
        for (ShareProcess& share : started)
            sum += share.figuresDone();
        // Relaxed order is enough: the sum is a number to show, and no other data is read on the
        // strength of it.
        done.store(sum, std::memory_order_relaxed);
    };
    // Declared after `done`, so it is destroyed first: its destructor joins the thread that reads
    // `done` by reference.
    std::optional<ProgressLine> progress;
    if (showsProgress)
        progress.emplace([&done, total = batch.size()] { return batchProgressText(done.load(), total); });
    const bool tellsParent = line.isShare && toldToTellProgress();
    // Called once for each job drawn here, failed ones included, so the count reaches the total
    // even when some figures fail. A share passes the news to its parent; the parent refreshes the
    // sum.
    const auto jobDone = [&] {
        ++doneHere;
        if (tellsParent)
            tellFigureDone();
        else if (showsProgress)
            lookAtShares();
    };
    // Only zero or not zero matters in the end: the jobs drawn here add one for each failed
    // figure, a share process adds one at most, however many of its figures failed.
    int failed = 0;
    for (const auto* share : drawnHere)
        failed += renderJobs(session, *share, plan.dpi, line.nameInputs, refusalText, ahead, jobDone);
    // The shares are finished only after this process has drawn its own, so they work side by
    // side. A failed share does not end the loop: the others are still waited for.
    for (ShareProcess& share : started) {
        auto finished = share.finish(showsProgress ? std::function<void()>(lookAtShares) : nullptr);
        if (!finished)
            said(finished.error());
        failed += finished && *finished ? 0 : 1;
    }
    // Returned without being said, as the failures behind it were said when they were found.
    if (failed > 0)
        return Error::plain(Error::Kind::Input, "not every figure of the batch was written");
    return {};
}

// The whole run, each failure said as it is found.
Result<void> render(const RenderCommandLine& line, ReadAhead* ahead)
{
    const RunPlan& plan = line.plan;
    // What a share draws was warned about by the process that split the batch.
    if (!line.isShare) {
        for (const std::string& warning : plan.warnings)
            printWarning(QString::fromStdString(warning));
        warnOfFigure(plan);
    }
    // Set up before the session opens and before a share process starts or a file is written.
    endCleanlyOnSignals();
    Session session(renderDefaults());
    // Anything the session could not take from the plan refuses the run: the first such text is
    // said and returned, and nothing is drawn.
    for (const std::string& skipped : session.open(plan))
        return said(Error::plain(Error::Kind::Input, skipped));
    // Success until a drawing says otherwise, so a run without an image can still save its project
    // below.
    Result<void> drawn;
    if (line.image)
        drawn = plan.drawsPanels()   ? drawPanels(line, session, ahead)
                : plan.drawsSeries() ? drawSeries(line, session, ahead)
                                     : drawBatch(line, session, ahead);
    // The project once its figure is written: it never names a figure that failed.
    if (drawn && !plan.saveProject.empty())
        if (auto written = writeProjectFile(plan.saveProject, *plan.projectToSave()); !written)
            return said(written.error());
    return drawn;
}

// A name of -o or --data as its fields and extension go.
Result<std::optional<OutputTemplate>> templateOf(const std::string& name, const QString& option)
{
    // No name is a success holding nothing, which callers can tell from a name that does not
    // parse.
    if (name.empty())
        return std::optional<OutputTemplate>();
    auto parsed = OutputTemplate::parse(qtPath(name), option);
    if (!parsed)
        return parsed.error();
    return std::optional(std::move(parsed).value());
}

}  // namespace

Result<std::optional<RenderCommandLine>> readRenderCommandLine(const QStringList& arguments)
{
    // The same defaults describe the options and, further down, complete the plan.
    const GraphSettings defaults = renderDefaults();
    QCommandLineParser parser;
    RunOptions run;
    const ProgramReference reference = defineOptions(parser, run, defaults);
    // parse() reports a mistake and returns, where Qt's process() would end the program itself.
    if (!parser.parse(arguments))
        return usageError(QLatin1String(kRenderProgram), parser.errorText());
    if (answerAboutProgram(parser, reference))
        return std::optional<RenderCommandLine>();
    if (parser.isSet(run.listPresets)) {
        listPresets();
        return std::optional<RenderCommandLine>();
    }
    RenderCommandLine line;
    line.strict = parser.isSet(run.strict);
    line.isShare = parser.isSet(run.batchShare);
    // A share may hold a single pattern of a larger batch, so its messages name the pattern even
    // then.
    line.nameInputs = parser.positionalArguments().size() > 1 || line.isShare;
    line.processes = QThread::idealThreadCount();
    if (parser.isSet(run.jobs)) {
        auto count = checkProcessCount("--jobs", parser.value(run.jobs).toStdString());
        if (!count)
            return said(count.error());
        line.processes = *count;
    }
    // --jobs and --batch-share are dropped from the copied options, and --batch-share is added
    // back once, so a share always knows that it is one.
    line.shareOptions = optionsOfThisRun(parser, {run.jobs.names().front(), run.batchShare.names().front()}) +
                        QStringList{QStringLiteral("--batch-share")};
    auto request = requestOf(parser, run);
    if (!request)
        return said(request.error());
    auto plan = planRun(*request, defaults);
    if (!plan)
        return said(plan.error());
    line.plan = std::move(plan).value();
    // The name is taken from the plan and not from the option, so a name that planRun filled in
    // goes through the same parsing.
    auto image = templateOf(line.plan.image, QStringLiteral("-o"));
    if (!image)
        return said(image.error());
    line.image = std::move(image).value();
    // Fields give each pattern of a batch its own file. '{stem}.pdf' is therefore good for a batch
    // and refused for a series, which writes one image.
    if (line.image && line.plan.drawsSeries() && line.image->hasFields())
        return said(Error::plain(Error::Kind::Usage, "-o: a series is one figure; its name takes no {fields}"));
    if (line.image && line.plan.drawsPanels() && line.image->hasFields())
        return said(
            Error::plain(Error::Kind::Usage, "-o: a figure of panels is one figure; its name takes no {fields}"));
    auto data = templateOf(line.plan.data, optionFlag(run.data));
    if (!data)
        return said(data.error());
    line.data = std::move(data).value();
    if (line.data && line.plan.drawsPanels() && line.data->hasFields())
        return said(Error::plain(Error::Kind::Usage, "--data: a figure of panels names its panels' data by their "
                                                     "letters; its name takes no {fields}"));
    return std::optional(std::move(line));
}

// A run that failed keeps its own exit status; --strict only turns a successful run with warnings
// into a failed one.
int runRenderCommand(const RenderCommandLine& line, ReadAhead* ahead)
{
    const Result<void> outcome = render(line, ahead);
    // Only once the run is over: --strict changes nothing of what is written.
    if (outcome && line.strict && warningsSaid() > 0) {
        // One warning reads "1 warning said", two read "2 warnings said".
        printError(QStringLiteral("--strict: %1 warning%2 said; exit status %3")
                       .arg(warningsSaid())
                       .arg(warningsSaid() == 1 ? "" : "s")
                       .arg(int(kExitFailure)));
        return kExitFailure;
    }
    return exitStatusOf(outcome);
}

}  // namespace velquin
