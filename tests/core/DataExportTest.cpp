// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/CsvField.h"
#include "pattern/PatternFile.h"
#include "session/DataExport.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

using namespace velquin;
namespace fs = std::filesystem;

namespace {

// Tests the CSV export of a drawn figure, from single fields up to files on disk. The input is
// either a short pattern text taken through the parser and the figure check, or SmallFigure, a
// hand-built model whose curve values are all different, so that a swapped column shows. Results
// are compared as whole text where the format matters and through rowsOf() and number() where the
// values do. Only the last test writes files, in a temporary folder of its own.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Angle, observed and calculated columns, then reflection and phase on the first rows.
constexpr std::string_view kPattern = "2Theta Yobs Ycalc\n"
                                      "10.0 30.0 31.5 12.5 1\n"
                                      "20.5 0.1 0.3 22.25 2\n"
                                      "30.0 240.0 233.3 47.0 1\n"
                                      "40.25 77.7 80.0\n"
                                      "50.0 3.0 2.0\n";

// Splits at every comma and line break and knows nothing of quotes, so it suits only output
// without quoted names.
std::vector<std::vector<std::string>> rowsOf(const std::string& csv)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(csv);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string>& fields = rows.emplace_back();
        std::size_t start = 0;
        for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
            fields.push_back(line.substr(start, comma - start));
        // What follows the last comma is a field even when empty: "2,22.25," gives "2", "22.25"
        // and "".
        fields.push_back(line.substr(start));
    }
    return rows;
}

// An empty field reads as 0 here, so tests about gaps compare the text instead.
double number(const std::string& field)
{
    return std::strtod(field.c_str(), nullptr);
}

// A model of four points at 10, 20, 30 and 40 degrees and marks of two phases, shown over `shown`.
struct SmallFigure {
    std::vector<double> angles{10, 20, 30, 40};
    FigureModel model;
    explicit SmallFigure(AxisRange shown)
    {
        model.has_pattern = true;
        model.x_range = shown;
        model.observed = {angles, {1, 2, 3, 4}, ""};
        model.calculated = {angles, {5, 6, 7, 8}, ""};
        model.difference = {angles, {-31, -32, -33, -34}, ""};
        // Positions are deliberately not in ascending order and the phase numbers skip 2, so
        // sorting the marks or writing a group's index for its phase would show.
        model.marks = {MarkGroup{.phase = 1, .positions = {25, 12}}, MarkGroup{.phase = 3, .positions = {38}}};
    }
};

std::string contents(const fs::path& path)
{
    // Binary mode keeps line endings as they are on disk, so the comparison covers every byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

TEST(DataExport, PointsAreTheFileColumnsScaledAsDrawnWithinTheShownAngles)
{
    auto pattern = parsePatternBytes("p.txt", kPattern);
    ASSERT_TRUE(pattern) << pattern.error().message();
    MainFields fields;
    fields.minAngle = "45";  // reversed: the range is 20 to 45 either way
    fields.maxAngle = "20";
    auto model = checkedPatternFigure(*pattern, GraphSettings{}, PlotColors{}, fields);
    ASSERT_TRUE(model) << model.error().message();

    const auto rows = rowsOf(figureDataCsv(*model));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"two_theta", "observed", "calculated", "difference"}));
    // Both curves are scaled by the largest observed value. The calculated 80.0 at 40.25 degrees
    // becomes 33.33; scaled by its own maximum of 233.3 it would be 34.29.
    const double maxObserved = 240.0;
    const std::size_t firstShown = 1;  // 10 degrees lies outside, 50 too
    for (std::size_t row = 1; row < rows.size(); ++row) {
        // Row 0 is the header, so row 1 stands for pattern index 1 (20.5 degrees) and row 3 for
        // index 3 (40.25 degrees).
        const std::size_t i = firstShown + row - 1;
        ASSERT_EQ(rows[row].size(), 4u);
        EXPECT_EQ(number(rows[row][0]), pattern->angle[i]);
        // Compared with a small tolerance, since the same scaling done in another order of steps
        // may differ in the last bits; the comparison with the model below is exact.
        EXPECT_DOUBLE_EQ(number(rows[row][1]), pattern->intensity[i] * 100 / maxObserved);
        EXPECT_DOUBLE_EQ(number(rows[row][2]), pattern->intensity_ref[i] * 100 / maxObserved);
        // The offset is added after scaling and to the difference only. At 20.5 degrees, (0.1 -
        // 0.3) * 100 / 240 gives about -0.083 before it.
        EXPECT_DOUBLE_EQ(number(rows[row][3]), (pattern->intensity[i] - pattern->intensity_ref[i]) * 100 / maxObserved +
                                                   kDefaultDifferenceOffset);
        // Each value reads back as the very double drawn.
        EXPECT_EQ(number(rows[row][1]), model->observed.y[i]);
        EXPECT_EQ(number(rows[row][3]), model->difference.y[i]);
    }
    // Checked as text because number() would accept "20.50" just as well.
    EXPECT_EQ(rows[1][0], "20.5");
    EXPECT_EQ(rows[3][1], "32.375") << "77.7 of 240";

    // Reflections at 12.5 and 47 lie outside; 22.25 of phase 2 is shown.
    EXPECT_EQ(reflectionsCsv(*model), "phase,two_theta,phase_name\n2,22.25,\n");
}

