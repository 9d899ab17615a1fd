// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/LongList.h"
#include "series/LabelsFile.h"
#include "series/NaturalOrder.h"
#include "series/SeriesBands.h"
#include "series/SeriesOrder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

using namespace velquin;
namespace fs = std::filesystem;

namespace {

// Reducing an order to its paths lets a case compare the whole sequence in one check, so a single
// misplaced pattern prints both full lists.
std::vector<std::string> pathsOf(const SeriesOrder& order)
{
    std::vector<std::string> paths;
    for (const SeriesPattern& pattern : order.patterns)
        paths.push_back(pattern.path);
    return paths;
}

// Takes the label's text alone. Under ByName a pattern without a number shows its place here, such
// as "1", so this list also shows which labels were filled in.
std::vector<std::string> labelTextsOf(const SeriesOrder& order)
{
    std::vector<std::string> texts;
    for (const SeriesPattern& pattern : order.patterns)
        texts.push_back(pattern.label.text);
    return texts;
}

// Positions are the labels' values under ByValue and the places 1, 2, 3 under ByName. The tests
// compare these doubles exactly, without a tolerance.
std::vector<double> positionsOf(const SeriesOrder& order)
{
    std::vector<double> positions;
    for (const SeriesPattern& pattern : order.patterns)
        positions.push_back(pattern.position);
    return positions;
}

// A helper that returns a value cannot use ASSERT_TRUE, which returns from a void function. It
// records the failure and hands back an empty LabelsFile, so the calling test goes on without
// dereferencing a failed result.
LabelsFile parsedLabels(std::string_view text)
{
    auto labels = parseLabelsFile(text, "labels.txt");
    EXPECT_TRUE(labels) << labels.error().message();
    return labels ? *labels : LabelsFile{};
}

}  // namespace

// The text is cleaned but not rounded: 0042 gives "42" and 000 gives "0", while 0.50 keeps its
// last zero. A '-' is a sign at the start of the name or after '=' or '('. In "T-12.5K.xye" it
// follows a letter, so the label is 12.5 and not -12.5.
TEST(SeriesLabel, FileNamesGiveTheirLastNumber)
{
    const struct {
        // A std::string, because the "huge_1" row is built at run time: a 1 followed by 400 zeros
        // is 1e400, past the largest double of about 1.8e308, so it must give no label rather than
        // infinity.
        std::string path;
        const char* text;  // empty: no label
        double value;
    } cases[] = {
        {"LaB6_300K.txt", "300", 300},
        {"run_0042.txt", "42", 42},
        {"T-12.5K.xye", "12.5", 12.5},
        {"data/in-situ/T_12.5", "12.5", 12.5},  // no extension: the point belongs to the number
        {"scan3_T0.50.xy", "0.50", 0.5},
        {"T=-5C.dat", "-5", -5},
        {"-20C.xy", "-20", -20},
        {"sample (-3).xy", "-3", -3},
        {"sample_-20C.xy", "20", 20},       // '-' after '_' separates
        {"10-20.xy", "20", 20},             // '-' after a digit separates
        {"Messung_\xC3\xA4-5.xy", "5", 5},  // '-' after "ä" separates as after any letter
        {"v1.2.3.xy", "3", 3},
        {"run.x00", "", 0},  // an extension that starts with a letter is not part of the name
        {"run_000.xy", "0", 0},
        {"T=-0.0.xy", "0.0", 0},
        {"dir300/pattern.xye", "", 0},  // folders do not count
        {"LaB.txt", "", 0},
        {"", "", 0},
        {"huge_1" + std::string(400, '0') + ".xy", "", 0},  // beyond a double
    };
    for (const auto& c : cases) {
        const SeriesLabel label = labelFromFileName(c.path);
        EXPECT_EQ(label.text, c.text) << c.path;
        // An empty text means the value must be absent, and the 0 in that row is not compared.
        // This keeps "LaB.txt", which has no number, apart from "run_000.xy", whose number really
        // is 0.
        if (*c.text == '\0')
            EXPECT_FALSE(label.value) << c.path;
        else
            EXPECT_EQ(label.value, c.value) << c.path;
    }
}

