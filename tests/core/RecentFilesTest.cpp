// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/RecentFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace velquin;

namespace {

using Names = std::vector<std::string>;

// "/d/p1.txt" ... "/d/pN.txt", numbered from `first`.
Names numbered(int first, int last)
{
    Names names;
    for (int i = first; i <= last; ++i)
        names.push_back("/d/p" + std::to_string(i) + ".txt");
    return names;
}

// Turns the order of opening into the order of the list: numbered(1, 3) gives p1, p2, p3 and comes
// back as p3, p2, p1. The argument is a copy, so the caller's names stay as they were.
Names reversed(Names names)
{
    std::reverse(names.begin(), names.end());
    return names;
}

// Adds the names one at a time to an empty list, so the last of them ends at the front.
RecentFiles added(const Names& opened)
{
    RecentFiles recent;
    for (const std::string& path : opened)
        recent.add(path);
    return recent;
}

}  // namespace

TEST(RecentFiles, OpeningPutsAFileFirstOnceAndKeepsTheLastTen)
{
    struct Case {
        const char* what;
        Names opened;  // in the order opened
        Names listed;  // newest first
    };
    const Case cases[] = {
        {"nothing opened", {}, {}},
        {"newest first", {"/a", "/b", "/c"}, {"/c", "/b", "/a"}},
        {"opened again moves to the front", {"/a", "/b", "/c", "/a"}, {"/a", "/c", "/b"}},
        {"the newest opened again stays alone at the front", {"/a", "/b", "/b"}, {"/b", "/a"}},
        {"an empty name is no file", {"/a", ""}, {"/a"}},
        {"names differing in case are different files", {"/a", "/A"}, {"/A", "/a"}},
        {"ten are kept", numbered(1, 10), reversed(numbered(1, 10))},
        {"the eleventh pushes out the oldest", numbered(1, 11), reversed(numbered(2, 11))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(added(c.opened).paths(), c.listed) << c.what;
}

// The list is full and the repeated name stands last. Dropping the oldest before noticing the
// repeat would cost a second file; the list must come out as p1, p10, p9 down to p2, still ten
// long.
TEST(RecentFiles, OpeningAgainTheOldestOfTenKeepsTheOtherNine)
{
    RecentFiles recent = added(numbered(1, 10));
    recent.add("/d/p1.txt");
    Names expected = reversed(numbered(2, 10));
    expected.insert(expected.begin(), "/d/p1.txt");
    EXPECT_EQ(recent.paths(), expected);
}

// Stored names are already newest first, unlike those given to add(). So of p1 to p14 the first
// ten stay, in the same order, and p11 to p14 go; adding them one by one would turn the list
// round.
TEST(RecentFiles, AStoredListIsTakenAsItCouldBeWritten)
{
    struct Case {
        const char* what;
        Names stored;
        Names listed;
    };
    const Case cases[] = {
        {"as written", {"/c", "/b", "/a"}, {"/c", "/b", "/a"}},
        {"a repeat keeps its newest place", {"/c", "/b", "/c", "/a"}, {"/c", "/b", "/a"}},
        {"empty entries go", {"", "/b", ""}, {"/b"}},
        {"at most ten, the newest", numbered(1, 14), numbered(1, 10)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentFiles(c.stored).paths(), c.listed) << c.what;
}

TEST(RecentFiles, AChosenFileThatIsGoneLeavesTheList)
{
    // Opened in this order, the list reads /c, /b, /a.
    RecentFiles recent = added({"/a", "/b", "/c"});
    EXPECT_TRUE(recent.choose("/b", true));
    EXPECT_EQ(recent.paths(), (Names{"/c", "/b", "/a"})) << "choosing alone reorders nothing; opening does";
    // The second argument says whether the file is there, and the answer follows it. False also
    // takes the name out; a name not in the list, as /x below, changes nothing.
    EXPECT_FALSE(recent.choose("/b", false));
    EXPECT_EQ(recent.paths(), (Names{"/c", "/a"}));
    EXPECT_FALSE(recent.choose("/x", false));
    EXPECT_EQ(recent.paths(), (Names{"/c", "/a"}));
    recent.clear();
    EXPECT_TRUE(recent.empty());
}
