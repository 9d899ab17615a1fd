// SPDX-License-Identifier: GPL-3.0-or-later
// Reading ahead while a command starts: what was read is handed over once, only for what the
// command asks for; what could not be read is left for the command to read and refuse.
#include "TempFolderTest.h"
#include "series/SeriesOrder.h"
#include "session/ReadAhead.h"

#include <gtest/gtest.h>

using namespace velquin;

namespace {

using ReadAheadFiles = test::TempFolderTest;

// Three rows below a heading, with a line end after the last one, which the check of
// endsWithLineEnd relies on.
constexpr const char* kPattern = "2theta Iobs Icalc\n10 5 4\n10.5 50 40\n11 5 6\n";

}  // namespace

TEST_F(ReadAheadFiles, APatternIsHandedOverOnceAndOnlyForItsPath)
{
    const std::string path = write("p.txt", kPattern);
    ReadAhead ahead;
    ahead.start({path}, 1);
    // Asking for another path comes first, to show that a refused request does not use up what was
    // read.
    EXPECT_FALSE(ahead.takePattern(path + ".other"));
    auto read = ahead.takePattern(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->path, path);
    EXPECT_EQ(read->data.angle, (std::vector<double>{10, 10.5, 11}));
    EXPECT_EQ(read->data.intensity, (std::vector<double>{5, 50, 5}));
    EXPECT_TRUE(read->endsWithLineEnd);
    EXPECT_FALSE(ahead.takePattern(path));
}

TEST_F(ReadAheadFiles, WhatCannotBeReadIsLeftToTheCommand)
{
    // A word where a number belongs, a file that does not exist, and a bare dash in place of a
    // path: each must give nothing, not an error.
    for (const std::string& path :
         {write("bad.txt", "2theta Iobs Icalc\n10 x 4\n"), (dir_ / "missing.txt").string(), std::string("-")}) {
        ReadAhead ahead;
        ahead.start({path}, 1);
        EXPECT_FALSE(ahead.takePattern(path)) << path;
    }
}

TEST_F(ReadAheadFiles, ASeriesIsHandedOverForTheSameFilesAndValue)
{
    // The third file holds no columns, so both reads also meet a file that is no pattern and must
    // report the same in skipped.
    const std::vector<std::string> paths{write("run_1.txt", kPattern), write("run_2.txt", kPattern),
                                         write("run_3.txt", "not a pattern\n")};
    const SeriesOrder order = *orderSeries(paths);
    // The same order, value and flag read without ReadAhead serve as the yardstick for what it
    // hands over.
    const SeriesRead direct = readSeries(order, SeriesValue::Observed, false, 1);

    ReadAhead ahead;
    ahead.start({{}, order, SeriesValue::Observed, false}, 2);
    // A different value, then a shorter list of files, are both turned down, and the series must
    // still be there for the matching request after them.
    EXPECT_FALSE(ahead.takeSeries(order, SeriesValue::Difference, false));
    EXPECT_FALSE(ahead.takeSeries(*orderSeries({paths[0], paths[1]}), SeriesValue::Observed, false));
    auto read = ahead.takeSeries(order, SeriesValue::Observed, false);
    ASSERT_TRUE(read);
    // The sizes must agree before the loop indexes both lists by the count of one.
    ASSERT_EQ(read->members.size(), direct.members.size());
    for (std::size_t i = 0; i < direct.members.size(); ++i) {
        EXPECT_EQ(read->members[i].pattern, direct.members[i].pattern);
        EXPECT_EQ(read->members[i].profile->value, direct.members[i].profile->value);
    }
    EXPECT_EQ(read->skipped, direct.skipped);
    EXPECT_FALSE(ahead.takeSeries(order, SeriesValue::Observed, false));
}
