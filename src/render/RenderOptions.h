// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/Result.h"
#include "cli/ProgramReference.h"
#include "figure/GraphSettings.h"
#include "session/ExportPlan.h"
#include "session/ProjectFile.h"
#include "session/RunPlan.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace velquin {

// The names of the style presets, as --preset takes them.
QStringList presetNames();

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
                            QStringLiteral("Processes drawing a batch at once (default: one per core)."),
                            QStringLiteral("N")};
    // Given to the processes that draw a share of a batch: they split no further and leave the
    // style file's warnings to the process that started them.
    QCommandLineOption batchShare{QStringLiteral("batch-share"), QStringLiteral("A share of a batch.")};
    QCommandLineOption preset{QStringLiteral("preset"),
                              QStringLiteral("Style preset shipped with Velquin: %1. Repeatable, later ones win; "
                                             "applied after --style, and the options given here win over both.")
                                  .arg(presetNames().join(QStringLiteral(", "))),
                              QStringLiteral("NAME")};
    QCommandLineOption listPresets{QStringLiteral("list-presets"),
                                   QStringLiteral("Lists the style presets with what each sets, and ends.")};
    QCommandLineOption seriesLabels{QStringLiteral("series-labels"),
                                    QStringLiteral("Text file of 'file label' lines: the series' labels."),
                                    QStringLiteral("FILE")};
    QCommandLineOption strict{QStringLiteral("strict"),
                              QStringLiteral("Ends with status 1 when anything was warned about (a skipped key or "
                                             "section, a stand-in font, a phase name moved, an overlap), once "
                                             "everything is written, so that a script notices.")};
    QCommandLineOption panels{QStringLiteral("panels"),
                              QStringLiteral("Draws the patterns given (with --series, the series' folders) as the "
                                             "panels of one figure of ROWS rows and COLUMNS columns, in the order "
                                             "given, filling rows first: 2x1, 3x1, 2x2 (at most 26 panels). The "
                                             "figure's width is shared by the columns and each row is the figure's "
                                             "height; the panels' axes line up. With --data, FILE-a.csv, "
                                             "FILE-a-reflections.csv, … for each panel, written all together or none."),
                              QStringLiteral("ROWSxCOLUMNS")};
    QCommandLineOption panel{QStringLiteral("panel"),
                             QStringLiteral("A value of panel N (from 1) of --panels alone, over the figure's: "
                                            "N:KEY=VALUE, KEY one of %1 (N:phase_name=P=TEXT). Repeatable.")
                                 .arg(QString::fromStdString(panelKeyList())),
                             QStringLiteral("N:KEY=VALUE")};
    QCommandLineOption phaseName{QStringLiteral("phase-name"),
                                 QStringLiteral("Name written beside the reflection marks of phase N, with the "
                                                "compound's math notation (LaB$_6$). Repeatable."),
                                 QStringLiteral("N=TEXT")};
};

// Gives the parser every option: those above and the figure's values from the setting tables,
// each with its default. What --help and the manual page say is returned.
ProgramReference defineOptions(QCommandLineParser& parser, RunOptions& run, const GraphSettings& defaults);

// The run the options ask for: the inputs, the values given over a project's, the files to write.
// A value that cannot be split into its parts is refused (a usage error) naming its option.
Result<RunRequest> requestOf(const QCommandLineParser& parser, const RunOptions& run);

// An option as the command line gives it: "-o" for a one-letter name, "--data" for a long one.
QString optionFlag(const QCommandLineOption& option);

// Each preset's name and what it is for, then the style text it applies, indented, on stdout.
void listPresets();

}  // namespace velquin
