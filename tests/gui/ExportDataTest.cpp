// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestSupport.h"

#include "draw/FigureCanvas.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <algorithm>

using namespace velquin;
using namespace velquin::test;

// File > Export Data…: the points and the reflection marks of the figure as two CSV files.

TEST(ExportData, WritesThePointsOfTheShownAnglesAndTheMarksBeside)
{
    LoadedWindowFixture f(200);
    ASSERT_TRUE(f.loaded);
    MainApplication& w = *f.window;
    // A QPointer turns null when its object is deleted, so it shows below whether the export
    // replaced the canvas.
    const QPointer<FigureCanvas> shown = w.canvas();
    // Typed but not drawn: the export takes the fields as a drawing would, and draws nothing.
    w.parts().minAngle->set_name("60");
    // The two ends are typed in reverse; the rows expected below still run from 20 to 60 degrees.
    w.parts().maxAngle->set_name("20");
    w.session().settings.phase_names[3] = "LaB6 \"SRM\"";
    // The answer has no extension: the data goes to out.csv and the marks to out-reflections.csv.
    f.dialogs->saveAnswers = {f.dir.filePath("out")};
    w.presenter().export_data();

    EXPECT_EQ(f.dialogs->titles, QStringList{"Export Data"});
    EXPECT_EQ(f.dialogs->filters, QStringList{"CSV files (*.csv)"});
    EXPECT_TRUE(f.dialogs->overwriteAsked.isEmpty());
    EXPECT_FALSE(shown.isNull());
    const QString data = f.dir.filePath("out.csv");
    EXPECT_EQ(status(w), "Exported " + QDir::toNativeSeparators(data) + " and out-reflections.csv");

    const QList<QByteArray> rows = bytesOf(data).split('\n');
    const PatternData& pattern = w.session().pattern();
    // Both ends of the range belong to it, so a point at exactly 20 or 60 degrees is counted.
    const auto shownPoints = std::count_if(pattern.angle.begin(), pattern.angle.end(),
                                           [](double angle) { return angle >= 20 && angle <= 60; });
    ASSERT_EQ(rows.size(), shownPoints + 2) << "the header, the points and the empty piece after the last line end";
    EXPECT_EQ(rows.front(), "two_theta,observed,calculated,difference");
    EXPECT_TRUE(rows.back().isEmpty());
    // The maximum is taken over the whole pattern, not the shown range. The strongest point scales
    // to 100, and one half as strong to 50, wherever the range lies.
    const double iMax = *std::max_element(pattern.intensity.begin(), pattern.intensity.end());
    const auto first = std::find_if(pattern.angle.begin(), pattern.angle.end(), [](double a) { return a >= 20; });
    const std::size_t i = std::size_t(first - pattern.angle.begin());
    const QList<QByteArray> fields = rows[1].split(',');
    ASSERT_EQ(fields.size(), 4);
    // Exact equality: the angle must be written with enough digits to read back as the same
    // double. The scaled columns allow for rounding in the last digits.
    EXPECT_EQ(fields[0].toDouble(), pattern.angle[i]);
    EXPECT_DOUBLE_EQ(fields[1].toDouble(), pattern.intensity[i] * 100 / iMax);
    EXPECT_DOUBLE_EQ(fields[2].toDouble(), pattern.intensity_ref[i] * 100 / iMax);
    // The difference is scaled by the same factor as the intensities and then shifted by the
    // offset, so the file holds the curve as placed in the figure and not the bare residual.
    EXPECT_DOUBLE_EQ(fields[3].toDouble(), pattern.residual[i] * 100 / iMax + kDefaultDifferenceOffset);

    // Reflections at 15, 24 and 33 degrees of phases 1, 2 and 3: the first lies outside.
    EXPECT_EQ(bytesOf(f.dir.filePath("out-reflections.csv")),
              "phase,two_theta,phase_name\n2,24,\n3,33,\"LaB6 \"\"SRM\"\"\"\n");
}