// Unlike a file name, a written label is not searched for a number. Blanks around it are trimmed,
// and the rest must be a finite number as a whole: "300 K" stays a text without a value, and so
// does "nan". The text keeps its spelling, so "-5e1" has the value -50 but still reads "-5e1".
TEST(SeriesLabel, ALabelWrittenOutIsANumberOnlyWhenAllOfItIsOne)
{
    const struct {
        const char* written;
        SeriesLabel label;
    } cases[] = {
        {"300", {"300", 300.0}},        {" 12.5\t", {"12.5", 12.5}},
        {"-5e1", {"-5e1", -50.0}},      {"300 K", {"300 K", std::nullopt}},
        {"nan", {"nan", std::nullopt}}, {"after cooling", {"after cooling", std::nullopt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(labelFromText(c.written), c.label) << c.written;
}

// In "run2" and "run10" the common "run" is passed and then 2 is compared with 10, where plain
// bytes would put '1' before '2'. The x99... row has more than 20 digits, beyond a 64-bit integer,
// so runs must be compared without converting them to one.
TEST(SeriesLabel, NaturalOrderComparesDigitRunsByValue)
{
    const struct {
        std::string_view before;
        std::string_view after;
    } cases[] = {
        {"run2", "run10"},  {"run9.xy", "run10.xy"}, {"Run2", "run3"},
        {"a", "a1"},        {"run007", "run8"},      {"x99999999999999999999999", "x100000000000000000000000"},
        {"run007", "run7"},  // equal by value: the plain bytes decide, so the order stays total
        {"T_5K", "T_5K_b"},
    };
    for (const auto& c : cases) {
        // Each pair is asked both ways. Were both answers true, or both false for different names,
        // sorting with this comparison would have no defined single result.
        EXPECT_TRUE(naturalLess(c.before, c.after)) << c.before << " < " << c.after;
        EXPECT_FALSE(naturalLess(c.after, c.before)) << c.after << " < " << c.before;
    }
    // A name is not less than itself, which std::sort requires of a comparison even when the same
    // path occurs twice.
    EXPECT_FALSE(naturalLess("run2", "run2"));
}

// One label without a number switches the whole series to name order. In the row with "final.xy",
// run10.xy keeps its label "10" but stands at position 3, so label and position may differ under
// ByName. The empty list succeeds and counts as ByValue, since no label in it lacks a number.
TEST(SeriesOrder, OrdersByValueWhenEveryLabelIsANumberElseByName)
{
    const struct {
        std::vector<std::string> paths;
        SeriesSorting sorting;
        std::vector<std::string> order;
        std::vector<std::string> labels;
        std::vector<double> positions;
    } cases[] = {
        // Numbers go by value, whatever the names' order; equal values by name.
        {{"b/T_310K.xy", "a/T_90K.xy", "T_300K_b.xy", "T_300K_a.xy", "T_-5.xy"},
         SeriesSorting::ByValue,
         {"T_-5.xy", "a/T_90K.xy", "T_300K_a.xy", "T_300K_b.xy", "b/T_310K.xy"},
         {"5", "90", "300", "300", "310"},
         {5, 90, 300, 300, 310}},
        // No numbers: natural name order, the place is the label.
        {{"runB.xy", "runA.xy"}, SeriesSorting::ByName, {"runA.xy", "runB.xy"}, {"1", "2"}, {1, 2}},
        // One name in several folders: the folders in natural order.
        {{"run9/scan.xy", "run10/scan.xy", "run2/scan.xy"},
         SeriesSorting::ByName,
         {"run2/scan.xy", "run9/scan.xy", "run10/scan.xy"},
         {"1", "2", "3"},
         {1, 2, 3}},
        // Some numbers: names decide, and only the pattern without a number shows its place.
        {{"run10.xy", "run2.xy", "final.xy"},
         SeriesSorting::ByName,
         {"final.xy", "run2.xy", "run10.xy"},
         {"1", "2", "10"},
         {1, 2, 3}},
        {{}, SeriesSorting::ByValue, {}, {}, {}},
    };
    for (const auto& c : cases) {
        const auto order = orderSeries(c.paths);
        ASSERT_TRUE(order) << order.error().message();
        EXPECT_EQ(order->sorting, c.sorting);
        EXPECT_EQ(pathsOf(*order), c.order);
        EXPECT_EQ(labelTextsOf(*order), c.labels);
        EXPECT_EQ(positionsOf(*order), c.positions);
    }
}

// One labels file serves two series: the first finds a number for each pattern, the second meets a
// text label. The file mixes line ends, blank lines, indented comments, tabs and a quoted name.
TEST(SeriesOrder, TheLabelsFileLabelsByPathOrFileNameAndNotesLinesForNoPattern)
{
    // The text begins with the three bytes of a UTF-8 byte order mark. They must be dropped before
    // the first line is read, or its '#' would not come first and the comment would be taken for
    // an entry.
    const LabelsFile labels = parsedLabels("\xEF\xBB\xBF# file   label\r\n"
                                           "\n"
                                           "scan_b.xy\t  20.5 \r\n"
                                           "  # scan_a.xy 999\n"
                                           "scan_c.xy after cooling\n"
                                           "\"my scan.xy\" 10\n"
                                           "hot/scan_d.xy 40\n"
                                           "scan_d.xy 1000\n"
                                           "scan_z.xy 7\n");
    // Nine lines less the blank one and the two comments leave six entries.
    ASSERT_EQ(labels.lines.size(), 6u);
    EXPECT_EQ(labels.lines[0].line, 3u);
    // The first blank ends an unquoted name and the rest is the label, so a label may hold blanks.
    // A name with blanks needs the quotes, which are then removed.
    EXPECT_EQ(labels.lines[1].label, (SeriesLabel{"after cooling", std::nullopt}));
    EXPECT_EQ(labels.lines[2].file, "my scan.xy");

    // Every label a number: by value. The path line wins over the file-name line.
    const std::vector<std::string> numbered = {"scan_a30.xy", "x/scan_b.xy", "x/my scan.xy", "hot/scan_d.xy",
                                               "cold/scan_d.xy"};
    // The file gives x/my scan.xy 10 and x/scan_b.xy 20.5. scan_a30.xy has no entry and falls back
    // to the 30 in its own name. hot/scan_d.xy takes 40 from its path line, which leaves the
    // file-name line's 1000 to cold/scan_d.xy.
    const auto byValue = orderSeries(numbered, labels);
    ASSERT_TRUE(byValue) << byValue.error().message();
    EXPECT_EQ(byValue->sorting, SeriesSorting::ByValue);
    EXPECT_EQ(pathsOf(*byValue), (std::vector<std::string>{"x/my scan.xy", "x/scan_b.xy", "scan_a30.xy",
                                                           "hot/scan_d.xy", "cold/scan_d.xy"}));
    EXPECT_EQ(labelTextsOf(*byValue), (std::vector<std::string>{"10", "20.5", "30", "40", "1000"}));
    EXPECT_EQ(byValue->unusedLabels,
              (std::vector<std::string>{"labels.txt, line 5: 'scan_c.xy' names none of the patterns",
                                        "labels.txt, line 9: 'scan_z.xy' names none of the patterns"}));

    // A text label: by name, and the text stays.
    const auto byName = orderSeries({"scan_c.xy", "scan_b.xy"}, labels);
    ASSERT_TRUE(byName) << byName.error().message();
    // "after cooling" has no value, so names decide and scan_b.xy comes first. Its label stays
    // "20.5" although its position is 1.
    EXPECT_EQ(byName->sorting, SeriesSorting::ByName);
    EXPECT_EQ(labelTextsOf(*byName), (std::vector<std::string>{"20.5", "after cooling"}));
    EXPECT_EQ(positionsOf(*byName), (std::vector<double>{1, 2}));
}

// None of the 60000 entries fits, yet the order succeeds, with a_1.xy and b_2.xy labelled from
// their own names. The notes are capped so that their number does not grow with the file.
TEST(SeriesOrder, ManyLinesForNoPatternAreNamedFirstThenCounted)
{
    std::string text;
    for (int i = 0; i < 60000; ++i)
        text += "gone_" + std::to_string(i) + ".xy " + std::to_string(i) + "\n";
    const auto order = orderSeries({"a_1.xy", "b_2.xy"}, parsedLabels(text));
    ASSERT_TRUE(order) << order.error().message();
    // The extra item is the closing count: 60000 less the 59995 it reports leaves the 5 that are
    // named.
    ASSERT_EQ(order->unusedLabels.size(), kNamedListItems + 1);
    EXPECT_EQ(order->unusedLabels.front(), "labels.txt, line 1: 'gone_0.xy' names none of the patterns");
    EXPECT_EQ(order->unusedLabels.back(), "… and 59995 more (60000 in all)");
}

// Both the size of a label and the span between labels are limited. 0 and 1e-300 are too close
// together, 1e250 and -1e201 too far out on either side, while 0 and 1e-100 are taken. Equal
// labels span nothing at all and still pass.
TEST(SeriesOrder, LabelsAnAxisCannotShowAreRefused)
{
    const struct {
        const char* labels;
        const char* reason;  // none: taken
    } cases[] = {
        {"a.xy 0\nb.xy 1e-300\n", "labels.txt: the labels from 0 to 1e-300 span a range narrower than 1e-200"},
        {"a.xy 0\nb.xy 1e250\n", "labels.txt: the labels place b.xy at 1e250, beyond what an axis can show"},
        {"a.xy -1e201\nb.xy 0\n", "labels.txt: the labels place a.xy at -1e201"},
        {"a.xy 5\nb.xy 5\n", nullptr},  // equal labels: one row, widened as a range is
        {"a.xy 0\nb.xy 1e-100\n", nullptr},
    };
    for (const auto& c : cases) {
        const auto order = orderSeries({"a.xy", "b.xy"}, parsedLabels(c.labels));
        if (!c.reason) {
            EXPECT_TRUE(order) << c.labels << order.error().message();
            continue;
        }
        ASSERT_FALSE(order) << c.labels;
        // rfind with position 0 finds the text at the very start or not at all, so this is a
        // prefix check and the message may go on after the reason.
        EXPECT_EQ(order.error().message().rfind(c.reason, 0), 0u) << order.error().message();
    }
}

// The entry "p.xy 10" fits a/p.xy and b/p.xy equally well, and guessing would give one label to
// two measurements. In the scan_d.xy case above one of the two had a path line of its own, so the
// name line was left with a single pattern.
TEST(SeriesOrder, AFileNameSharedByPatternsInTwoFoldersIsRefused)
{
    const auto order = orderSeries({"a/p.xy", "b/p.xy"}, parsedLabels("p.xy 10\n"));
    ASSERT_FALSE(order);
    EXPECT_EQ(order.error().message(),
              "labels.txt, line 1: 'p.xy' is the name of 2 patterns in different folders; name each by its path");
    // The same path given twice is one pattern twice, not two.
    EXPECT_TRUE(orderSeries({"a/p.xy", "a/p.xy"}, parsedLabels("p.xy 10\n")));
}

TEST(SeriesOrder, ABadLabelsLineRefusesTheFileByItsLine)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"a.xy 1\nb.xy\n", "labels.txt, line 2: expected 'file label', found 'b.xy'"},
        {"a.xy 1\n\n\"b c.xy 2\n", "labels.txt, line 3: the file name's quote is not closed"},
        {"\"b.xy\"2\n", "labels.txt, line 1: expected blanks after the quoted file name"},
        {"\"\" 2\n", "labels.txt, line 1: the file name is empty"},
        {"a.xy 1\n# a.xy 3\na.xy 2\n", "labels.txt, line 3: 'a.xy' is given twice (first on line 1)"},
        {"\xFF\xFE"
         "a",
         "labels.txt: looks like UTF-16 text; save it as UTF-8 or ASCII"},
    };
    for (const auto& c : cases) {
        const auto labels = parseLabelsFile(c.text, "labels.txt");
        ASSERT_FALSE(labels) << c.text;
        EXPECT_EQ(labels.error().message(), c.message);
    }
}

