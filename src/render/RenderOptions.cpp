// SPDX-License-Identifier: GPL-3.0-or-later

#include "render/RenderOptions.h"

#include "cli/PathText.h"
#include "draw/FontResolver.h"
#include "figure/SettingTable.h"
#include "pattern/NumberParse.h"
#include "render/RenderManual.h"
#include "render/RenderMessages.h"
#include "series/SeriesSettingTable.h"
#include "session/DataExport.h"
#include "session/ExportTarget.h"
#include "session/StyleFile.h"
#include "session/StylePresets.h"

#include <QTextStream>

#include <algorithm>

namespace velquin {

namespace {

// The parser's name of an option as messages give it: "width" for "--width".
QString optionName(const char* option)
{
    // Skips the first two characters unchecked, so the text must start with two dashes. The parser
    // declares and looks up long names without them.
    return QString::fromLatin1(option + 2);
}

// Settings, main fields and colours are named by a FieldName, whose option member still has its
// dashes.
QString optionName(const FieldName& name)
{
    return optionName(name.option);
}

// Adds the full stop itself, so the help text passed in must come without one: "Width" and "8"
// give "Width (default 8).". Both places are filled by one arg() call, so a "%2" inside the help
// text would not be taken for a place.
QString withDefault(const char* help, const std::string& value)
{
    return QStringLiteral("%1 (default %2).").arg(QString::fromLatin1(help), QString::fromStdString(value));
}

// A setting's help line: its words if it takes any, and its default unless that is empty (the
// help says what empty means).
QString settingHelp(const SettingDescriptor& setting, const std::string& value)
{
    QString help = QString::fromUtf8(setting.help);
    // Only a pure choice lists its words here. A number that also takes words shows them through
    // valueName() instead.
    if (setting.unit == SettingUnit::Choice) {
        QStringList words;
        for (std::string_view word : choiceWords(setting))
            words << QString::fromUtf8(word.data(), qsizetype(word.size()));
        help += QStringLiteral(": ") + words.join(QStringLiteral(", "));
    }
    // An empty default would read "(default )", so only the full stop is added.
    if (value.empty())
        return help + QLatin1Char('.');
    return QStringLiteral("%1 (default %2).").arg(help, QString::fromStdString(value));
}

// The most words an option's value name spells out, which keeps the help's column narrow.
constexpr std::size_t kValueNameWords = 2;

// What an option's value is called in the help.
QString valueName(const SettingDescriptor& setting)
{
    // Units other than Text and Choice count as numbers and go on to the name built below.
    switch (setting.unit) {
    case SettingUnit::Text: return QStringLiteral("TEXT");
    case SettingUnit::Choice: return QStringLiteral("WORD");
    default: break;
    }
    // A number that takes words too: "N|auto"; "N|NAME" where the help lists many names.
    QString name = QStringLiteral("N");
    // Three or more words give "N|NAME". Two words, say "a" and "b", give "N|a|b", and a setting
    // without words stays "N".
    if (choiceWords(setting).size() > kValueNameWords)
        return name + QStringLiteral("|NAME");
    for (std::string_view word : choiceWords(setting))
        name += QLatin1Char('|') + QString::fromUtf8(word.data(), qsizetype(word.size()));
    return name;
}

// Fills the place in the font option's help that says what the window offers.
QString fontChoices()
{
    QStringList choices;
    for (std::string_view option : kFontOptions)
        choices << QString::fromUtf8(option.data(), qsizetype(option.size()));
    return choices.join(QStringLiteral(", "));
}

QString description()
{
    return QStringLiteral(
               "Writes the figure of a refined powder-diffraction pattern file as %1, exactly as Velquin's Save Plot "
               "does; given several pattern files, one figure of each. With --data, also the plotted data as CSV, as "
               "Velquin's Export Data writes it.\n\n"
               "Every file is written whole or not at all: a failed write (a full disk, a quota) leaves the old file "
               "as it was.")
        .arg(QString::fromStdString(imageTypeNames(ImageKinds::All, " or ")));
}

QString exitStatus()
{
    return QStringLiteral(
        "0 when every figure is written; 1 when a pattern, a value, a style file or an output is bad (its message "
        "names it; the other figures of a batch are still written); 2 on a usage error, which includes two patterns "
        "that would write one file (nothing is written then). SIGTERM, SIGINT and SIGHUP end the whole batch, remove "
        "the file being written and end with that signal.");
}

// The extension without its dot: "velquin".
QString bareExtension(std::string_view extension)
{
    // Cuts the first character whatever it is, so the extension must not be empty: substr(1)
    // throws on an empty view.
    return QString::fromLatin1(extension.substr(1).data(), qsizetype(extension.size() - 1));
}

QStringList imageExtensions()
{
    // Extensions are taken as the format table spells them, with nothing cut off. A format may
    // list an empty one, which is left out because there is nothing to offer for it.
    QStringList extensions;
    for (const ImageFormatInfo& format : kImageFormats)
        for (std::string_view extension : format.extensions)
            if (!extension.empty())
                extensions << QString::fromLatin1(extension.data(), qsizetype(extension.size()));
    return extensions;
}

// Works for any range whose elements convert to std::string_view, so the setting tables and the
// series table can both pass their own kind of word list.
template <typename Words>
QStringList wordList(const Words& words)
{
    QStringList list;
    for (const auto& word : words)
        list << QString::fromUtf8(std::string_view(word).data(), qsizetype(std::string_view(word).size()));
    return list;
}

// velquin-render's command line: every option with its help, the figure's values from the
// tables, each with its default. --help, the manual page and the completion are made from it.
ProgramReference renderReference(const RunOptions& run, const GraphSettings& defaults)
{
    // Starts from the manual's reference. The assignments below replace its fields, while the
    // options are appended to its list, so the order of the push_back calls is the order in the
    // reference.
    ProgramReference program = renderManual();
    program.program = QLatin1String(kRenderProgram);
    program.description = description();
    program.exitStatus = exitStatus();
    program.argumentsName = QStringLiteral("PATTERN");
    program.argumentsSyntax = QStringLiteral("PATTERN...");
    program.argumentsHelp = QStringLiteral("The pattern files to draw; several make a batch (see -o). Each must be a "
                                           "regular file; - alone reads the pattern from standard input.");
    std::vector<ListedOption>& options = program.options;
    // The members of an entry are the option, the words its value may take, whether the value is a
    // file, and the extensions such a file may have.
    options.push_back({run.output, {}, true, imageExtensions()});
    options.push_back({run.data, {}, true, {bareExtension(kDataExtension)}});
    options.push_back({run.dpi});
    options.push_back({run.style, {}, true, {bareExtension(kStyleExtension)}});
    options.push_back({run.saveProject, {}, true, {bareExtension(kProjectExtension)}});
    options.push_back({run.jobs});
    options.push_back({run.preset, presetNames()});
    options.push_back({run.listPresets});
    options.push_back({run.strict});
    for (const MainFieldDescriptor& field : kMainFieldTable) {
        // Of the main fields only the highest intensity shows a default, so it is told apart by
        // its member pointer. The other help texts are used exactly as the table has them, and no
        // full stop is added.
        const QString help = field.member == &MainFields::maxIntensity
                                 ? withDefault(field.help, plainDecimal(kDefaultMaxIntensity))
                                 : QString::fromLatin1(field.help);
        options.push_back({{optionName(field.name), help, QStringLiteral("TEXT")}});
    }
    // A setting whose part is 0 or more belongs to a composite option and is left out here.
    // requestOf() makes the same test, and the two must agree, or it would ask the parser about an
    // option that was never declared.
    for (const SettingDescriptor& setting : kSettingTable)
        if (setting.part < 0)
            options.push_back({{optionName(setting.name), settingHelp(setting, (defaults.*setting.member).text()),
                                valueName(setting)},
                               wordList(choiceWords(setting))});
    // One option sets several settings at once. With parts "a" and "b" whose defaults are 1 and 2,
    // its value is called "a,b" and its help ends in "(default 1,2).".
    for (const CompositeOption& option : kCompositeOptions) {
        QStringList parts, partDefaults;
        for (const SettingDescriptor* setting : partsOf(option)) {
            parts << QString::fromStdString(partName(*setting));
            partDefaults << QString::fromStdString((defaults.*setting->member).text());
        }
        // A null defaultText means that the default is the parts' own defaults joined by commas.
        const std::string given = option.defaultText ? option.defaultText
                                                     : partDefaults.join(QLatin1Char(',')).toStdString();
        options.push_back({{optionName(option.option), withDefault(option.help, given), parts.join(QLatin1Char(','))}});
    }
    options.push_back({run.phaseName});
    options.push_back({run.panels});
    options.push_back({run.panel});
    // Default-constructed, so the help shows the built-in series values and not anything from
    // `defaults`.
    const SeriesSettings seriesDefaults;
    for (const SeriesSettingDescriptor& setting : seriesSettingTable()) {
        QString help = QString::fromLatin1(setting.help);
        // Only some help texts have a place for the default. Calling arg() on one without it would
        // make Qt print a warning at run time.
        if (help.contains(QLatin1String("%1")))
            help = help.arg(QString::fromStdString(setting.show(seriesDefaults)));
        const QString name = QString::fromLatin1(setting.option).mid(2);
        // A null valueName makes the option a switch that takes no value. A null words function
        // means there are no fixed words to offer.
        options.push_back({setting.valueName ? QCommandLineOption(name, help, QString::fromLatin1(setting.valueName))
                                             : QCommandLineOption(name, help),
                           setting.words ? wordList(setting.words()) : QStringList()});
        // The labels file goes with the kind of figure: what the patterns are called.
        if (setting.option == std::string_view(kSeriesOption))
            options.push_back({run.seriesLabels, {}, true});
    }
    // chopped(1) removes the full stop that withDefault() added, so the sentence can go on after
    // the default with a semicolon.
    options.push_back({{optionName(kFontName),
                        withDefault(kFontHelp, defaults.initial_font).chopped(1) +
                            QStringLiteral("; any installed family; the window offers %1.").arg(fontChoices()),
                        QStringLiteral("FAMILY")}});
    // The colours' defaults come from a fresh PlotColors, as GraphSettings is not where they are
    // read from here.
    const PlotColors defaultColors;
    for (const ColorDescriptor& color : kColorTable)
        options.push_back(
            {{optionName(color.name), withDefault(color.help, defaultColors.*color.member), QStringLiteral("C")}});
    return program;
}

}  // namespace

QStringList presetNames()
{
    QStringList names;
    for (const StylePreset& preset : stylePresets())
        names << QString::fromStdString(preset.name);
    return names;
}

// An option as the command line gives it: "-o" for a one-letter name, "--data" for a long one.
QString optionFlag(const QCommandLineOption& option)
{
    // The first declared name decides. The output option is declared as "o" and then "output", so
    // messages call it "-o".
    const QString name = option.names().front();
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// Each preset's name and what it is for, then the style text it applies, indented.
void listPresets()
{
    QTextStream out(stdout);
    for (const StylePreset& preset : stylePresets()) {
        out << QString::fromStdString(preset.name) << "  " << QString::fromStdString(preset.caption) << '\n';
        // Skipping empty parts drops blank lines, including the one that a final newline would
        // leave.
        for (const QString& line : QString::fromStdString(preset.text).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            out << "    " << line << '\n';
    }
}

ProgramReference defineOptions(QCommandLineParser& parser, RunOptions& run, const GraphSettings& defaults)
{
    // The parser is filled from the same reference that is returned, so the help and the accepted
    // options cannot drift apart.
    ProgramReference reference = renderReference(run, defaults);
    describeCommandLine(parser, reference);
    // Added after the reference is made, so the returned reference does not list it. The flag has
    // to be set first because the parser stores a copy of the option.
    run.batchShare.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(run.batchShare);
    return reference;
}

// The parser must have parsed the command line already. Values are mostly kept as text, and the
// first one refused ends the function with its error, so later options are then not looked at.
Result<RunRequest> requestOf(const QCommandLineParser& parser, const RunOptions& run)
{
    RunRequest request;
    for (const QString& input : parser.positionalArguments())
        request.inputs.push_back(localPath(input));
    request.series = parser.isSet(QString::fromLatin1(kSeriesOption).mid(2));
    if (parser.isSet(run.seriesLabels))
        request.seriesLabels = localPath(parser.value(run.seriesLabels));
    // The three output options share one check. The order of the pairs decides which error is
    // returned when several are bad: image, then data, then project.
    for (const auto& [option, name] : {std::pair{&run.output, &request.image}, std::pair{&run.data, &request.data},
                                       std::pair{&run.saveProject, &request.saveProject}}) {
        if (!parser.isSet(*option))
            continue;
        *name = localPath(parser.value(*option));
        if (auto checked = checkOutputOption(optionFlag(*option).toStdString(), *name); !checked)
            return checked.error();
    }
    // value() gives the last of a repeated option, whereas values(), used below for the repeatable
    // ones, gives them all in the order given.
    if (parser.isSet(run.dpi))
        request.resolution = parser.value(run.dpi).toStdString();

    // Only options present on the command line are recorded, so an absent one stays
    // distinguishable from one given its default value.
    SettingsGiven& given = request.given;
    if (parser.isSet(run.style))
        given.style = localPath(parser.value(run.style));
    for (const QString& name : parser.values(run.preset))
        given.presets.push_back(name.toStdString());
    // Stores the address of the table's row beside the text. The loop variable must therefore stay
    // a reference, as the address of a copy would dangle after the loop step.
    for (const SettingDescriptor& setting : kSettingTable)
        if (setting.part < 0 && parser.isSet(optionName(setting.name)))
            given.graph.emplace_back(&setting, parser.value(optionName(setting.name)).toStdString());
    // The text is split into its parts at once, so a value with the wrong parts is refused here.
    for (const CompositeOption& option : kCompositeOptions)
        if (parser.isSet(optionName(option.option)))
            if (auto parts = giveParts(given, option, parser.value(optionName(option.option)).toStdString()); !parts)
                return parts.error();
    for (const QString& named : parser.values(run.phaseName))
        if (auto phase = givePhaseName(given, named.toStdString()); !phase)
            return phase.error();
    if (parser.isSet(run.panels))
        request.panels = parser.value(run.panels).toStdString();
    // Each value goes into panelGiven in the order given, and the first that is not accepted ends
    // the request.
    for (const QString& value : parser.values(run.panel))
        if (auto taken = givePanelValue(request.panelGiven, value.toStdString()); !taken)
            return taken.error();
    if (parser.isSet(optionName(kFontName)))
        given.font = parser.value(optionName(kFontName)).toStdString();
    for (const ColorDescriptor& color : kColorTable)
        if (parser.isSet(optionName(color.name)))
            given.colors.emplace_back(&color, parser.value(optionName(color.name)).toStdString());
    for (const MainFieldDescriptor& field : kMainFieldTable)
        if (parser.isSet(optionName(field.name)))
            given.fields.emplace_back(&field, parser.value(optionName(field.name)).toStdString());
    // Follows the rule of renderReference(): a null valueName is a switch. It has no text to read,
    // so its presence is recorded as "yes".
    for (const SeriesSettingDescriptor& setting : seriesSettingTable()) {
        const QString name = QString::fromLatin1(setting.option).mid(2);
        if (parser.isSet(name))
            given.series.emplace_back(&setting, setting.valueName ? parser.value(name).toStdString() : "yes");
    }
    return request;
}

}  // namespace velquin
