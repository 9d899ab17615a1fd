// SPDX-License-Identifier: GPL-3.0-or-later
// A series' files: which of a folder's files are its patterns, and what is read again when the
// series is drawn again.
#include "TempFolderTest.h"
#include "pattern/PatternFile.h"
#include "series/SeriesFolder.h"
#include "series/SeriesReading.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

using namespace velquin;
namespace fs = std::filesystem;

namespace {

class SeriesFiles : public test::TempFolderTest {
protected:
    // A pattern whose one peak stands at `peak` degrees; its length too tells it from one
    // rewritten within the same tick of the file system's clock.
    std::string writePattern(const std::string& name, double peak, bool ended = true)
    {
        std::string text = "2theta Iobs Icalc\n";
        for (int i = 0; i <= 100 + int(peak); ++i) {
            const double angle = 10 + 0.5 * i;
            const double y = angle == peak ? 1000 : 10;
            text += std::to_string(angle) + ' ' + std::to_string(y) + ' ' + std::to_string(y) + '\n';
        }
        if (!ended)
            text.pop_back();
        return write(name, text);
    }
    SeriesOrder order(const std::vector<std::string>& paths) { return *orderSeries(paths); }
    static double peakOf(const SeriesMember& member)
    {
        const SeriesProfile& p = *member.profile;
        return p.angle[std::size_t(std::max_element(p.value.begin(), p.value.end()) - p.value.begin())];
    }
};

}  // namespace

TEST_F(SeriesFiles, AFoldersPatternsAreItsVisibleTxtFilesByName)
{
    write("run_2.txt", "x");
    write("RUN_10.TXT", "x");
    write(".run_3.txt.swp", "x");
    write(".run_4.txt", "x");
    write("notes.log", "x");
    write("txt", "x");
    fs::create_directories(dir_ / "older.txt");
    auto files = seriesFilesIn(dir_.string());
    ASSERT_TRUE(files) << files.error().message();
    EXPECT_EQ(*files, (std::vector<std::string>{(dir_ / "RUN_10.TXT").string(), (dir_ / "run_2.txt").string()}));

    fs::remove_all(dir_ / "older.txt");
    for (const char* name : {"run_2.txt", "RUN_10.TXT"})
        fs::remove(dir_ / name);
    auto none = seriesFilesIn(dir_.string());
    ASSERT_FALSE(none);
    EXPECT_NE(none.error().message().find("holds no pattern file (*.txt)"), std::string::npos);
    auto missing = seriesFilesIn((dir_ / "gone").string());
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message().find("cannot be listed"), std::string::npos) << missing.error().message();
}

TEST_F(SeriesFiles, DrawnAgainOnlyChangedFilesAreReadAgain)
{
    const std::string a = writePattern("a_1.txt", 20), b = writePattern("b_2.txt", 30);
    SeriesProfileStore store;
    SeriesRead first = store.read(order({a, b}), SeriesValue::Observed, false, 2);
    ASSERT_EQ(first.members.size(), 2u);

    writePattern("b_2.txt", 40.5);
    SeriesRead second = store.read(order({a, b}), SeriesValue::Observed, false, 2);
    ASSERT_EQ(second.members.size(), 2u);
    EXPECT_EQ(second.members[0].profile, first.members[0].profile);  // the same curve, not read again
    EXPECT_DOUBLE_EQ(peakOf(second.members[1]), 40.5);

    // Another value to show reads every file anew.
    SeriesRead calculated = store.read(order({a, b}), SeriesValue::Calculated, false, 2);
    EXPECT_NE(calculated.members[0].profile, second.members[0].profile);
}

TEST_F(SeriesFiles, AFileCaughtBeingWrittenWaitsWithItsEarlierCurve)
{
    const std::string a = writePattern("a_1.txt", 20), b = writePattern("b_2.txt", 30);
    SeriesProfileStore store;
    store.read(order({a, b}), SeriesValue::Observed, false, 1);

    // Rewritten and caught before its last line is ended: the earlier curve stays; a new empty
    // file is left out, and neither is said to be bad.
    writePattern("b_2.txt", 45, false);
    const std::string c = write("c_3.txt", "");
    SeriesRead caught = store.read(order({a, b, c}), SeriesValue::Observed, false, 1);
    ASSERT_EQ(caught.members.size(), 2u);
    EXPECT_DOUBLE_EQ(peakOf(caught.members[1]), 30);
    EXPECT_EQ(caught.waiting, (std::vector<std::string>{"b_2.txt", "c_3.txt"}));
    EXPECT_TRUE(caught.skipped.empty());

    writePattern("b_2.txt", 45);
    writePattern("c_3.txt", 50);
    SeriesRead done = store.read(order({a, b, c}), SeriesValue::Observed, false, 1);
    ASSERT_EQ(done.members.size(), 3u);
    EXPECT_DOUBLE_EQ(peakOf(done.members[1]), 45);
    EXPECT_TRUE(done.waiting.empty());

    // A file that never ended its last line is whole as it is; read once, an empty file is bad.
    const std::string d = writePattern("d_4.txt", 25, false);
    SeriesRead once = readSeries(order({d, write("e_5.txt", "")}), SeriesValue::Observed, false, 1);
    ASSERT_EQ(once.members.size(), 1u);
    EXPECT_EQ(once.skipped.size(), 1u);
    EXPECT_TRUE(once.waiting.empty());
}