TEST(SeriesOrder, ALabelsFileIsReadFromDiskUpToItsLimit)
{
    // A random suffix gives each run its own folder, so test programs running side by side do not
    // overwrite each other's files.
    std::random_device random;
    const fs::path dir = fs::temp_directory_path() / ("velquin-labels-" + std::to_string(random()));
    fs::create_directories(dir);
    const std::string path = (dir / "temps.txt").string();

    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before readLabelsFile opens it.
    std::ofstream(path) << "run_1.xy 300\n";
    const auto read = readLabelsFile(path);
    ASSERT_TRUE(read) << read.error().message();
    // The name is the file name without its folder, so messages from a file on disk look like
    // those from parsed text.
    EXPECT_EQ(read->name, "temps.txt");
    ASSERT_EQ(read->lines.size(), 1u);
    EXPECT_EQ(read->lines[0].label, (SeriesLabel{"300", 300.0}));

    // One byte over the limit. A line of nothing but '#' would parse as a comment, so the refusal
    // can only come from the size.
    std::ofstream(path) << std::string(kMaxLabelsFileBytes + 1, '#');
    EXPECT_FALSE(readLabelsFile(path));
    EXPECT_FALSE(readLabelsFile((dir / "missing.txt").string()));
    fs::remove_all(dir);
}