// The range 20 to 38 puts a point on its lower end and a mark on its upper one, so both ends count
// as shown. A reversed range selects the same rows, and one beyond the data leaves only the
// headers.
TEST(DataExport, RowsAndMarksFollowTheShownRangeEndsIncluded)
{
    struct Case {
        AxisRange shown;
        const char* points;
        const char* marks;
    };
    const Case cases[] = {
        {{15, 35}, "20,30", "1:25"},
        {{35, 15}, "20,30", "1:25"},
        {{20, 38}, "20,30", "1:25 3:38"},
        {{10, 40}, "10,20,30,40", "1:25 1:12 3:38"},
        {{41, 60}, "", ""},
    };
    for (const Case& c : cases) {
        const SmallFigure figure(c.shown);
        std::string points, marks;
        const auto dataRows = rowsOf(figureDataCsv(figure.model));
        // Starts after the header row; with no data rows the string stays empty and matches the ""
        // of the last case.
        for (std::size_t i = 1; i < dataRows.size(); ++i)
            points += (points.empty() ? "" : ",") + dataRows[i][0];
        const auto markRows = rowsOf(reflectionsCsv(figure.model));
        // Marks come out in the order the model holds them, which is why 25 precedes 12 in the
        // widest case.
        for (std::size_t i = 1; i < markRows.size(); ++i)
            marks += (marks.empty() ? "" : " ") + markRows[i][0] + ':' + markRows[i][1];
        EXPECT_EQ(points, c.points) << c.shown.lower << ".." << c.shown.upper;
        EXPECT_EQ(marks, c.marks) << c.shown.lower << ".." << c.shown.upper;
    }
}

TEST(DataExport, NumbersAreShortestAndGapsAreEmptyFields)
{
    struct Case {
        double value;
        const char* field;
    };
    // A number gets the fewest digits that still read back as the same double: 0.1 stays "0.1",
    // while a third needs sixteen. NaN and infinity have no number to write and leave the field
    // empty.
    for (const Case& c : {Case{0.1, "0.1"}, Case{1.0 / 3, "0.3333333333333333"}, Case{-35, "-35"}, Case{1e-7, "1e-07"},
                          Case{kNaN, ""}, Case{std::numeric_limits<double>::infinity(), ""}})
        EXPECT_EQ(csvNumber(c.value), c.field) << c.value;

    // The range keeps the first two points, and each gets a gap in a different column. The commas
    // stay, so a row has four fields even when the last is empty.
    SmallFigure figure({10, 20});
    figure.model.calculated.y[0] = kNaN;
    figure.model.difference.y[1] = kNaN;
    EXPECT_EQ(figureDataCsv(figure.model), "two_theta,observed,calculated,difference\n"
                                           "10,1,,-31\n"
                                           "20,2,6,\n");
}

