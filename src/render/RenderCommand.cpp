#include "render/RenderCommand.h"

#include "base/WholeFile.h"
#include "cli/CommandLine.h"
#include "plot/FigureExport.h"
#include "render/BatchPlan.h"
#include "render/Interruption.h"
#include "render/OutputTemplate.h"
#include "render/RenderBatch.h"
#include "render/RenderMessages.h"
#include "render/ShareProcess.h"
#include "session/InputChecks.h"
#include "session/Session.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <list>

namespace velquin {

namespace {

constexpr int kWritten = kExitSuccess;
constexpr int kBadInput = kExitFailure;
constexpr int kUsage = kExitUsage;

// The input name that reads the pattern from standard input.
const QString kStandardInput = QStringLiteral("-");

// Options that set a graph setting, with their defaults taken from the settings themselves.
struct SettingOption {
    const char* name;
    LiveSetting GraphSettings::*setting;
    const char* help;
};

const SettingOption kSettingOptions[] = {
    {"width", &GraphSettings::size_x, "Figure width in inches"},
    {"height", &GraphSettings::size_y, "Figure height in inches"},
    {"font-size-axes", &GraphSettings::font_size_axes, "Axis title size in points"},
    {"font-size-ticks", &GraphSettings::font_size_ticks, "Tick label size in points"},
    {"font-size-legend", &GraphSettings::font_size_legend, "Legend text size in points"},
    {"space-y-axis", &GraphSettings::space_y_axis, "Blanks between the y-axis captions"},
};

// The four parts of --axes, in the order they are given.
constexpr std::array<LiveSetting GraphSettings::*, 4> kAxesParts{
    &GraphSettings::size_x_space, &GraphSettings::size_y_space, &GraphSettings::size_x_length,
    &GraphSettings::size_y_length};
constexpr std::array<const char*, 4> kAxesPartNames{"LEFT", "BOTTOM", "WIDTH", "HEIGHT"};

struct ColorOption {
    const char* name;
    std::string PlotColors::*color;
    const char* help;
};

const ColorOption kColorOptions[] = {
    {"color-calc", &PlotColors::color_code, "Calculated curve, #rrggbb"},
    {"color-obs", &PlotColors::color_code_experiment, "Observed points, #rrggbb"},
    {"color-diff", &PlotColors::color_code_residual, "Difference curve, #rrggbb"},
    {"color-refl1", &PlotColors::color_code_reflection1, "Marks of phases 1 and 4, #rrggbb"},
    {"color-refl2", &PlotColors::color_code_reflection2, "Marks of phases 2 and 5, #rrggbb"},
    {"color-refl3", &PlotColors::color_code_reflection3, "Marks of phase 3, #rrggbb"},
};

struct FieldOption {
    const char* name;
    std::string MainFields::*field;
    const char* caption;
    const char* help;
};

const FieldOption kFieldOptions[] = {
    {"compound", &MainFields::compound, kCaptionCompound,
     "Legend label of the observed points (math between $ signs)."},
    {"min-angle", &MainFields::minAngle, kCaptionMinAngle, "Lowest 2theta shown, degrees (default: from the data)."},
    {"max-angle", &MainFields::maxAngle, kCaptionMaxAngle, "Highest 2theta shown, degrees (default: from the data)."},
    {"min-intensity", &MainFields::minIntensity, kCaptionMinIntensity,
     "Lowest intensity shown, percent (default: below the difference)."},
    {"max-intensity", &MainFields::maxIntensity, kCaptionMaxIntensity, "Highest intensity shown, percent"},
};

QString withDefault(const char* help, const std::string& value)
{
    return QStringLiteral("%1 (default %2).").arg(QString::fromLatin1(help), QString::fromStdString(value));
}

// The option a refused value came from, for a message about the command line rather than the window.
std::string optionFor(const std::string& caption)
{
    const GraphSettings defaults;
    for (const SettingOption& o : kSettingOptions)
        if ((defaults.*o.setting).caption() == caption)
            return std::string("--") + o.name;
    for (std::size_t i = 0; i < kAxesParts.size(); ++i)
        if ((defaults.*kAxesParts[i]).caption() == caption)
            return std::string("--axes ") + kAxesPartNames[i];
    for (const ColorOption& o : kColorOptions)
        for (const ColorSlot& slot : kColorSlots)
            if (slot.color == o.color && caption == slot.caption)
                return std::string("--") + o.name;
    for (const FieldOption& o : kFieldOptions)
        if (caption == o.caption)
            return std::string("--") + o.name;
    if (caption == "Font")
        return "--font";
    return caption;
}

QString refusalText(const InputError& error)
{
    InputError named = error;
    if (!named.field.empty())
        named.field = optionFor(named.field);
    return QString::fromStdString(named.message());
}

void printRefusal(const InputError& error)
{
    printError(refusalText(error));
}

// The options of this run again, each as --name=value, for the processes that draw a share of
// a batch; the inputs are left out.
QStringList optionsOfThisRun(const QCommandLineParser& parser, const QStringList& leftOut)
{
    QStringList options;
    for (const QString& name : parser.optionNames()) {
        const QString longName = name == QLatin1String("o") ? QStringLiteral("output") : name;
        if (!leftOut.contains(longName))
            options << QStringLiteral("--%1=%2").arg(longName, parser.value(name));
    }
    return options;
}

QString fontChoices()
{
    QStringList choices;
    for (std::string_view option : kFontOptions)
        choices << QString::fromUtf8(option.data(), qsizetype(option.size()));
    return choices.join(QStringLiteral(", "));
}

QString axesDefault()
{
    const GraphSettings defaults;
    QStringList parts;
    for (auto part : kAxesParts)
        parts << QString::fromStdString((defaults.*part).text());
    return parts.join(QLatin1Char(','));
}

}  // namespace

int runRenderCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes the figure of a refined powder-diffraction pattern file as PNG, JPEG, TIFF, PDF or SVG, exactly as "
        "Velquin's Save Plot does; given several pattern files, one figure of each.\n\n"
        "Exit status: 0 when every figure is written; 1 when a pattern, a value, a style file or an output is bad "
        "(its message names it; the other figures of a batch are still written); 2 on a usage error, which "
        "includes two patterns that would write one file (nothing is written then). Every file is written whole or not "
        "at all: a failed write (a full disk, a quota) leaves the old file as it was. SIGTERM, SIGINT and SIGHUP end "
        "the whole batch, remove the file being written and end with that signal."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("PATTERN"),
                                 QStringLiteral("The pattern files to draw; several make a batch (see -o). Each must be a regular "
                                                "file; - alone reads the pattern from standard input."),
                                 QStringLiteral("PATTERN..."));
    const QCommandLineOption output(
        {QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Image to write; the type follows the extension: .png (also when there is none), .jpg, "
                       ".tif, .pdf or .svg. For several patterns, a name with fields that each pattern fills in: "
                       "{stem} (its file name without extension), {name} (its file name) and {dir} (its folder as "
                       "given), e.g. 'figures/{stem}.pdf'. The folders must exist."),
        QStringLiteral("OUT"));
    parser.addOption(output);
    const QCommandLineOption dpi(
        QStringLiteral("dpi"),
        QStringLiteral("Resolution of PNG, JPEG and TIFF images in dots per inch: the same figure at N/100 times "
                       "the pixels (default %1). PDF and SVG are drawn as vectors.").arg(int(kFigureDpi)),
        QStringLiteral("N"));
    parser.addOption(dpi);
    const QCommandLineOption style(
        QStringLiteral("style"),
        QStringLiteral("Style file of graph settings and colours, as Velquin's Save Style writes it; the options "
                       "given here win over it. Keys it does not know are skipped with a warning."),
        QStringLiteral("FILE"));
    parser.addOption(style);
    const QCommandLineOption jobs(QStringLiteral("jobs"),
                                  QStringLiteral("Processes drawing a batch at once (default: one per core, %1).")
                                      .arg(QThread::idealThreadCount()),
                                  QStringLiteral("N"));
    parser.addOption(jobs);
    // Given to the processes that draw a share of a batch: they split no further and leave the
    // style file's warnings to the process that started them.
    QCommandLineOption batchShare(QStringLiteral("batch-share"), QStringLiteral("A share of a batch."));
    batchShare.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(batchShare);
    const GraphSettings defaults = GraphSettings::forScreen(kReferenceScreenWidth, kReferenceScreenHeight);
    for (const FieldOption& o : kFieldOptions) {
        const QString help = o.field == &MainFields::maxIntensity
                                 ? withDefault(o.help, plainDecimal(kDefaultMaxIntensity))
                                 : QString::fromLatin1(o.help);
        parser.addOption({QString::fromLatin1(o.name), help, QStringLiteral("TEXT")});
    }
    for (const SettingOption& o : kSettingOptions)
        parser.addOption({QString::fromLatin1(o.name), withDefault(o.help, (defaults.*o.setting).text()),
                          QStringLiteral("N")});
    const QCommandLineOption axes(QStringLiteral("axes"),
                                  QStringLiteral("Axes rectangle as fractions of the figure (default %1).").arg(axesDefault()),
                                  QStringList(kAxesPartNames.begin(), kAxesPartNames.end()).join(QLatin1Char(',')));
    parser.addOption(axes);
    const QCommandLineOption font(QStringLiteral("font"),
                                  withDefault("Font family", defaults.initial_font).chopped(1) +
                                      QStringLiteral("; one of %1.").arg(fontChoices()),
                                  QStringLiteral("FAMILY"));
    parser.addOption(font);
    const PlotColors defaultColors;
    for (const ColorOption& o : kColorOptions)
        parser.addOption({QString::fromLatin1(o.name), withDefault(o.help, defaultColors.*o.color), QStringLiteral("C")});

    if (!parser.parse(arguments))
        return usageError(QLatin1String(kRenderProgram), parser.errorText());
    if (const auto answered = answerHelpOrVersion(parser, QLatin1String(kRenderProgram)))
        return *answered;
    const QStringList inputs = parser.positionalArguments();
    if (inputs.isEmpty() || !parser.isSet(output)) {
        printError(QStringLiteral("usage: velquin-render PATTERN... -o OUT [options]; see --help"));
        return kUsage;
    }
    if (const QString name = parser.value(output); name.isEmpty() || name.endsWith(QLatin1Char('/'))) {
        printError(QStringLiteral("-o: '%1' %2").arg(name, name.isEmpty() ? QStringLiteral("names no file")
                                                                          : QStringLiteral("names a folder, not a file")));
        return kUsage;
    }
    // A name that is a folder, a device or a pipe already is no figure file, with ".png" or without.
    if (const std::string reason = unwritableFileReason(QFile::encodeName(parser.value(output)).toStdString());
        !reason.empty()) {
        printError(QStringLiteral("-o: '%1' %2").arg(parser.value(output), QString::fromStdString(reason)));
        return kBadInput;
    }
    if (inputs.size() > 1 && inputs.contains(kStandardInput)) {
        printError(QStringLiteral("standard input (-) is drawn alone, not in a batch"));
        return kUsage;
    }
    const auto outputTemplate = OutputTemplate::parse(parser.value(output));
    if (!outputTemplate) {
        printError(QString::fromStdString(outputTemplate.error().message()));
        return kUsage;
    }
    const bool isShare = parser.isSet(batchShare);
    endCleanlyOnSignals();
    int processes = QThread::idealThreadCount();
    if (parser.isSet(jobs)) {
        auto count = checkProcessCount("--jobs", parser.value(jobs).toStdString());
        if (!count) {
            printRefusal(count.error());
            return kBadInput;
        }
        processes = *count;
    }

    // Defaults of the reference screen, then the style file, then the options as the fields would
    // hold them; everything is checked as the window's fields are before anything is drawn.
    Session session(defaults);
    if (parser.isSet(style)) {
        auto skipped = session.loadStyle(QFile::encodeName(parser.value(style)).toStdString());
        if (!skipped) {
            printRefusal(skipped.error());
            return kBadInput;
        }
        if (!isShare)
            for (const std::string& line : *skipped)
                printWarning(QStringLiteral("%1, %2; skipped").arg(parser.value(style), QString::fromStdString(line)));
    }
    for (const SettingOption& o : kSettingOptions)
        if (parser.isSet(QString::fromLatin1(o.name)))
            (session.settings.*o.setting).setText(parser.value(QString::fromLatin1(o.name)).toStdString());
    if (parser.isSet(axes)) {
        const QStringList parts = parser.value(axes).split(QLatin1Char(','));
        if (parts.size() != int(kAxesParts.size())) {
            printError(QStringLiteral("--axes takes four numbers: LEFT,BOTTOM,WIDTH,HEIGHT"));
            return kUsage;
        }
        for (std::size_t i = 0; i < kAxesParts.size(); ++i)
            (session.settings.*kAxesParts[i]).setText(parts[int(i)].toStdString());
    }
    if (parser.isSet(font))
        session.settings.initial_font = parser.value(font).toStdString();
    for (const ColorOption& o : kColorOptions) {
        if (!parser.isSet(QString::fromLatin1(o.name)))
            continue;
        if (auto stored = session.setColor(o.color, parser.value(QString::fromLatin1(o.name)).toStdString()); !stored) {
            printRefusal(stored.error());
            return kBadInput;
        }
    }
    for (const FieldOption& o : kFieldOptions)
        if (parser.isSet(QString::fromLatin1(o.name)))
            session.fields.*o.field = parser.value(QString::fromLatin1(o.name)).toStdString();

    if (auto ranges = checkRangeFields(session.fields); !ranges) {
        printRefusal(ranges.error());
        return kBadInput;
    }
    const auto figure = checkGraphSettings(session.settings, DrawingKind::PatternPlot);
    if (!figure) {
        printRefusal(figure.error());
        return kBadInput;
    }
    if (auto colors = checkPlotColors(session.colors); !colors) {
        printRefusal(colors.error());
        return kBadInput;
    }
    int resolution = int(kFigureDpi);
    if (parser.isSet(dpi)) {
        auto checked = checkResolution("--dpi", parser.value(dpi).toStdString(), *figure);
        if (!checked) {
            printRefusal(checked.error());
            return kBadInput;
        }
        resolution = *checked;
    }

    const std::vector<BatchJob> batch = planBatch(inputs, *outputTemplate);
    if (const QString clash = findClash(batch, *outputTemplate); !clash.isEmpty()) {
        printError(clash + QLatin1String("; nothing written"));
        return kUsage;
    }
    if (const QStringList unwritable = unwritableOutputs(batch); !unwritable.isEmpty()) {
        for (const QString& problem : unwritable)
            printError(problem);
        printError(QStringLiteral("nothing written"));
        return kBadInput;
    }

    // This process draws the first share; one more process of this program draws each other share.
    const auto shares = splitIntoShares(batch, isShare ? 1 : processes);
    const QStringList shareOptions = optionsOfThisRun(parser, {jobs.names().front(), batchShare.names().front()}) +
                                     QStringList{QStringLiteral("--batch-share")};
    std::list<ShareProcess> others;
    std::vector<const std::vector<BatchJob>*> drawnHere{&shares.front()};
    for (std::size_t i = 1; i < shares.size(); ++i) {
        ShareProcess& other = others.emplace_back();
        if (!other.start(QCoreApplication::applicationFilePath(), shareOptions, shares[i])) {
            others.pop_back();
            drawnHere.push_back(&shares[i]);
        }
    }
    const bool nameInputs = inputs.size() > 1 || isShare;
    int failed = 0;
    for (const auto* share : drawnHere)
        failed += renderJobs(session, *share, resolution, nameInputs, refusalText);
    for (ShareProcess& other : others)
        failed += other.finish() ? 0 : 1;
    return failed == 0 ? kWritten : kBadInput;
}

}  // namespace velquin