TEST_F(SeriesFiles, AMemberASinglePatternWouldRefuseIsNamedAndLeftOut)
{
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"h\n10 5 5\n1e300 6 6\n", "b_2.txt: its angles give an angle range from 10 to 1e+300, too wide to draw"},
        {"h\n10 5 5\n10.0000000000000000001 6 6\n20 4 4\n", nullptr},  // a fine pattern among them
        {"h\n10 1e-310 0\n11 1e-311 0\n", "b_2.txt: cannot be drawn: its highest observed intensity is too small"},
        {"h\n10 0 0\n11 0 0\n", "b_2.txt: cannot be drawn: The pattern has no finite positive"},
    };
    for (const auto& c : cases) {
        const std::string good = writePattern("a_1.txt", 20);
        const std::string hostile = write("b_2.txt", c.text);
        const SeriesRead read = readSeries(order({good, hostile}), SeriesValue::Observed, false, 1);
        if (!c.reason) {
            EXPECT_TRUE(read.skipped.empty()) << c.text;
            EXPECT_EQ(read.members.size(), 2u);
            continue;
        }
        ASSERT_EQ(read.skipped.size(), 1u) << c.text;
        EXPECT_EQ(read.skipped.front().rfind(c.reason, 0), 0u) << read.skipped.front();
        ASSERT_EQ(read.members.size(), 1u);
        EXPECT_EQ(read.members.front().pattern.path, good);
    }
}

TEST(SeriesProfilePoints, ALongSeriesKeepsFewerPointsOfEachPattern)
{
    EXPECT_EQ(seriesProfilePoints(1), kSeriesProfilePoints);
    EXPECT_EQ(seriesProfilePoints(1000), kSeriesProfilePoints);
    EXPECT_EQ(seriesProfilePoints(10'000), kSeriesPointBudget / 10'000);
    EXPECT_LE(seriesProfilePoints(10'000) * 10'000, kSeriesPointBudget);
    EXPECT_EQ(seriesProfilePoints(1'000'000), kFewestSeriesProfilePoints);
}

namespace {

// Equal to the bit, NaN and the sign of zero included.
bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// `n` data lines of uneven values, with gaps, infinities and reflections here and there, each
// line ended by the next of `ends` in turn; the last line ends only when `ended`.
std::string patternText(std::size_t n, std::vector<const char*> ends, bool ended = true)
{
    std::mt19937 numbers(7);
    const char* odd[] = {"nan", "nan", "inf", "-inf", "-0"};
    std::string text = "2theta Iobs Icalc";
    text += ends.front();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned r = unsigned(numbers());
        // Gaps come in stretches, so that some runs are a gap throughout.
        const bool gap = (i / 5) % 17 == 3;
        text += std::to_string(10 + 0.01 * double(i)) + ' ' +
                (gap ? std::string(odd[r % 5]) : std::to_string(r % 997) + '.' + std::to_string(r % 10)) + ' ' +
                std::to_string(r % 991);
        if (r % 13 == 0)
            text += " 12.5 2";
        if (i + 1 < n || ended)
            text += ends[i % ends.size()];
    }
    return text;
}

}  // namespace

// The profile cut as the lines are read is the one cut from the whole pattern, however its lines
// end and wherever the runs and the reader's blocks of points fall; a faulty file is refused in
// the same words.
TEST(ProfileWhileReading, IsTheProfileOfTheWholePattern)
{
    const struct {
        std::string text;
        std::size_t maxPoints;
    } cases[] = {
        {patternText(1000, {"\n"}), 64},
        {patternText(1000, {"\r\n"}), 64},
        {patternText(999, {"\r"}, false), 100},
        {patternText(777, {"\n", "\r\n", "\r", "\n\r\n"}, false), 7},  // "\n\r\n" holds a blank line
        {patternText(777, {"\n", "\r\n", "\r"}, false), 50},
        {patternText(300, {"\n"}), 300},
        {patternText(301, {"\n"}), 300},
        {patternText(513, {"\n"}, false), 512},
        {patternText(1, {"\n"}, false), 4},
        {"h\n1 2 3\n4 5 x\n", 4},
        {"h\n1 2 3 4 2.0\n", 4},
        {"h\r\n1 2 3\r1 2\n", 4},
        {"h\n", 4},
        {std::string("\xff\xfeh\0\n\0", 6), 4},
    };
    for (const auto& c : cases) {
        const auto whole = parsePatternBytes("p.txt", c.text, 1);
        for (const SeriesValue value : {SeriesValue::Observed, SeriesValue::Calculated, SeriesValue::Difference}) {
            ProfileCutter cutter(value, true, c.maxPoints);
            const auto read = parsePatternPoints("p.txt", c.text, cutter);
            ASSERT_EQ(bool(read), bool(whole)) << c.text;
            if (!whole) {
                EXPECT_EQ(read.error().message(), whole.error().message());
                EXPECT_EQ(read.error().kind, whole.error().kind);
                continue;
            }
            const SeriesProfile expected = profileOf(*whole, value, true, c.maxPoints);
            EXPECT_EQ(cutter.points(), whole->pointCount());
            const SeriesProfile cut = cutter.finish();
            EXPECT_TRUE(sameBits(cut.angle, expected.angle)) << c.maxPoints << ' ' << cut.angle.size();
            EXPECT_TRUE(sameBits(cut.value, expected.value)) << c.maxPoints;
            EXPECT_TRUE(sameBits(cut.calculated, expected.calculated)) << c.maxPoints;
            EXPECT_EQ(cut.reference, expected.reference);
        }
    }
}
