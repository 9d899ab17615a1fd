#include "render/RenderCommand.h"

#include "base/ShownText.h"
#include "base/WholeFile.h"
#include "cli/CommandLine.h"
#include "draw/FontResolver.h"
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
#include "session/ExportPlan.h"
#include "session/ExportTarget.h"
#include "session/InputChecks.h"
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
    QCommandLineOption series{QStringLiteral("series"),
                              QStringLiteral("Draws all the PATTERNs, or the pattern files (*.txt) of one folder given "
                                             "instead, as one figure of a series (a temperature or in-situ "
                                             "run): 'map' (angle across, label up, intensity as colour) or 'waterfall' "
                                             "(stacked curves). A pattern's label is the last number in its file name, "
                                             "or comes from --series-labels; the patterns go by label, else by name. "
                                             "One that cannot be read is named and left out (exit status 1)."),
                              QStringLiteral("KIND")};
    QCommandLineOption seriesLabels{QStringLiteral("series-labels"),
                                    QStringLiteral("Text file of 'file label' lines: the series' labels."),
                                    QStringLiteral("FILE")};
    QCommandLineOption seriesTitle{QStringLiteral("series-title"),
                                   QStringLiteral(
                                       "Title of the labels (the map's label axis), with the compound's math "
                                       "notation, e.g. 'Temperature (K)'."),
                                   QStringLiteral("TEXT")};
    QCommandLineOption seriesValue{QStringLiteral("series-value"),
                                   QStringLiteral(
                                       "What the series shows: observed (default), calculated or difference."),
                                   QStringLiteral("WHAT")};
    QCommandLineOption seriesScale{QStringLiteral("series-scale"),
                                   QStringLiteral("100 % of the scale: each pattern's own highest point (pattern, "
                                                  "default) or the whole series' (global)."),
                                   QStringLiteral("SCALE")};
    QCommandLineOption seriesIntensity{QStringLiteral("series-intensity"),
                                       QStringLiteral("The map's colour in proportion to the intensity (linear, "
                                                      "default) or to its square root (sqrt)."),
                                       QStringLiteral("SCALE")};
    QCommandLineOption colormap{QStringLiteral("colormap"),
                                QStringLiteral("Colour map of a series: viridis (default), cividis (for colour-blind "
                                               "readers) or grey."),
                                QStringLiteral("NAME")};
    QCommandLineOption seriesStep{QStringLiteral("series-step"),
                                  QStringLiteral("The waterfall's shift between neighbouring curves, in percent "
                                                 "(default %1).")
                                      .arg(kDefaultWaterfallStep),
                                  QStringLiteral("PERCENT")};
    QCommandLineOption seriesCalculated{QStringLiteral("series-calculated"),
                                        QStringLiteral("The waterfall draws each calculated curve too, dashed.")};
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
    for (const QCommandLineOption* option :
         {&run.series, &run.seriesLabels, &run.seriesTitle, &run.seriesValue, &run.seriesScale, &run.seriesIntensity,
          &run.colormap, &run.seriesStep, &run.seriesCalculated})
        parser.addOption(*option);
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
Result<void> checkCommandLine(const QCommandLineParser& parser, const RunOptions& run)
{
    const QStringList inputs = parser.positionalArguments();
    if (inputs.isEmpty() || !parser.isSet(run.output))
        return said(Error::Kind::Usage,
                    QStringLiteral("usage: velquin-render PATTERN... -o OUT [options]; see --help"));
    for (const QCommandLineOption* option : {&run.output, &run.data}) {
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
Result<int> checkValues(const QCommandLineParser& parser, const RunOptions& run, const Session& session)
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
        printWarning(QString::fromStdString(fontStandInNote(figure->font_family, standIn.toStdString())));
    const auto given = parser.isSet(run.dpi) ? std::optional(parser.value(run.dpi).toStdString()) : std::nullopt;
    return exportResolution(imageFormatForPath(parser.value(run.output).toStdString()), given, *figure);
}

// One of the words an option takes, or the refusal listing them.
template <typename T>
Result<T> chooseWord(const QCommandLineParser& parser, const QCommandLineOption& option, T fallback,
                     std::initializer_list<std::pair<const char*, T>> words)
{
    if (!parser.isSet(option))
        return fallback;
    const QString given = parser.value(option);
    QStringList names;
    for (const auto& [word, value] : words) {
        if (given == QLatin1String(word))
            return value;
        names << QLatin1String(word);
    }
    return Error{"--" + option.names().front().toStdString(), given.toStdString(),
                 "is not one of " + names.join(QStringLiteral(", ")).toStdString()};
}

// How the series is drawn, from its options.
Result<SeriesSettings> seriesSettings(const QCommandLineParser& parser, const RunOptions& run)
{
    SeriesSettings series;
    auto kind = parser.isSet(run.series) ? seriesKindNamed(parser.value(run.series).toStdString(), "--series")
                                         : Result<SeriesKind>(SeriesKind::Map);
    auto value = chooseWord(parser, run.seriesValue, SeriesValue::Observed,
                            {{"observed", SeriesValue::Observed},
                             {"calculated", SeriesValue::Calculated},
                             {"difference", SeriesValue::Difference}});
    auto scale = chooseWord(parser, run.seriesScale, SeriesScale::EachPattern,
                            {{"pattern", SeriesScale::EachPattern}, {"global", SeriesScale::Global}});
    auto intensity = chooseWord(parser, run.seriesIntensity, SeriesIntensity::Linear,
                                {{"linear", SeriesIntensity::Linear}, {"sqrt", SeriesIntensity::SquareRoot}});
    if (!kind)
        return kind.error();
    if (!value)
        return value.error();
    if (!scale)
        return scale.error();
    if (!intensity)
        return intensity.error();
    series.kind = *kind;
    series.value = *value;
    series.scale = *scale;
    series.intensity = *intensity;
    if (parser.isSet(run.colormap)) {
        auto map = ColorMap::named(parser.value(run.colormap).toStdString());
        if (!map)
            return Error{"--colormap", parser.value(run.colormap).toStdString(), map.error().reason};
        series.colorMap = std::string((*map)->name());
    }
    if (parser.isSet(run.seriesStep)) {
        auto step = readWaterfallStep(parser.value(run.seriesStep).toStdString(), "--series-step");
        if (!step)
            return step.error();
        series.step = *step;
    }
    series.calculated = parser.isSet(run.seriesCalculated);
    series.title = parser.value(run.seriesTitle).toStdString();
    return series;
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

// Draws the inputs as one series figure.
Result<void> drawSeries(const QCommandLineParser& parser, const RunOptions& run, Session session,
                        const OutputTemplate& outputTemplate, int resolution)
{
    useSeriesAxes(session.settings);
    if (outputTemplate.hasFields())
        return said(Error::Kind::Usage, QStringLiteral("-o: a series is one figure; its name takes no {fields}"));
    auto series = seriesSettings(parser, run);
    if (!series)
        return said(series.error());
    LabelsFile labels;
    if (parser.isSet(run.seriesLabels)) {
        auto read = readLabelsFile(QFile::encodeName(parser.value(run.seriesLabels)).toStdString());
        if (!read)
            return said(read.error().kind,
                        QStringLiteral("--series-labels: ") + QString::fromStdString(read.error().message()));
        labels = std::move(read).value();
    }
    // One folder given: its pattern files, as Open Series Folder takes them.
    std::vector<std::string> paths;
    for (const QString& input : parser.positionalArguments())
        paths.push_back(QFile::encodeName(input).toStdString());
    if (paths.size() == 1 && QFileInfo(parser.positionalArguments().front()).isDir()) {
        auto files = seriesFilesIn(paths.front());
        if (!files)
            return said(files.error());
        paths = std::move(files).value();
    }
    QStringList inputs;
    for (const std::string& path : paths)
        inputs << QFile::decodeName(QByteArray::fromStdString(path));
    auto order = orderSeries(paths, labels);
    if (!order)
        return said(order.error());
    for (const std::string& unused : order->unusedLabels)
        printWarning(QString::fromStdString(unused));
    const QString output =
        QString::fromStdString(imagePathWithExtension(QFile::encodeName(parser.value(run.output)).toStdString()));
    const std::vector<BatchJob> written{{inputs.front(), output, {}, {}}};
    for (const QString& input : inputs)
        if (QFileInfo(input).exists() && QFileInfo(input).canonicalFilePath() == QFileInfo(output).canonicalFilePath())
            return said(Error::Kind::Usage, QStringLiteral("-o: %1 would be written over the input %2; nothing written")
                                                .arg(output, input));
    if (const auto clash = findClash(written, outputTemplate, nullptr, otherInputsOf(parser, run)); !clash)
        return said(clash.error().kind, QStringLiteral("-o: ") + QString::fromStdString(clash.error().message()) +
                                            QLatin1String("; nothing written"));
    if (const std::vector<Error> unwritable = unwritableOutputs(written); !unwritable.empty()) {
        for (const Error& problem : unwritable)
            said(problem);
        return unwritable.front();
    }
    return renderSeries(session, *series, *order, output, resolution);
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
                       const std::vector<BatchJob>& batch, int processes, int resolution)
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
        failed += renderJobs(session, *share, resolution, nameInputs, refusalText);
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
Result<void> render(const QStringList& arguments)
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
    if (auto commandLine = checkCommandLine(parser, run); !commandLine)
        return commandLine;
    const auto outputTemplate = OutputTemplate::parse(parser.value(run.output));
    if (!outputTemplate)
        return said(outputTemplate.error().kind, QString::fromStdString(outputTemplate.error().message()));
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
    if (auto applied = applyOptions(parser, run, session); !applied)
        return applied;
    const auto resolution = checkValues(parser, run, session);
    if (!resolution)
        return said(resolution.error());

    if (parser.isSet(run.series)) {
        if (dataTemplate)
            return said(Error::Kind::Usage,
                        QStringLiteral("--data writes the points of single patterns; a series writes none"));
        return drawSeries(parser, run, session, *outputTemplate, *resolution);
    }

    const OutputTemplate* data = dataTemplate ? &*dataTemplate : nullptr;
    const std::vector<BatchJob> batch = planBatch(parser.positionalArguments(), *outputTemplate, data);
    if (const auto clash = findClash(batch, *outputTemplate, data, otherInputsOf(parser, run)); !clash)
        return said(clash.error().kind,
                    QString::fromStdString(clash.error().message()) + QLatin1String("; nothing written"));
    if (const std::vector<Error> unwritable = unwritableOutputs(batch); !unwritable.empty()) {
        for (const Error& problem : unwritable)
            said(problem);
        return said(Error::Kind::File, QStringLiteral("nothing written"));
    }
    return drawBatch(parser, run, session, batch, processes, *resolution);
}

}  // namespace

int runRenderCommand(const QStringList& arguments)
{
    return exitStatusOf(render(arguments));
}

}  // namespace velquin