TEST(DataExport, PhaseNamesAreQuotedOnlyWhenTheyMustBe)
{
    struct Case {
        const char* name;
        const char* field;
    };
    // A comma, a quote, a line feed or a carriage return forces quoting, and a quote inside is
    // doubled. Spaces and parentheses do not.
    for (const Case& c : {Case{"", ""}, Case{"Fe2O3 (hematite)", "Fe2O3 (hematite)"}, Case{"Al, Si", "\"Al, Si\""},
                          Case{"6\" cell", "\"6\"\" cell\""}, Case{"a\nb", "\"a\nb\""}, Case{"a\rb", "\"a\rb\""}}) {
        EXPECT_EQ(csvText(c.name), c.field) << c.name;
        // Between 30 and 40 degrees only the mark at 38 is left, so the output is the header and a
        // single row. It is compared whole because rowsOf() would break a name at its comma or
        // line feed.
        SmallFigure figure({30, 40});
        figure.model.marks[1].name = c.name;
        EXPECT_EQ(reflectionsCsv(figure.model), std::string("phase,two_theta,phase_name\n3,38,") + c.field + "\n");
    }
}

TEST(DataExport, TheReflectionsFileIsNamedAfterTheDataFile)
{
    struct Case {
        const char* chosen;
        const char* data;
        const char* reflections;
    };
    // Only the last extension counts: "run.1.CSV" keeps its ".1" and the case of its ending. The
    // dot in "dir.d" belongs to the folder, so "fig" there has no extension and receives ".csv".
    for (const Case& c : {Case{"fig.csv", "fig.csv", "fig-reflections.csv"},
                          Case{"/out/run.1.CSV", "/out/run.1.CSV", "/out/run.1-reflections.CSV"},
                          Case{"dir.d/fig", "dir.d/fig.csv", "dir.d/fig-reflections.csv"},
                          Case{"a/b.txt", "a/b.txt", "a/b-reflections.txt"}}) {
        EXPECT_EQ(dataPathWithExtension(c.chosen), c.data) << c.chosen;
        EXPECT_EQ(reflectionsPathFor(c.data), c.reflections) << c.chosen;
    }
    // The loop passes names that already have an extension; this covers one without, where ".csv"
    // is supplied.
    EXPECT_EQ(reflectionsPathFor("dir.d/fig"), "dir.d/fig-reflections.csv");
}

TEST(DataExport, WritesBothFilesOrSaysWhichFailedAndWhy)
{
    // The random number keeps test runs that happen at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("velquin-data-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const SmallFigure figure({30, 40});

    ASSERT_TRUE(writeFigureData(figure.model, (dir / "fig.csv").string()));
    EXPECT_EQ(contents(dir / "fig.csv"), figureDataCsv(figure.model));
    EXPECT_EQ(contents(dir / "fig-reflections.csv"), "phase,two_theta,phase_name\n3,38,\n");

    // The folder "missing" is never created, so opening the file fails and the system's reason has
    // to appear in the message.
    const auto noFolder = writeFigureData(figure.model, (dir / "missing" / "fig.csv").string());
    ASSERT_FALSE(noFolder);
    EXPECT_EQ(noFolder.error().message(), (dir / "missing" / "fig.csv").string() +
                                              ": cannot be written: No such file or directory; no file was replaced");

    // A folder under the second file's name blocks the reflections alone. The points could be
    // written, yet must not be, so both targets have to be dealt with before either is put in
    // place.
    fs::create_directory(dir / "taken-reflections.csv");
    const auto blocked = writeFigureData(figure.model, (dir / "taken.csv").string());
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().message(), (dir / "taken-reflections.csv").string() +
                                             ": cannot be written: is a folder, not a file; no file was replaced");
    EXPECT_FALSE(fs::exists(dir / "taken.csv")) << "the points are not written without the marks";

    // With no pattern drawn the export is refused before it touches the disk, so neither file may
    // appear.
    const FigureModel empty = buildEmptyFigure(FigureSettings{});
    const auto refused = writeFigureData(empty, (dir / "none.csv").string());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "No pattern is drawn; there is no data to export.");
    EXPECT_FALSE(fs::exists(dir / "none.csv"));
    EXPECT_FALSE(fs::exists(dir / "none-reflections.csv"));
    fs::remove_all(dir);
}