// An inner bound is the midpoint of two values and an outer one mirrors the inner distance: 100
// with a neighbour at 200 ends at 150 and so starts at 50. Equal values split one band evenly: in
// 1, 1, 1, 4 it runs from -0.5 to 2.5 and gives three bands of height 1. A lone value gets height
// 1 around itself.
TEST(SeriesBands, BandsReachHalfwayToTheNeighbours)
{
    const struct {
        std::vector<double> values;
        std::vector<SeriesBand> bands;
    } cases[] = {
        {{100, 200, 300}, {{50, 150}, {150, 250}, {250, 350}}},
        {{10, 20, 50}, {{5, 15}, {15, 35}, {35, 65}}},  // uneven: each sits at its true value
        {{300}, {{299.5, 300.5}}},
        {{10, 20, 20, 30}, {{5, 15}, {15, 20}, {20, 25}, {25, 35}}},  // equal values share the band
        {{7, 7}, {{6.5, 7}, {7, 7.5}}},
        {{1, 1, 1, 4}, {{-0.5, 0.5}, {0.5, 1.5}, {1.5, 2.5}, {2.5, 5.5}}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        const auto bands = seriesBands(c.values);
        ASSERT_TRUE(bands) << bands.error().message();
        // Exact comparison works because each expected bound is a whole number or a half, which a
        // double holds without rounding.
        EXPECT_EQ(*bands, c.bands);
        for (const SeriesBand& band : *bands)
            EXPECT_LT(band.low, band.high);
    }
}

// The number in a message is the value's place counted from 1. In 1, 3, 2 it is the third value,
// 2, that falls below the 3 before it. NaN needs a check of its own, since comparing with it is
// false either way and it would pass as in order.
TEST(SeriesBands, ValuesOutOfOrderOrNotFiniteAreRefused)
{
    const struct {
        std::vector<double> values;
        const char* message;
    } cases[] = {
        {{1, 3, 2}, "series value 3 is below the one before it"},
        {{1, std::nan("")}, "series value 2 is not a finite number"},
        {{-HUGE_VAL}, "series value 1 is not a finite number"},
    };
    for (const auto& c : cases) {
        const auto bands = seriesBands(c.values);
        ASSERT_FALSE(bands);
        EXPECT_EQ(bands.error().message(), c.message);
    }
    // The largest doubles still give finite bands.
    const double big = std::numeric_limits<double>::max();
    // These two values lie exactly one largest double apart, so their distance does not overflow.
    // The midpoint is 0, and the mirrored outer bounds reach the largest double on each side
    // without becoming infinite.
    const auto wide = seriesBands(std::vector<double>{-big / 2, big / 2});
    ASSERT_TRUE(wide);
    EXPECT_EQ((*wide)[0].high, 0);
}
