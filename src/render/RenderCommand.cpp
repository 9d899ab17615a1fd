#include "render/RenderCommand.h"

#include "base/ShownText.h"
#include "base/WholeFile.h"
#include "cli/CommandLine.h"
#include "draw/FontResolver.h"
#include "figure/FontTwins.h"
#include "figure/SettingTable.h"
#include "pattern/NumberParse.h"
#include "render/BatchPlan.h"
#include "render/Interruption.h"
#include "render/OutputTemplate.h"
#include "render/RenderBatch.h"
#include "render/RenderMessages.h"
#include "render/SeriesRender.h"
#include "render/ShareProcess.h"
#include "series/ColorMap.h"
#include "series/LabelsFile.h"
#include "series/SeriesFolder.h"
#include "series/SeriesOrder.h"
#include "series/SeriesSettingTable.h"
#include "session/ExportPlan.h"
#include "session/ExportTarget.h"
#include "session/InputChecks.h"
#include "session/ProjectFile.h"
#include "session/ReadAhead.h"
#include "session/Session.h"
#include "session/StylePresets.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <list>
#include <optional>

namespace velquin {

namespace {

// The input name that reads the pattern from standard input.
const QString kStandardInput = QStringLiteral("-");

// The parser's name of an option as messages give it: "width" for "--width".
QString optionName(const char* option)
{
    return QString::fromLatin1(option + 2);
}

QString optionName(const FieldName& name)
{
    return optionName(name.option);
}

// An option as the command line gives it: "-o" for a one-letter name, "--data" for a long one.
QString optionFlag(const QCommandLineOption& option)
{
    const QString name = option.names().front();
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

QString withDefault(const char* help, const std::string& value)
{
    return QStringLiteral("%1 (default %2).").arg(QString::fromLatin1(help), QString::fromStdString(value));
}

// A setting's help line: its words if it takes any, and its default unless that is empty (the
// help says what empty means).
QString settingHelp(const SettingDescriptor& setting, const std::string& value)
{
    QString help = QString::fromUtf8(setting.help);
    if (setting.unit == SettingUnit::Choice) {
        QStringList words;
        for (std::string_view word : choiceWords(setting))
            words << QString::fromUtf8(word.data(), qsizetype(word.size()));
        help += QStringLiteral(": ") + words.join(QStringLiteral(", "));
    }
    if (value.empty())
        return help + QLatin1Char('.');
    return QStringLiteral("%1 (default %2).").arg(help, QString::fromStdString(value));
}

// What an option's value is called in the help.
QString valueName(const SettingDescriptor& setting)
{
    switch (setting.unit) {
    case SettingUnit::Text: return QStringLiteral("TEXT");
    case SettingUnit::Choice: return QStringLiteral("WORD");
    default: break;
    }
    // A number that takes words too: "N|auto".
    QString name = QStringLiteral("N");
    for (std::string_view word : choiceWords(setting))
        name += QLatin1Char('|') + QString::fromUtf8(word.data(), qsizetype(word.size()));
    return name;
}

QString refusalText(const Error& error)
{
    Error named = error;
    // On the command line a value is known by its option, not by the window's caption.
    if (named.name && named.name->option)
        named.field = named.name->option;
    return QString::fromStdString(named.message());
}

// Every failure is said on stderr as it is found, among the warnings and the lines of the other
// processes of a batch; what goes back up is the error said, whose kind gives the exit status.
Error said(const Error& error)
{
    printError(refusalText(error));
    return error;
}

// A refusal said in the command's own words.
Error said(Error::Kind kind, const QString& message)
{
    return said(Error::plain(kind, message.toStdString()));
}

QString fontChoices()
{
    QStringList choices;
    for (std::string_view option : kFontOptions)
        choices << QString::fromUtf8(option.data(), qsizetype(option.size()));
    return choices.join(QStringLiteral(", "));
}

// The settings an option of several numbers takes, in its order.
std::vector<const SettingDescriptor*> partsOf(const CompositeOption& option)
{
    std::vector<const SettingDescriptor*> parts;
    for (const SettingDescriptor& setting : kSettingTable)
        if (isPartOf(setting, option))
            parts.push_back(&setting);
    std::sort(parts.begin(), parts.end(), [](auto* a, auto* b) { return a->part < b->part; });
    return parts;
}

QString presetNames()
{
    QStringList names;
    for (const StylePreset& preset : stylePresets())
        names << QString::fromStdString(preset.name);
    return names.join(QStringLiteral(", "));
}

// Each preset's name and what it is for, then the style text it applies, indented.
void listPresets()
{
    QTextStream out(stdout);
    for (const StylePreset& preset : stylePresets()) {
        out << QString::fromStdString(preset.name) << "  " << QString::fromStdString(preset.caption) << '\n';
        for (const QString& line : QString::fromStdString(preset.text).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            out << "    " << line << '\n';
    }
}

// The options velquin-render takes besides those of the figure's values, which come from the tables.
struct RunOptions {
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral(
                                  "Image to write; the type follows the extension: %1. For several patterns, a "
                                  "name with fields that each pattern fills in: {stem} (its file name without "
                                  "extension), {name} (its file name) and {dir} (its folder as given), e.g. "
                                  "'figures/{stem}.pdf'. The folders must exist.")
                                  .arg(QString::fromStdString(imageExtensionList(" (also when there is none)"))),
                              QStringLiteral("OUT")};
    QCommandLineOption data{QStringLiteral("data"),
                            QStringLiteral(
                                "Also write the plotted data as CSV: the points in the shown angle range as drawn "
                                "(two_theta, observed, calculated, difference, in percent of the highest observed "
                                "intensity) to FILE.csv, and the reflection marks to FILE-reflections.csv beside it "
                                "(a name without extension gets .csv). For several patterns, the fields of -o."),
                            QStringLiteral("FILE.csv")};
    QCommandLineOption dpi{QStringLiteral("dpi"),
                           QStringLiteral("Resolution of %1 images in dots per inch: the same figure at N/100 times "
                                          "the pixels (default %2). %3 are drawn as vectors.")
                               .arg(QString::fromStdString(imageTypeNames(ImageKinds::Raster, " and ")))
                               .arg(int(kFigureDpi))
                               .arg(QString::fromStdString(imageTypeNames(ImageKinds::Vector, " and "))),
                           QStringLiteral("N")};
    QCommandLineOption style{QStringLiteral("style"),
                             QStringLiteral("Style file of graph settings and colours, as Velquin's Save Style writes "
                                            "it; the options given here win over it. Keys it does not know are skipped "
                                            "with a warning."),
                             QStringLiteral("FILE")};
    QCommandLineOption saveProject{
        QStringLiteral("save-project"),
        QStringLiteral("Also write the project of the figure this command line describes: the pattern's or the "
                       "series' paths (relative to FILE) and every setting, to open and tune it in the window, or "
                       "to draw it again with 'velquin-render FILE'. Without -o, only the project is written."),
        QStringLiteral("FILE%1").arg(QLatin1String(kProjectExtension.data(), qsizetype(kProjectExtension.size())))};
    QCommandLineOption jobs{QStringLiteral("jobs"),
                            QStringLiteral("Processes drawing a batch at once (default: one per core, %1).")
                                .arg(QThread::idealThreadCount()),
                            QStringLiteral("N")};
    // Given to the processes that draw a share of a batch: they split no further and leave the
    // style file's warnings to the process that started them.
    QCommandLineOption batchShare{QStringLiteral("batch-share"), QStringLiteral("A share of a batch.")};
    QCommandLineOption preset{QStringLiteral("preset"),
                              QStringLiteral("Style preset shipped with Velquin: %1. Repeatable, later ones win; "
                                             "applied after --style, and the options given here win over both.")
                                  .arg(presetNames()),
                              QStringLiteral("NAME")};
    QCommandLineOption listPresets{QStringLiteral("list-presets"),
                                   QStringLiteral("Lists the style presets with what each sets, and ends.")};
    QCommandLineOption seriesLabels{QStringLiteral("series-labels"),
                                    QStringLiteral("Text file of 'file label' lines: the series' labels."),
                                    QStringLiteral("FILE")};
    QCommandLineOption phaseName{QStringLiteral("phase-name"),
                                 QStringLiteral("Name written beside the reflection marks of phase N, with the "
                                                "compound's math notation (LaB$_6$). Repeatable."),
                                 QStringLiteral("N=TEXT")};
};

QString description()
{
    return QStringLiteral(
               "Writes the figure of a refined powder-diffraction pattern file as %1, exactly as Velquin's Save Plot "
               "does; given several pattern files, one figure of each. With --data, also the plotted data as CSV, as "
               "Velquin's Export Data writes it.\n\n"
               "Exit status: 0 when every figure is written; 1 when a pattern, a value, a style file or an output is "
               "bad (its message names it; the other figures of a batch are still written); 2 on a usage error, which "
               "includes two patterns that would write one file (nothing is written then). Every file is written "
               "whole or not at all: a failed write (a full disk, a quota) leaves the old file as it was. SIGTERM, "
               "SIGINT and SIGHUP end the whole batch, remove the file being written and end with that signal.")
        .arg(QString::fromStdString(imageTypeNames(ImageKinds::All, " or ")));
}

// Every option, with its help; the figure's values from the tables, each with its default.
void defineOptions(QCommandLineParser& parser, RunOptions& run, const GraphSettings& defaults)
{
    parser.setApplicationDescription(description());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("PATTERN"),
                                 QStringLiteral(
                                     "The pattern files to draw; several make a batch (see -o). Each must be a regular "
                                     "file; - alone reads the pattern from standard input."),
                                 QStringLiteral("PATTERN..."));
    parser.addOption(run.output);
    parser.addOption(run.data);
    parser.addOption(run.dpi);
    parser.addOption(run.style);
    parser.addOption(run.saveProject);
    parser.addOption(run.jobs);
    parser.addOption(run.preset);
    parser.addOption(run.listPresets);
    run.batchShare.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(run.batchShare);
    for (const MainFieldDescriptor& field : kMainFieldTable) {
        const QString help = field.member == &MainFields::maxIntensity
                                 ? withDefault(field.help, plainDecimal(kDefaultMaxIntensity))
                                 : QString::fromLatin1(field.help);
        parser.addOption({optionName(field.name), help, QStringLiteral("TEXT")});
    }
    for (const SettingDescriptor& setting : kSettingTable)
        if (setting.part < 0)
            parser.addOption({optionName(setting.name), settingHelp(setting, (defaults.*setting.member).text()),
                              valueName(setting)});
    for (const CompositeOption& option : kCompositeOptions) {
        QStringList parts, partDefaults;
        for (const SettingDescriptor* setting : partsOf(option)) {
            parts << QString::fromStdString(partName(*setting));
            partDefaults << QString::fromStdString((defaults.*setting->member).text());
        }
        const std::string given = option.defaultText ? option.defaultText
                                                     : partDefaults.join(QLatin1Char(',')).toStdString();
        parser.addOption({optionName(option.option), withDefault(option.help, given), parts.join(QLatin1Char(','))});
    }
    parser.addOption(run.phaseName);
    const SeriesSettings seriesDefaults;
    for (const SeriesSettingDescriptor& setting : seriesSettingTable()) {
        QString help = QString::fromLatin1(setting.help);
        if (help.contains(QLatin1String("%1")))
            help = help.arg(QString::fromStdString(setting.show(seriesDefaults)));
        const QString name = QString::fromLatin1(setting.option).mid(2);
        parser.addOption(setting.valueName ? QCommandLineOption(name, help, QString::fromLatin1(setting.valueName))
                                           : QCommandLineOption(name, help));
        // The labels file goes with the kind of figure: what the patterns are called.
        if (setting.option == std::string_view(kSeriesOption))
            parser.addOption(run.seriesLabels);
    }
    parser.addOption({optionName(kFontName),
                      withDefault(kFontHelp, defaults.initial_font).chopped(1) +
                          QStringLiteral("; any installed family; the window offers %1.").arg(fontChoices()),
                      QStringLiteral("FAMILY")});
    const PlotColors defaultColors;
    for (const ColorDescriptor& color : kColorTable)
        parser.addOption(
            {optionName(color.name), withDefault(color.help, defaultColors.*color.member), QStringLiteral("C")});
}

// What the command line asks for before any value is looked at: the inputs and an output name
// that can be a file to write.
Result<void> checkCommandLine(const QCommandLineParser& parser, const RunOptions& run, bool project)
{
    const QStringList inputs = parser.positionalArguments();
    if (inputs.isEmpty() || (!parser.isSet(run.output) && !parser.isSet(run.saveProject) && !project))
        return said(Error::Kind::Usage, QStringLiteral("usage: velquin-render PATTERN... -o OUT [options], or "
                                                       "velquin-render FIGURE%1 [-o OUT] [options]; see --help")
                                            .arg(QLatin1String(kProjectExtension.data())));
    if (project && inputs.size() > 1)
        return said(Error::Kind::Usage, QStringLiteral("a project is drawn alone, not with other inputs"));
    for (const QCommandLineOption* option : {&run.output, &run.data, &run.saveProject}) {
        if (!parser.isSet(*option))
            continue;
        if (auto name = checkOutputOption(optionFlag(*option).toStdString(),
                                          QFile::encodeName(parser.value(*option)).toStdString());
            !name)
            return said(name.error());
    }
    if (inputs.size() > 1 && inputs.contains(kStandardInput))
        return said(Error::Kind::Usage, QStringLiteral("standard input (-) is drawn alone, not in a batch"));
    return {};
}

// The session of this run: defaults of the reference screen, then the style file, then the
// options as the fields would hold them.
Result<void> applyOptions(const QCommandLineParser& parser, const RunOptions& run, Session& session)
{
    if (parser.isSet(run.style)) {
        auto skipped = session.loadStyle(QFile::encodeName(parser.value(run.style)).toStdString());
        if (!skipped)
            return said(skipped.error());
        if (!parser.isSet(run.batchShare))
            for (const std::string& line : *skipped)
                printWarning(
                    QStringLiteral("%1, %2; skipped").arg(parser.value(run.style), QString::fromStdString(line)));
    }
    for (const QString& name : parser.values(run.preset)) {
        auto skipped = session.applyPreset(name.toStdString());
        if (!skipped)
            return said(skipped.error().kind,
                        QStringLiteral("--preset: ") + QString::fromStdString(skipped.error().message()));
    }
    for (const SettingDescriptor& setting : kSettingTable)
        if (setting.part < 0 && parser.isSet(optionName(setting.name)))
            (session.settings.*setting.member).setText(parser.value(optionName(setting.name)).toStdString());
    for (const CompositeOption& option : kCompositeOptions) {
        if (!parser.isSet(optionName(option.option)))
            continue;
        const auto settings = partsOf(option);
        const QStringList parts = parser.value(optionName(option.option)).split(QLatin1Char(','));
        // Where a part left empty means "none", an empty part would turn the whole option off
        // without a word: such an option takes every part.
        const bool takesEveryPart =
            std::any_of(settings.begin(), settings.end(), [](const SettingDescriptor* s) { return mayBeEmpty(*s); });
        const bool partLeftOut =
            std::any_of(parts.begin(), parts.end(), [](const QString& part) { return part.trimmed().isEmpty(); });
        if (std::size_t(parts.size()) != settings.size() || (takesEveryPart && partLeftOut)) {
            QStringList names;
            for (const SettingDescriptor* setting : settings)
                names << QString::fromStdString(partName(*setting));
            return said(Error::Kind::Usage, QStringLiteral("%1 takes %2 numbers: %3")
                                                .arg(QLatin1String(option.option))
                                                .arg(settings.size())
                                                .arg(names.join(QLatin1Char(','))));
        }
        for (const SettingDescriptor* setting : settings)
            (session.settings.*setting->member).setText(parts[setting->part].toStdString());
    }
    for (const QString& given : parser.values(run.phaseName)) {
        const qsizetype equals = given.indexOf(QLatin1Char('='));
        auto named = readPhaseName(given.left(equals).toStdString(), given.mid(equals + 1).toStdString());
        if (equals < 0 || !named)
            return said(Error::Kind::Input,
                        QStringLiteral("--phase-name: '%1' must be N=TEXT with N a phase number from %2 to %3")
                            .arg(QString::fromStdString(shownText(given.toStdString())))
                            .arg(kFirstNamedPhase)
                            .arg(kLastNamedPhase));
        if (named->second.empty())
            session.settings.phase_names.erase(named->first);
        else
            session.settings.phase_names[named->first] = named->second;
    }
    if (parser.isSet(optionName(kFontName)))
        session.settings.initial_font = parser.value(optionName(kFontName)).toStdString();
    for (const ColorDescriptor& color : kColorTable) {
        if (!parser.isSet(optionName(color.name)))
            continue;
        if (auto stored = session.setColor(color.member, parser.value(optionName(color.name)).toStdString()); !stored)
            return said(stored.error());
    }
    for (const MainFieldDescriptor& field : kMainFieldTable)
        if (parser.isSet(optionName(field.name)))
            session.fields.*field.member = parser.value(optionName(field.name)).toStdString();
    return {};
}

// Every value checked as the window's fields are, before anything is drawn: the resolution to
// draw at, or the refusal.
Result<int> checkValues(const QCommandLineParser& parser, const RunOptions& run, const Session& session,
                        const QString& output, const std::string& projectResolution)
{
    if (auto ranges = checkRangeFields(session.fields); !ranges)
        return ranges.error();
    const auto figure = checkGraphSettings(session.settings, DrawingKind::PatternPlot);
    if (!figure)
        return figure.error();
    if (auto colors = checkPlotColors(session.colors); !colors)
        return colors.error();
    if (const std::string small = smallTextWarning(*figure, DrawingKind::PatternPlot, &FieldName::option);
        !small.empty() && !parser.isSet(run.batchShare))
        printWarning(QString::fromStdString(small));
    if (const QString standIn = fontStandIn(figure->font_family); !standIn.isEmpty() && !parser.isSet(run.batchShare))
        (isMetricTwin(figure->font_family, standIn.toStdString()) ? printNote : printWarning)(
            QString::fromStdString(fontStandInNote(figure->font_family, standIn.toStdString())));
    auto given = parser.isSet(run.dpi) ? std::optional(parser.value(run.dpi).toStdString()) : std::nullopt;
    if (!given && !projectResolution.empty())
        given = projectResolution;
    return exportResolution(imageFormatForPath(output.toStdString()), given, *figure);
}

// How the series is drawn: `base`, with what its options say instead.
Result<SeriesSettings> seriesSettings(const QCommandLineParser& parser, SeriesSettings base)
{
    for (const SeriesSettingDescriptor& setting : seriesSettingTable()) {
        const QString name = QString::fromLatin1(setting.option).mid(2);
        if (!parser.isSet(name))
            continue;
        const std::string text = setting.valueName ? parser.value(name).toStdString() : std::string("yes");
        if (auto taken = setting.take(base, text, setting.option); !taken)
            return taken.error();
    }
    return base;
}

// The files the run reads besides its patterns, which no output may replace.
std::vector<OtherInput> otherInputsOf(const QCommandLineParser& parser, const RunOptions& run)
{
    std::vector<OtherInput> inputs;
    for (const QCommandLineOption* option : {&run.style, &run.seriesLabels})
        if (parser.isSet(*option))
            inputs.push_back({QStringLiteral("--") + option->names().front(), parser.value(*option)});
    return inputs;
}

// What the run draws: what its command line names, or the project given, with the options given
// winning over the project's.
struct RunFigure {
    QStringList inputs;  // the patterns, or the series' files or folder
    bool drawsSeries = false;
    SeriesSettings series;
    std::string labels;      // the series' labels file; empty for none
    QString output;          // empty when only the project is written
    std::string resolution;  // the project's, for when --dpi is not given
    std::vector<OtherInput> otherInputs;
};

QString decoded(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

Result<RunFigure> runFigure(const QCommandLineParser& parser, const RunOptions& run,
                            const std::optional<Project>& project)
{
    RunFigure figure;
    SeriesSettings base;
    if (project) {
        const QString projectPath = parser.positionalArguments().front();
        const ProjectSource& source = project->source;
        figure.drawsSeries = source.isSeries();
        if (!source.pattern.empty())
            figure.inputs << decoded(source.pattern);
        if (!source.series_folder.empty())
            figure.inputs << decoded(source.series_folder);
        for (const std::string& file : source.series_files)
            figure.inputs << decoded(file);
        if (figure.inputs.isEmpty())
            return Error::plain(Error::Kind::Input, QStringLiteral("%1 names no pattern and no series to draw")
                                                        .arg(projectPath)
                                                        .toStdString());
        figure.labels = source.series_labels;
        base = project->series;
        figure.resolution = project->exported.resolution;
        figure.otherInputs.push_back({QStringLiteral("the project"), projectPath});
        if (!figure.labels.empty())
            figure.otherInputs.push_back({QStringLiteral("the project's labels"), decoded(figure.labels)});
        // Without -o, the project's figure beside it, in the type it was last exported as.
        const QString format =
            project->exported.format.empty()
                ? QString::fromLatin1(kDefaultImageExtension.data(), qsizetype(kDefaultImageExtension.size()))
                : QString::fromStdString(project->exported.format);
        figure.output = parser.isSet(run.output)
                            ? parser.value(run.output)
                            : projectPath.chopped(qsizetype(kProjectExtension.size())) + QLatin1Char('.') + format;
    } else {
        figure.inputs = parser.positionalArguments();
        figure.output = parser.value(run.output);
    }
    figure.drawsSeries = figure.drawsSeries || parser.isSet(QString::fromLatin1(kSeriesOption).mid(2));
    auto series = seriesSettings(parser, base);
    if (!series)
        return series.error();
    figure.series = *series;
    if (parser.isSet(run.seriesLabels))
        figure.labels = QFile::encodeName(parser.value(run.seriesLabels)).toStdString();
    for (OtherInput& other : otherInputsOf(parser, run))
        figure.otherInputs.push_back(std::move(other));
    return figure;
}

// The project of the figure the run draws, and where it goes; refused before anything is drawn
// when the run draws no single figure. Its paths are the inputs as given.
struct ProjectToSave {
    std::string path;
    Project project;
};

Result<ProjectToSave> projectOfRun(const QCommandLineParser& parser, const RunOptions& run, const Session& session,
                                   const RunFigure& figure)
{
    std::string path = QFile::encodeName(parser.value(run.saveProject)).toStdString();
    // As an image without an extension gets the default one.
    if (!isProjectPath(path))
        path += kProjectExtension;
    Project project;
    if (figure.drawsSeries) {
        std::vector<std::string> paths;
        for (const QString& input : figure.inputs)
            paths.push_back(QFile::encodeName(input).toStdString());
        if (paths.size() == 1 && QFileInfo(figure.inputs.front()).isDir())
            project.source.series_folder = paths.front();
        else
            project.source.series_files = std::move(paths);
        project.source.series_labels = figure.labels;
    } else if (figure.inputs.size() == 1 && figure.inputs.front() != kStandardInput) {
        project.source.pattern = QFile::encodeName(figure.inputs.front()).toStdString();
    } else {
        return said(Error::Kind::Usage, QStringLiteral("--save-project: a project keeps one figure, of one pattern "
                                                       "file or of one series; this run draws %1")
                                            .arg(figure.inputs.front() == kStandardInput
                                                     ? QStringLiteral("standard input")
                                                     : QStringLiteral("%1 figures").arg(figure.inputs.size())));
    }
    project.fields = session.fields;
    project.settings = session.settings;
    project.colors = session.colors;
    project.series = figure.series;
    if (!figure.output.isEmpty()) {
        const std::string name = fileNameOfPath(imagePathWithExtension(QFile::encodeName(figure.output).toStdString()));
        project.exported.format = name.substr(name.rfind('.') + 1);
    }
    if (parser.isSet(run.dpi))
        project.exported.resolution = parser.value(run.dpi).toStdString();
    else
        project.exported.resolution = figure.resolution;
    for (const QString& input : figure.inputs)
        if (QFileInfo(input).exists() &&
            QFileInfo(input).canonicalFilePath() == QFileInfo(decoded(path)).canonicalFilePath())
            return said(Error::Kind::Usage,
                        QStringLiteral("--save-project: %1 is an input; nothing written").arg(input));
    return ProjectToSave{path, std::move(project)};
}

// The series a run draws: its files in their order, and their names as given.
struct RunSeries {
    SeriesOrder order;
    QStringList inputs;
};

// The run's series: the files given, or one folder's pattern files as Open Series Folder takes
// them, in the order their names or labels give. A refusal is returned, not said.
Result<RunSeries> seriesOfRun(const RunFigure& figure)
{
    LabelsFile labels;
    if (!figure.labels.empty()) {
        auto read = readLabelsFile(figure.labels);
        if (!read)
            return Error::plain(read.error().kind, "--series-labels: " + read.error().message());
        labels = std::move(read).value();
    }
    std::vector<std::string> paths;
    for (const QString& input : figure.inputs)
        paths.push_back(QFile::encodeName(input).toStdString());
    if (paths.size() == 1 && QFileInfo(figure.inputs.front()).isDir()) {
        auto files = seriesFilesIn(paths.front());
        if (!files)
            return files.error();
        paths = std::move(files).value();
    }
    RunSeries series;
    for (const std::string& path : paths)
        series.inputs << decoded(path);
    auto order = orderSeries(paths, labels);
    if (!order)
        return order.error();
    series.order = std::move(order).value();
    return series;
}

// Draws the run's figure of a series.
Result<void> drawSeries(Session session, const RunFigure& figure, const OutputTemplate& outputTemplate, int resolution,
                        ReadAhead* ahead)
{
    useSeriesAxes(session.settings);
    if (outputTemplate.hasFields())
        return said(Error::Kind::Usage, QStringLiteral("-o: a series is one figure; its name takes no {fields}"));
    auto series = seriesOfRun(figure);
    if (!series)
        return said(series.error());
    for (const std::string& unused : series->order.unusedLabels)
        printWarning(QString::fromStdString(unused));
    const QStringList& inputs = series->inputs;
    const QString output =
        QString::fromStdString(imagePathWithExtension(QFile::encodeName(figure.output).toStdString()));
    const std::vector<BatchJob> written{{inputs.front(), output, {}, {}}};
    for (const QString& input : inputs)
        if (QFileInfo(input).exists() && QFileInfo(input).canonicalFilePath() == QFileInfo(output).canonicalFilePath())
            return said(Error::Kind::Usage, QStringLiteral("-o: %1 would be written over the input %2; nothing written")
                                                .arg(output, input));
    if (const auto clash = findClash(written, outputTemplate, nullptr, figure.otherInputs); !clash)
        return said(clash.error().kind, QStringLiteral("-o: ") + QString::fromStdString(clash.error().message()) +
                                            QLatin1String("; nothing written"));
    if (const std::vector<Error> unwritable = unwritableOutputs(written); !unwritable.empty()) {
        for (const Error& problem : unwritable)
            said(problem);
        return unwritable.front();
    }
    return renderSeries(session, figure.series, series->order, output, resolution, ahead);
}

// The options of this run again, each as --name=value (a repeated one once a value, in order),
// for the processes that draw a share of a batch; the inputs are left out.
QStringList optionsOfThisRun(const QCommandLineParser& parser, const QStringList& leftOut)
{
    QStringList options;
    QStringList done;
    for (const QString& name : parser.optionNames()) {
        const QString longName = name == QLatin1String("o") ? QStringLiteral("output") : name;
        if (leftOut.contains(longName) || done.contains(longName))
            continue;
        done << longName;
        for (const QString& value : parser.values(name))
            options << QStringLiteral("--%1=%2").arg(longName, value);
    }
    return options;
}

// Draws the batch: this process the first share, one more process of this program each other share.
// Each figure not written is said as its share finds it.
Result<void> drawBatch(const QCommandLineParser& parser, const RunOptions& run, const Session& session,
                       const std::vector<BatchJob>& batch, int processes, int resolution, ReadAhead* ahead)
{
    const bool isShare = parser.isSet(run.batchShare);
    const auto shares = splitIntoShares(batch, isShare ? 1 : processes);
    const QStringList shareOptions =
        optionsOfThisRun(parser, {run.jobs.names().front(), run.batchShare.names().front()}) +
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
    const bool nameInputs = parser.positionalArguments().size() > 1 || isShare;
    int failed = 0;
    for (const auto* share : drawnHere)
        failed += renderJobs(session, *share, resolution, nameInputs, refusalText, ahead);
    for (ShareProcess& other : others) {
        auto finished = other.finish();
        if (!finished)
            said(finished.error());
        failed += finished && *finished ? 0 : 1;
    }
    if (failed > 0)
        return Error::plain(Error::Kind::Input, "not every figure of the batch was written");
    return {};
}

// The whole run, each failure said as it is found.
Result<void> render(const QStringList& arguments, ReadAhead* ahead)
{
    const GraphSettings defaults = GraphSettings::forScreen(kReferenceScreenWidth, kReferenceScreenHeight);
    QCommandLineParser parser;
    RunOptions run;
    defineOptions(parser, run, defaults);
    if (!parser.parse(arguments))
        return usageError(QLatin1String(kRenderProgram), parser.errorText());
    if (answerHelpOrVersion(parser, QLatin1String(kRenderProgram)))
        return {};
    if (parser.isSet(run.listPresets)) {
        listPresets();
        return {};
    }
    // A project given alone: its figure, with the options given winning over its settings.
    std::optional<Project> project;
    const QStringList given = parser.positionalArguments();
    const bool projectGiven = given.size() >= 1 && isProjectPath(QFile::encodeName(given.front()).toStdString());
    if (auto commandLine = checkCommandLine(parser, run, projectGiven); !commandLine)
        return commandLine;
    if (projectGiven) {
        auto read = readProjectFile(QFile::encodeName(given.front()).toStdString());
        if (!read)
            return said(read.error());
        if (!parser.isSet(run.batchShare))
            for (const std::string& line : read->skipped)
                printWarning(QStringLiteral("%1, %2; skipped").arg(given.front(), QString::fromStdString(line)));
        project = std::move(read).value();
    }
    auto figure = runFigure(parser, run, project);
    if (!figure)
        return said(figure.error());
    std::optional<OutputTemplate> outputTemplate;
    if (!figure->output.isEmpty()) {
        auto parsed = OutputTemplate::parse(figure->output);
        if (!parsed)
            return said(parsed.error().kind, QString::fromStdString(parsed.error().message()));
        outputTemplate = std::move(parsed).value();
    }
    std::optional<OutputTemplate> dataTemplate;
    if (parser.isSet(run.data)) {
        auto parsed = OutputTemplate::parse(parser.value(run.data), optionFlag(run.data));
        if (!parsed)
            return said(parsed.error().kind, QString::fromStdString(parsed.error().message()));
        dataTemplate = std::move(parsed).value();
    }
    endCleanlyOnSignals();
    int processes = QThread::idealThreadCount();
    if (parser.isSet(run.jobs)) {
        auto count = checkProcessCount("--jobs", parser.value(run.jobs).toStdString());
        if (!count)
            return said(count.error());
        processes = *count;
    }

    Session session(defaults);
    if (project) {
        session.settings = project->settings;
        session.colors = project->colors;
        session.fields = project->fields;
    }
    if (auto applied = applyOptions(parser, run, session); !applied)
        return applied;
    const auto resolution = checkValues(parser, run, session, figure->output, figure->resolution);
    if (!resolution)
        return said(resolution.error());
    std::optional<ProjectToSave> toSave;
    if (parser.isSet(run.saveProject)) {
        auto planned = projectOfRun(parser, run, session, *figure);
        if (!planned)
            return planned.error();
        toSave = std::move(planned).value();
    }
    // The project once its figure is written: it never names a figure that failed.
    const auto thenProject = [&](Result<void> drawn) -> Result<void> {
        if (!drawn || !toSave)
            return drawn;
        if (auto written = writeProjectFile(toSave->path, toSave->project); !written)
            return said(written.error());
        return {};
    };
    if (!outputTemplate)
        return thenProject({});

    if (figure->drawsSeries) {
        if (dataTemplate)
            return said(Error::Kind::Usage,
                        QStringLiteral("--data writes the points of single patterns; a series writes none"));
        return thenProject(drawSeries(session, *figure, *outputTemplate, *resolution, ahead));
    }

    const OutputTemplate* data = dataTemplate ? &*dataTemplate : nullptr;
    const std::vector<BatchJob> batch = planBatch(figure->inputs, *outputTemplate, data);
    if (const auto clash = findClash(batch, *outputTemplate, data, figure->otherInputs); !clash)
        return said(clash.error().kind,
                    QString::fromStdString(clash.error().message()) + QLatin1String("; nothing written"));
    if (const std::vector<Error> unwritable = unwritableOutputs(batch); !unwritable.empty()) {
        for (const Error& problem : unwritable)
            said(problem);
        return said(Error::Kind::File, QStringLiteral("nothing written"));
    }
    return thenProject(drawBatch(parser, run, session, batch, processes, *resolution, ahead));
}

}  // namespace

ReadingPlan readingOfRun(const QStringList& arguments)
{
    const GraphSettings defaults = GraphSettings::forScreen(kReferenceScreenWidth, kReferenceScreenHeight);
    QCommandLineParser parser;
    RunOptions run;
    defineOptions(parser, run, defaults);
    // Nothing is said here: the run itself finds and says what is wrong with its command line.
    if (!parser.parse(arguments) || parser.isSet(run.batchShare) || parser.isSet(run.listPresets) ||
        parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")) ||
        parser.isSet(QStringLiteral("version")))
        return {};
    const QStringList given = parser.positionalArguments();
    std::optional<Project> project;
    if (given.size() == 1 && isProjectPath(QFile::encodeName(given.front()).toStdString())) {
        auto read = readProjectFile(QFile::encodeName(given.front()).toStdString());
        if (!read)
            return {};
        project = std::move(read).value();
    }
    auto figure = runFigure(parser, run, project);
    if (!figure || figure->output.isEmpty())
        return {};
    ReadingPlan plan;
    if (figure->drawsSeries) {
        auto series = seriesOfRun(*figure);
        if (series)
            plan.series = std::move(series->order);
        plan.value = figure->series.value;
        plan.withCalculated = readsCalculated(figure->series);
    } else if (figure->inputs.size() == 1) {
        plan.pattern = QFile::encodeName(figure->inputs.front()).toStdString();
    }
    return plan;
}

int runRenderCommand(const QStringList& arguments, ReadAhead* ahead)
{
    return exitStatusOf(render(arguments, ahead));
}

}  // namespace velquin
