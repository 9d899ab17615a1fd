// SPDX-License-Identifier: GPL-3.0-or-later
// Where a phase's name goes: beside its row where the row has no marks, else in the margin, else
// in the legend; never touching a mark, a line across the axes or another name.
#include "figure/NamePlacement.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velquin;

namespace {

// Axes 100 to 500 pixels across and 50 to 350 down in a figure of 600 by 400; rows 20 pixels
// apart, each 10 high, from 200 down; names 60 by 12.
NameRequest request(const std::vector<std::vector<double>>& marks, double pitch = 20)
{
    NameRequest r;
    r.axes = {100, 50, 400, 300};
    r.figure = {0, 0, 600, 400};
    r.gap = 4;
    r.markWidth = 1;
    r.marginStart = 5;
    for (std::size_t i = 0; i < marks.size(); ++i)
        r.rows.push_back({200 + pitch * double(i), 210 + pitch * double(i), marks[i]});
    for (std::size_t i = 0; i < marks.size(); ++i)
        r.names.push_back({i, {60, 12}});
    return r;
}

bool touches(const PixelBox& a, const PixelBox& b)
{
    return a.overlaps(b);
}

}  // namespace

TEST(NamePlacement, ANameStandsAfterItsRowsLastMarkElseBeforeItsFirst)
{
    // Room after the last mark at 300: the name follows it, on the row's middle.
    const std::vector<PlacedName> right = placeNames(request({{150, 300}}));
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].place, NamePlace::RightOfRow);
    EXPECT_NEAR(right[0].box.left, 300 + 4 + 0.5, 1e-9);
    EXPECT_NEAR(right[0].box.top + right[0].box.height / 2, 205, 1e-9);
    // Marks up to the right end: before the first one.
    const std::vector<PlacedName> left = placeNames(request({{250, 480}}));
    EXPECT_EQ(left[0].place, NamePlace::LeftOfRow);
    EXPECT_NEAR(left[0].box.right(), 250 - 4 - 0.5, 1e-9);
    // A row with no mark shown is free from the left edge.
    const std::vector<PlacedName> empty = placeNames(request({{}}));
    EXPECT_EQ(empty[0].place, NamePlace::RightOfRow);
    EXPECT_NEAR(empty[0].box.left, 104, 1e-9);
}

TEST(NamePlacement, NoEndWithRoomSendsANameToTheMarginAndThenToTheLegend)
{
    // Marks from end to end: left of the axes beside the row, clear of the tick marks.
    NameRequest r = request({{110, 200, 300, 490}});
    const std::vector<PlacedName> margin = placeNames(r);
    EXPECT_EQ(margin[0].place, NamePlace::Margin);
    EXPECT_LE(margin[0].box.right(), 100 - 5 - 4);
    // A tick label beside the row: the name goes left of it.
    r.marginTexts = {{70, 195, 20, 12}};
    const std::vector<PlacedName> pastLabel = placeNames(r);
    EXPECT_EQ(pastLabel[0].place, NamePlace::Margin);
    EXPECT_LE(pastLabel[0].box.right(), 70 - 4);
    EXPECT_FALSE(touches(pastLabel[0].box, r.marginTexts[0]));
    // No room left of that either: in the legend, and that is said.
    r.marginTexts.push_back({0, 190, 60, 40});
    const std::vector<PlacedName> legend = placeNames(r);
    EXPECT_EQ(legend[0].place, NamePlace::Legend);
    EXPECT_EQ(movedNamesNote({3}, legend), "the name of phase 3 is written in the legend: no room beside its row's "
                                           "marks");
}

TEST(NamePlacement, NamesKeepClearOfOtherRowsMarksOfLinesAndOfEachOther)
{
    // Rows 8 pixels apart: a 12 pixel name reaches into its neighbours. The second name cannot
    // stand at its row's right end beside the first's, nor at its left end over the third row's
    // mark, and goes to the margin; the third, beside the second's marks at either end and
    // beside the second name in the margin, goes to the legend.
    NameRequest r = request({{150, 300}, {150, 300}, {110}}, 8);
    std::vector<PlacedName> placed = placeNames(r);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].place, NamePlace::RightOfRow);
    EXPECT_EQ(placed[1].place, NamePlace::Margin);
    EXPECT_EQ(placed[2].place, NamePlace::Legend);
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            if (placed[i].place != NamePlace::Legend && placed[j].place != NamePlace::Legend) {
                EXPECT_FALSE(touches(placed[i].box, placed[j].box)) << i << " " << j;
            }
    EXPECT_EQ(movedNamesNote({1, 2, 3}, placed).value_or(""),
              "the name of phase 2 is written left of the axes, the name of phase 3 in the legend: no room beside "
              "their rows' marks");

    // A line across the axes just after the last mark: the name cannot stand there.
    NameRequest lined = request({{200, 300}});
    lined.lines = {330};
    EXPECT_EQ(placeNames(lined)[0].place, NamePlace::LeftOfRow);

    // A name the legend carries takes no place at all.
    NameRequest kept = request({{150, 300}});
    kept.names[0].placed = false;
    EXPECT_EQ(placeNames(kept)[0].place, NamePlace::Legend);
}

TEST(NamePlacement, SaysWhichNamesMovedAndRowsCloserThanTheirNames)
{
    const PlacedName beside{NamePlace::RightOfRow, {}}, margin{NamePlace::Margin, {}}, legend{NamePlace::Legend, {}};
    EXPECT_EQ(movedNamesNote({1, 2}, {beside, beside}), std::nullopt);
    EXPECT_EQ(movedNamesNote({1, 2, 5}, {margin, legend, legend}).value_or(""),
              "the name of phase 1 is written left of the axes, the names of phases 2 and 5 in the legend: no room "
              "beside their rows' marks");
    EXPECT_EQ(movedNamesNote({1, 2, 3}, {margin, margin, margin}).value_or(""),
              "the names of phases 1, 2 and 3 are written left of the axes: no room beside their rows' marks");

    // Named rows 8 pixels (5.8 pt) apart, names 12 pixels (8.6 pt) high.
    NameRequest close = request({{150}, {150}}, 8);
    EXPECT_EQ(closeNamedRowsNote(close, false).value_or(""),
              "the rows of reflection marks are 5.8 pt apart in print, closer than their names are high (8.6 pt); a "
              "Row Pitch of auto (--row-pitch auto) spaces them for their names");
    EXPECT_EQ(closeNamedRowsNote(close, true).value_or(""),
              "the rows of reflection marks are 5.8 pt apart in print, closer than their names are high (8.6 pt)");
    // One of them unnamed: its marks are kept clear of where the name goes, nothing to say.
    close.names.pop_back();
    EXPECT_EQ(closeNamedRowsNote(close, false), std::nullopt);
    EXPECT_EQ(closeNamedRowsNote(request({{150}, {150}}), false), std::nullopt);
}
