// SPDX-License-Identifier: GPL-3.0-or-later

#include "TempFolderTest.h"
#include "session/KeptFigures.h"
#include "session/ProjectFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace velquin;
using velquin::test::TempFolderTest;
namespace fs = std::filesystem;

namespace {

// Checks that each running window keeps its last figure in a file of its own, and that the next
// start is offered the newest one that can be read. A KeptFigures object stands for a window: it
// claims its place first, then offers an earlier figure and keeps new ones, and destroying it
// stands for closing the window. The figures differ only in the name of their pattern file, so
// reading a kept file back shows which window wrote it.
class KeptFiguresTest : public TempFolderTest {
protected:
    std::string figure(const std::string& pattern) const
    {
        Project project;
        project.source.pattern = (dir_ / pattern).string();
        return projectText(project, (dir_ / "data" / "x.velquin").string());
    }
    std::string data() const { return (dir_ / "data").string(); }
    // An unreadable file yields its error in brackets, which matches no pattern name, so the
    // failed comparison prints the reason.
    static std::string patternOf(const std::string& kept)
    {
        auto project = readProjectFile(kept);
        return project ? fs::path(project->source.pattern).filename().string() : "(" + project.error().message() + ")";
    }
    std::size_t figuresKept() const
    {
        std::size_t count = 0;
        // Adds 1 for each file with the project extension, so other files in the folder do not
        // disturb the count.
        for (const auto& entry : fs::directory_iterator(data()))
            count += entry.path().extension() == ".velquin";
        return count;
    }
};

}  // namespace

// Two windows at once each keep their own figure; neither takes or deletes the other's, and the
// next start offers the newest.
TEST_F(KeptFiguresTest, EachRunningWindowKeepsItsOwnAndTheNewestIsOffered)
{
    // Held by pointer so that the test can end each window at a chosen moment.
    auto first = std::make_unique<KeptFigures>(data());
    ASSERT_TRUE(first->claim());
    EXPECT_TRUE(first->offered().empty());
    ASSERT_TRUE(first->keep(figure("first.txt")));

    auto second = std::make_unique<KeptFigures>(data());
    ASSERT_TRUE(second->claim());
    EXPECT_EQ(patternOf(second->offered()), "first.txt") << "the figure of the window still running";
    // Without the pause both files could carry the same time, leaving no newest one to pick.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a later time stamp
    ASSERT_TRUE(second->keep(figure("second.txt")));
    EXPECT_NE(first->path(), second->path());
    EXPECT_EQ(patternOf(first->path()), "first.txt") << "a second window never touches the first's figure";

    // Closing a window must leave its file behind, as that is what the next start offers.
    first.reset();
    second.reset();
    KeptFigures next(data());
    ASSERT_TRUE(next.claim());
    EXPECT_EQ(patternOf(next.offered()), "second.txt");
    EXPECT_TRUE(next.holds(next.offered()));
    EXPECT_FALSE(next.holds((dir_ / "first.txt").string()));
    // The new window has kept nothing yet, so the one file left is the figure it was offered.
    EXPECT_EQ(figuresKept(), 1u) << "the older figure of a window that ended is removed";
}

TEST_F(KeptFiguresTest, AFigureCutShortIsPassedOverAndAnEarlierVersionsFolderIsRead)
{
    fs::create_directories(dir_ / "former");
    write("former/last-figure.velquin", figure("former.txt"));
    fs::create_directories(data());
    // Written after the good figure and into the main folder, so neither age nor place may win
    // over being readable.
    write("data/last-figure-99999999.velquin", "[project]\nversion = 1\n[figure]\npattern =");  // cut short
    KeptFigures kept(data(), {(dir_ / "former").string()});
    ASSERT_TRUE(kept.claim());
    EXPECT_EQ(patternOf(kept.offered()), "former.txt");
}

// A folder that cannot be made is said, with where and why; nothing else fails.
TEST_F(KeptFiguresTest, AFolderThatCannotBeMadeIsSaid)
{
    // An ordinary file in the middle of the path makes creating the folder fail whatever rights
    // the user running the test has.
    write("home", "a file where the data folder would go");
    const std::string folder = (dir_ / "home" / "velquin").string();
    KeptFigures kept(folder);
    const auto claimed = kept.claim();
    ASSERT_FALSE(claimed);
    EXPECT_EQ(claimed.error().message(), "the last figure cannot be kept in " + folder + ": Not a directory");
    // Keeping after a failed claim must report failure as well, not crash or appear to succeed.
    EXPECT_FALSE(kept.keep(figure("p.txt")));
}
