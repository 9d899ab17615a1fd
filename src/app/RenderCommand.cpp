#include "app/RenderCommand.h"

#include "app/PatternFile.h"
#include "plot/FigureBuilder.h"
#include "plot/FigureCanvas.h"
#include "plot/FigureExport.h"
#include "plot/FigureModel.h"
#include "plot/GraphSettings.h"
#include "plot/PlotColors.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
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

struct SettingOption {
    const char* name;
    LiveSetting GraphSettings::*setting;
    const char* help;
};

const SettingOption kSettingOptions[] = {
    {"width", &GraphSettings::size_x, "Figure width in inches (default 10.0)."},
    {"height", &GraphSettings::size_y, "Figure height in inches (default 6.0)."},
    {"font-size-axes", &GraphSettings::font_size_axes, "Axis title size in points (default 16)."},
    {"font-size-ticks", &GraphSettings::font_size_ticks, "Tick label size in points (default 16)."},
    {"font-size-legend", &GraphSettings::font_size_legend, "Legend text size in points (default 16)."},
    {"space-y-axis", &GraphSettings::space_y_axis, "Blanks between the y-axis captions (default 10)."},
};

struct ColorOption {
    const char* name;
    std::string PlotColors::*color;
    const char* help;
};

const ColorOption kColorOptions[] = {
    {"color-calc", &PlotColors::color_code, "Calculated curve, #rrggbb."},
    {"color-obs", &PlotColors::color_code_experiment, "Observed points, #rrggbb."},
    {"color-diff", &PlotColors::color_code_residual, "Difference curve, #rrggbb."},
    {"color-refl1", &PlotColors::color_code_reflection1, "Marks of phases 1 and 4, #rrggbb."},
    {"color-refl2", &PlotColors::color_code_reflection2, "Marks of phases 2 and 5, #rrggbb."},
    {"color-refl3", &PlotColors::color_code_reflection3, "Marks of phase 3, #rrggbb."},
};

struct FieldOption {
    const char* name;
    std::string RangeFields::*field;
    const char* help;
};

const FieldOption kFieldOptions[] = {
    {"compound", &RangeFields::compound, "Legend label of the observed points (math between $ signs)."},
    {"min-angle", &RangeFields::minAngle, "Lowest 2theta shown, degrees (default: from the data)."},
    {"max-angle", &RangeFields::maxAngle, "Highest 2theta shown, degrees (default: from the data)."},
    {"min-intensity", &RangeFields::minIntensity, "Lowest intensity shown, percent (default: below the difference)."},
    {"max-intensity", &RangeFields::maxIntensity, "Highest intensity shown, percent (default 120)."},
};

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
    for (const FieldOption& o : kFieldOptions)
        parser.addOption({QString::fromLatin1(o.name), QString::fromLatin1(o.help), QStringLiteral("TEXT")});
    for (const SettingOption& o : kSettingOptions)
        parser.addOption({QString::fromLatin1(o.name), QString::fromLatin1(o.help), QStringLiteral("N")});
    const QCommandLineOption axes(QStringLiteral("axes"),
                                  QStringLiteral("Axes rectangle as fractions of the figure (default 0.18,0.23,0.78,0.68)."),
                                  QStringLiteral("LEFT,BOTTOM,WIDTH,HEIGHT"));
    parser.addOption(axes);
    const QCommandLineOption font(QStringLiteral("font"), QStringLiteral("Font family (default Times New Roman)."),
                                  QStringLiteral("FAMILY"));
    parser.addOption(font);
    for (const ColorOption& o : kColorOptions)
        parser.addOption({QString::fromLatin1(o.name), QString::fromLatin1(o.help), QStringLiteral("C")});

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

    // Defaults of the reference 1536 x 864 screen, then the options as the fields would hold them.
    GraphSettings settings = GraphSettings::forScreen(1536, 864);
    for (const SettingOption& o : kSettingOptions)
        if (parser.isSet(QString::fromLatin1(o.name)))
            (settings.*o.setting).setText(parser.value(QString::fromLatin1(o.name)).toStdString());
    if (parser.isSet(axes)) {
        const QStringList parts = parser.value(axes).split(QLatin1Char(','));
        if (parts.size() != 4) {
            printError(QStringLiteral("--axes takes four numbers: LEFT,BOTTOM,WIDTH,HEIGHT"));
            return kUsage;
        }
        settings.size_x_space.setText(parts[0].toStdString());
        settings.size_y_space.setText(parts[1].toStdString());
        settings.size_x_length.setText(parts[2].toStdString());
        settings.size_y_length.setText(parts[3].toStdString());
    }
    if (parser.isSet(font)) {
        const std::string family = parser.value(font).toStdString();
        const auto& choices = GraphSettings::font_options;
        if (std::find(choices.begin(), choices.end(), family) == choices.end()) {
            printError(QStringLiteral("Font: '%1' is not one of Times New Roman, Arial, Gabriola, Courier New, "
                                      "Cambria, Calibri")
                           .arg(parser.value(font)));
            return kBadInput;
        }
        settings.initial_font = family;
    }
    PlotColors colors;
    for (const ColorOption& o : kColorOptions) {
        if (!parser.isSet(QString::fromLatin1(o.name)))
            continue;
        const std::string value = parser.value(QString::fromLatin1(o.name)).toStdString();
        if (!isColorText(value)) {
            printError(QStringLiteral("--%1: '%2' is not a #rrggbb colour")
                           .arg(QString::fromLatin1(o.name), QString::fromStdString(value)));
            return kBadInput;
        }
        colors.*o.color = value;
    }
    RangeFields fields;
    for (const FieldOption& o : kFieldOptions)
        if (parser.isSet(QString::fromLatin1(o.name)))
            fields.*o.field = parser.value(QString::fromLatin1(o.name)).toStdString();

    auto loaded = readPatternFile(parser.positionalArguments().front());
    if (auto* message = std::get_if<QString>(&loaded)) {
        printError(*message);
        return kBadInput;
    }
    const PatternData& pattern = std::get<PatternData>(loaded);
    auto model = buildPatternFigure(pattern, settings, colors, fields);
    if (const auto* error = std::get_if<InputError>(&model)) {
        printError(QString::fromStdString(error->message()));
        return kBadInput;
    }

    FigureCanvas canvas;
    buildFigure(std::move(std::get<FigureModel>(model)), canvas);
    QString error;
    const QString path = imagePathWithExtension(parser.value(output));
    if (!exportFigure(canvas, path, &error)) {
        printError(error);
        return kBadInput;
    }
    return kWritten;
}

}  // namespace velquin