TEST(ExportData, AnExistingFileOfThePairIsAskedAboutAndNoKeepsBoth)
{
    const QByteArray old = "old bytes, not to be lost";
    struct Case {
        const char* name;
        QStringList existing;
    };
    // The names stand in the order in which the export asks about them, since the checks below
    // expect the first one to be asked about first.
    const Case cases[] = {
        {"the data file is there", {"fig.csv"}},
        {"the reflections file is there", {"fig-reflections.csv"}},
        {"both are there", {"fig.csv", "fig-reflections.csv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedWindowFixture f(50);
        ASSERT_TRUE(f.loaded);
        MainApplication& w = *f.window;
        const QStringList pair{f.dir.filePath("fig.csv"), f.dir.filePath("fig-reflections.csv")};
        for (const QString& name : c.existing)
            writeFile(f.dir, name, old);

        f.dialogs->saveAnswers = {pair[0]};
        // A single No is enough even when both files exist: the second question is never put, and
        // the list of questions holds one name.
        f.dialogs->overwriteAnswers = {false};
        w.presenter().export_data();
        ASSERT_EQ(f.dialogs->overwriteAsked, QStringList{f.dir.filePath(c.existing.front())});
        // A file of the pair that wasn't there must still be missing. If the export had created
        // it, it would exist and be compared with the old bytes.
        for (const QString& path : pair)
            EXPECT_EQ(bytesOf(path), QFile::exists(path) ? old : QByteArray()) << path.toStdString();
        EXPECT_EQ(status(w), "Data not exported: " + QDir::toNativeSeparators(f.dir.filePath(c.existing.front())) +
                                 " already exists and was kept");

        // Yes to each question replaces both.
        f.dialogs->overwriteAsked.clear();
        f.dialogs->saveAnswers = {pair[0]};
        // Two answers are supplied, but the number of questions must match the files that exist:
        // 1, 1 and 2 in the three cases.
        f.dialogs->overwriteAnswers = {true, true};
        w.presenter().export_data();
        EXPECT_EQ(f.dialogs->overwriteAsked.size(), c.existing.size());
        EXPECT_TRUE(bytesOf(pair[0]).startsWith("two_theta,")) << status(w).toStdString();
        EXPECT_TRUE(bytesOf(pair[1]).startsWith("phase,two_theta,phase_name\n")) << status(w).toStdString();
    }
}

TEST(ExportData, RefusesAsTheDrawingDoesAndSaysAFailedWrite)
{
    MainWindowFixture f;
    MainApplication& w = *f.window;
    w.presenter().export_data();
    EXPECT_TRUE(f.dialogs->titles.isEmpty()) << "no file is asked for in vain";
    EXPECT_EQ(status(w), "Data not exported: No pattern is loaded.");

    QTemporaryDir dir;
    ASSERT_TRUE(w.presenter().loadFile(writeFile(dir, "p.txt", samplePattern(50))));
    // The field is checked before the dialog opens, so the list of titles stays empty.
    w.parts().maxIntensity->set_name("abc");
    w.presenter().export_data();
    EXPECT_TRUE(f.dialogs->titles.isEmpty());
    EXPECT_EQ(status(w), "Data not exported: Maximum Intensity: 'abc' is not a number");
    // The field has to be emptied again, or the exports below would stop at the same refusal.
    w.parts().maxIntensity->set_name("");

    // Cancelled: nothing written.
    w.presenter().export_data();
    // One title in all: this is the first export here to reach the dialog, and no file name was
    // prepared as its answer.
    EXPECT_EQ(f.dialogs->titles, QStringList{"Export Data"});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"p.txt"});

    // The folder "missing" doesn't exist and the export doesn't create it, so the write fails with
    // the system's reason in the status line.
    f.dialogs->saveAnswers = {dir.filePath("missing/fig.csv")};
    w.presenter().export_data();
    EXPECT_EQ(status(w), "Data not exported: " + dir.filePath("missing/fig.csv") +
                             ": cannot be written: No such file or directory; no file was replaced");
}
