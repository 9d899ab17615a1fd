#include "app/WindowCommand.h"

#include "cli/CommandLine.h"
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
};

constexpr QtOption kQtOptions[] = {
    {"platform", "NAME[:OPTIONS]"},
    {"platformpluginpath", "PATH"},
    {"platformtheme", "NAME"},
    {"plugin", "NAME"},
    {"display", "DISPLAY"},
    {"name", "NAME"},
    {"geometry", "WxH+X+Y"},
    {"qwindowgeometry", "WxH+X+Y"},
    {"qwindowicon", "ICON"},
    {"qwindowtitle", "TITLE"},
    {"style", "NAME"},
    {"stylesheet", "FILE"},
    {"session", "ID"},
    {"reverse", nullptr},
    {"widgetcount", nullptr},
    {"nograb", nullptr},
    {"dograb", nullptr},
};

// The input name that stands for standard input elsewhere; the window follows files only.
const QString kStandardInput = QStringLiteral("-");

QString qtOptionList()
{
    QString text = QStringLiteral("\nQt's own options, passed on to Qt:\n");
    for (const QtOption& o : kQtOptions)
        text += QStringLiteral("  -%1%2\n")
                    .arg(QLatin1String(o.name), o.value ? QLatin1String(" ") + QLatin1String(o.value) : QString());
    return text;
}

}  // namespace

Result<WindowStart> readWindowCommand(const QStringList& arguments)
{
    const QString program = QLatin1String(kWindowProgram);
    QCommandLineParser parser;
    // Qt's options are single-dash words, such as -style.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Draws publication figures of refined powder-diffraction patterns in a window.\n\n"
                       "Given a pattern file, Velquin opens with it loaded and followed, as Upload does:\n"
                       "the figure is drawn again whenever the file is written. Given several files, or a\n"
                       "folder, it opens them as a series, as Open Series does. Given a project (.velquin),\n"
                       "it opens the project. A file that cannot be loaded leaves the empty plot, and\n"
                       "the status bar and stderr say why. To draw figures from scripts, use\n"
                       "velquin-render.\n\n"
                       "Qt's own options (-platform, -style, -display and others; --help-all lists them)\n"
                       "are passed on to Qt.\n\n"
                       "Exit status: 0 when the window is closed; 2 on a usage error."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption series(QStringLiteral("series"),
                                    QStringLiteral("Opens the PATTERNs given as one series, drawn as a 'map' or a "
                                                   "'waterfall' (one file or a folder too)."),
                                    QStringLiteral("KIND"));
    parser.addOption(series);
    parser.addPositionalArgument(QStringLiteral("PATTERN"),
                                 QStringLiteral(
                                     "A pattern file to open; several files, or a folder, open as a series."),
                                 QStringLiteral("[PATTERN...]"));
    for (const QtOption& o : kQtOptions) {
        QCommandLineOption option(QLatin1String(o.name), QStringLiteral("Qt's own option."),
                                  o.value ? QLatin1String(o.value) : QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    WindowStart start;
    if (!parser.parse(arguments))
        return usageError(program, parser.errorText());
    if ((start.answered = answerHelpOrVersion(parser, program, qtOptionList())))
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
