// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/WindowCommand.h"

#include "cli/CommandLine.h"
#include "cli/ProgramReference.h"
#include "presenter/MainPresenter.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QObject>

namespace velquin {

namespace {

// Options QApplication takes for itself, from Qt's documentation (QGuiApplication, QApplication
// and the X11 platform). Velquin passes them on unchanged; `value` names what follows the option.
struct QtOption {
    const char* name;
    const char* value;  // nullptr: the option stands alone
    const char* help;
};

constexpr QtOption kQtOptions[] = {
    {"platform", "NAME[:OPTIONS]", "The platform plugin, such as xcb, wayland or offscreen, and its options."},
    {"platformpluginpath", "PATH", "A folder of platform plugins."},
    {"platformtheme", "NAME", "The platform theme."},
    {"plugin", "NAME", "Loads a plugin, such as that of an input device."},
    {"display", "DISPLAY", "The X server's display (X11)."},
    {"name", "NAME", "The program's name for the X resources (X11)."},
    {"geometry", "WxH+X+Y", "The main window's size and place (X11)."},
    {"qwindowgeometry", "WxH+X+Y", "The main window's size and place."},
    {"qwindowicon", "ICON", "The windows' icon."},
    {"qwindowtitle", "TITLE", "The main window's title."},
    {"style", "NAME", "The widget style, such as Fusion."},
    {"stylesheet", "FILE", "A Qt style sheet for the widgets."},
    {"session", "ID", "Restores the session of a desktop's session manager."},
    {"reverse", nullptr, "Lays the widgets out from right to left."},
    {"widgetcount", nullptr, "Says at the end how many widgets were left."},
    {"nograb", nullptr, "Never grabs the mouse or the keyboard (X11)."},
    {"dograb", nullptr, "Grabs the mouse and the keyboard even under a debugger (X11)."},
};

// The input name that stands for standard input elsewhere; the window follows files only.
const QString kStandardInput = QStringLiteral("-");

// velquin's command line, for --help, its manual page and its completion.
ProgramReference windowReference(const QCommandLineOption& series)
{
    ProgramReference program;
    program.program = QLatin1String(kWindowProgram);
    program.summary = QStringLiteral("draw publication figures of refined powder-diffraction patterns");
    program.usages = {QStringLiteral("[options] [PATTERN... | FOLDER | FIGURE.velquin]")};
    program.description =
        QStringLiteral("Draws publication figures of refined powder-diffraction patterns in a window.\n\n"
                       "Given a pattern file, Velquin opens with it loaded and followed, as Upload does:\n"
                       "the figure is drawn again whenever the file is written. Given several files, or a\n"
                       "folder, it opens them as a series, as Open Series does. Given a project (.velquin),\n"
                       "it opens the project. A file that cannot be loaded leaves the empty plot, and\n"
                       "the status bar and stderr say why. To draw figures from scripts, use\n"
                       "velquin-render.\n\n"
                       "Qt's own options (-platform, -style, -display and others; --help-all lists them)\n"
                       "are passed on to Qt.");
    program.exitStatus = QStringLiteral("0 when the window is closed; 2 on a usage error.");
    program.argumentsName = QStringLiteral("PATTERN");
    program.argumentsSyntax = QStringLiteral("[PATTERN...]");
    program.argumentsHelp = QStringLiteral("A pattern file to open; several files, or a folder, open as a series.");
    QStringList kinds;
    for (const auto& [word, kind] : kSeriesKindWords)
        kinds << QLatin1String(word);
    program.options.push_back({series, kinds});
    program.passedOnHeading = QStringLiteral("Qt's own options, passed on to Qt");
    for (const QtOption& o : kQtOptions)
        program.passedOn.push_back(
            {{QLatin1String(o.name), QLatin1String(o.help), o.value ? QLatin1String(o.value) : QString()},
             {},
             o.value && std::string_view(o.value) == "FILE"});
    program.files = {
        {QStringLiteral("~/.config/velquin/velquin.ini"),
         QStringLiteral("The recent patterns, projects and style files, and the folder the file dialogs start in "
                        "($XDG_CONFIG_HOME/velquin/velquin.ini where XDG_CONFIG_HOME is set).")},
        {QStringLiteral("~/.local/share/velquin"),
         QStringLiteral("The data folder ($XDG_DATA_HOME/velquin where XDG_DATA_HOME is set): the figure each window "
                        "drew last, kept as a project; the next run offers the newest at the top of File > Open "
                        "Recent.")},
        {QStringLiteral("FIGURE.velquin"),
         QStringLiteral("A project, as File > Save Project writes it: the pattern or the series and every setting "
                        "of its figure, with paths relative to the project.")},
    };
    program.examples = {
        {QStringLiteral("Open a pattern and follow it as the refinement rewrites it:"),
         QStringLiteral("velquin pattern.txt")},
        {QStringLiteral("Open the patterns of a temperature run as one series, drawn as a waterfall:"),
         QStringLiteral("velquin --series waterfall series/*.txt")},
        {QStringLiteral("Open a project, in Qt's Fusion style:"),
         QStringLiteral("velquin -style Fusion figure.velquin")},
    };
    program.seeAlso = {QStringLiteral("velquin-render(1)")};
    return program;
}

}  // namespace

Result<WindowStart> readWindowCommand(const QStringList& arguments)
{
    const QString program = QLatin1String(kWindowProgram);
    QCommandLineParser parser;
    // Qt's options are single-dash words, such as -style.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption series(QStringLiteral("series"),
                                    QStringLiteral("Opens the PATTERNs given as one series, drawn as a 'map' or a "
                                                   "'waterfall' (one file or a folder too)."),
                                    QStringLiteral("KIND"));
    const ProgramReference reference = windowReference(series);
    describeCommandLine(parser, reference);

    WindowStart start;
    if (!parser.parse(arguments))
        return usageError(program, parser.errorText());
    if ((start.answered = answerAboutProgram(parser, reference)))
        return start;
    if (parser.isSet(series)) {
        auto kind = seriesKindNamed(parser.value(series).toStdString(), "--series");
        if (!kind)
            return usageError(program, QString::fromStdString(kind.error().message()));
        if (parser.positionalArguments().isEmpty())
            return usageError(program, QStringLiteral("--series opens the files given; none was given"));
        start.seriesKind = *kind;
    }
    for (const QString& pattern : parser.positionalArguments()) {
        if (pattern == kStandardInput)
            return usageError(program,
                              QStringLiteral(
                                  "the window follows files, not standard input (-); velquin-render - draws it"));
        start.patterns << (pattern.isEmpty() ? pattern : QFileInfo(pattern).absoluteFilePath());
    }
    for (const QtOption& o : kQtOptions) {
        const QString name = QLatin1String(o.name);
        if (!o.value) {
            if (parser.isSet(name))
                start.qtArguments << QLatin1Char('-') + name;
            continue;
        }
        for (const QString& value : parser.values(name))
            start.qtArguments << QLatin1Char('-') + name << value;
    }
    return start;
}

}  // namespace velquin
