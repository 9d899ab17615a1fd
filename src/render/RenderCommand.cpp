#include "render/RenderCommand.h"

#include "plot/FigureBuilder.h"
#include "plot/FigureCanvas.h"
#include "plot/FigureExport.h"
#include "session/Session.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace velquin {

namespace {

constexpr int kWritten = 0;
constexpr int kBadInput = 1;
constexpr int kUsage = 2;

void printError(const QString& message)
{
    std::fprintf(stderr, "velquin-render: %s\n", message.toLocal8Bit().constData());
}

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

void printRefusal(const InputError& error)
{
    InputError named = error;
    if (!named.field.empty())
        named.field = optionFor(named.field);
    printError(QString::fromStdString(named.message()));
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
    parser.setApplicationDescription(
        QStringLiteral("Writes the figure of a refined powder-diffraction pattern file as PNG, JPEG, PDF or SVG, "
                       "exactly as Velquin's Save Plot does."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("PATTERN"), QStringLiteral("The pattern file to draw."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Image to write; the type follows the extension."),
                                    QStringLiteral("OUT"));
    parser.addOption(output);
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

    if (!parser.parse(arguments)) {
        printError(parser.errorText());
        return kUsage;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return kWritten;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("velquin-render %s\n", QCoreApplication::applicationVersion().toLocal8Bit().constData());
        return kWritten;
    }
    if (parser.positionalArguments().size() != 1 || !parser.isSet(output)) {
        printError(QStringLiteral("usage: velquin-render PATTERN -o OUT [options]; see --help"));
        return kUsage;
    }

    // Defaults of the reference screen, then the options as the fields would hold them; the
    // session checks them all as it checks the window's fields.
    Session session(defaults);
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

    auto loaded = session.load(QFile::encodeName(parser.positionalArguments().front()).toStdString());
    if (!loaded) {
        printError(QString::fromStdString(loaded.error().message()));
        return kBadInput;
    }
    if (!*loaded) {
        printRefusal(loaded->error());
        return kBadInput;
    }

    FigureCanvas canvas;
    buildFigure(std::move(*loaded).value(), canvas);
    QString error;
    const QString path = imagePathWithExtension(parser.value(output));
    if (!exportFigure(canvas, path, &error)) {
        printError(error);
        return kBadInput;
    }
    return kWritten;
}

}  // namespace velquin
