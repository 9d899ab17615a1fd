// SPDX-License-Identifier: GPL-3.0-or-later

#include "session/Session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace velquin;
namespace fs = std::filesystem;

namespace {

// A directory of its own for the files a test writes, removed afterwards.
class ScratchDir {
public:
    // The random suffix keeps tests that run at the same time in separate directories.
    ScratchDir()
    {
        std::random_device random;
        path_ = fs::temp_directory_path() / ("velquin-session-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    // A failed ASSERT returns from the test, and the destructor still runs then, so the files go
    // in that case too.
    ~ScratchDir() { fs::remove_all(path_); }
    // Writing a name again replaces the old content, which is how the reload tests change a file
    // under a session. The full path is returned because that is what load takes.
    std::string write(const std::string& name, const std::string& bytes) const
    {
        const fs::path file = path_ / name;
        // Binary mode keeps the bytes as given, line ends included. The temporary stream closes at
        // the end of the statement, so the file is complete on disk before the path is returned.
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }

private:
    fs::path path_;
};

// A pattern of `points` lines after the header, each "angle obs calc", the first with a reflection.
std::string patternText(int points)
{
    // patternText(2) is "header", "10 100 90 10.5 1" and "11 101 90". Each line is ended, so the
    // file counts as complete, and appending a piece such as "15 10" makes it look cut off.
    std::string text = "header\n";
    for (int i = 0; i < points; ++i)
        text += std::to_string(10 + i) + " " + std::to_string(100 + i) + " 90" + (i == 0 ? " 10.5 1\n" : "\n");
    return text;
}

// Nothing is not a result of figureFor: the test chooses it when draws() says no. The other three
// are read from the figure or its refusal.
enum class Outcome { Nothing, EmptyPlot, PatternPlot, Refused };

// The refusal is tested first, because a refused result has no figure to look into.
Outcome outcomeOf(const Result<FigureModel>& r)
{
    if (!r)
        return Outcome::Refused;
    return r->has_pattern ? Outcome::PatternPlot : Outcome::EmptyPlot;
}

// What a reread came to, by name.
std::string what(const Result<Session::Reread>& r)
{
    if (!r)
        return "refused";
    // Without a default a compiler can warn when an enumerator has no case here. The "?" after the
    // switch covers a value outside the enumeration.
    switch (*r) {
    case Session::Reread::Unchanged: return "unchanged";
    case Session::Reread::Incomplete: return "incomplete";
    case Session::Reread::Loaded: return "loaded";
    }
    return "?";
}

}  // namespace

// Each row builds a fresh session, brings it into the state and asks for one trigger. A single
// point shows the difference between triggers: Replot draws nothing for it, while closing a tool
// window or saving does draw it.
TEST(Session, WhatEachTriggerDrawsInEachState)
{
    using T = Session::Trigger;
    // OnePoint loads the file with one data line, and each later state starts from the one with
    // two. AfterNew then clears the session and BadField spoils the minimum angle.
    enum class State { NoPattern, OnePoint, TwoPoints, AfterNew, BadField };
    struct Case {
        State state;
        T trigger;
        Outcome outcome;
    };
    const Case cases[] = {
        {State::NoPattern, T::Start, Outcome::EmptyPlot},
        {State::NoPattern, T::Replot, Outcome::Nothing},
        {State::NoPattern, T::ToolClose, Outcome::EmptyPlot},
        {State::NoPattern, T::Save, Outcome::Refused},
        {State::OnePoint, T::Replot, Outcome::Nothing},
        {State::OnePoint, T::ToolClose, Outcome::PatternPlot},
        {State::OnePoint, T::Save, Outcome::PatternPlot},
        {State::TwoPoints, T::Replot, Outcome::PatternPlot},
        {State::TwoPoints, T::ToolClose, Outcome::PatternPlot},
        {State::TwoPoints, T::Save, Outcome::PatternPlot},
        {State::TwoPoints, T::New, Outcome::EmptyPlot},
        // New keeps the pattern: Replot and the tool windows draw it again.
        {State::AfterNew, T::Replot, Outcome::PatternPlot},
        {State::AfterNew, T::ToolClose, Outcome::PatternPlot},
        // A bad range field is read only where the pattern is drawn.
        {State::BadField, T::Replot, Outcome::Refused},
        {State::BadField, T::ToolClose, Outcome::Refused},
        {State::BadField, T::Save, Outcome::Refused},
        {State::BadField, T::New, Outcome::EmptyPlot},
    };
    ScratchDir dir;
    const std::string one = dir.write("one.txt", patternText(1));
    const std::string two = dir.write("two.txt", patternText(2));
    for (const Case& c : cases) {
        // A new session for each row, so no pattern, field or shown plot carries over from the row
        // before.
        Session session;
        if (c.state != State::NoPattern) {
            ASSERT_TRUE(session.load(c.state == State::OnePoint ? one : two));
        }
        if (c.state == State::AfterNew) {
            ASSERT_TRUE(session.clear());
        }
        if (c.state == State::BadField)
            session.fields.minAngle = "ten";
        // Asked before figureFor, which changes what the session shows and could so change the
        // answer.
        const bool draws = session.draws(c.trigger);
        const auto drawn = session.figureFor(c.trigger);
        // When draws() is false the figure is ignored, whatever figureFor returned. The casts to
        // int are there because a scoped enumeration cannot be streamed, so a failure prints the
        // positions of state and trigger in their lists.
        EXPECT_EQ(draws ? outcomeOf(drawn) : Outcome::Nothing, c.outcome) << int(c.state) << " " << int(c.trigger);
        if (c.outcome == Outcome::Refused) {
            EXPECT_FALSE(drawn.error().message().empty());
        }
    }
}

// The maximum intensity is the one setting that outlives New. The session has no pattern here, so
// clear() must work without one too.
TEST(Session, NewClearsAllFieldsButTheMaximumIntensity)
{
    Session session;
    // The values are given in member order: file name, compound, minimum and maximum angle,
    // minimum and maximum intensity. Reordering MainFields would move them without an error from
    // the compiler, as they are all strings.
    session.fields = {"f.txt", "Fe$_2$O$_3$", "10", "80", "-20", "130"};
    ASSERT_TRUE(session.clear());
    EXPECT_EQ(session.fields.filename, "");
    EXPECT_EQ(session.fields.compound, "");
    EXPECT_EQ(session.fields.minAngle, "");
    EXPECT_EQ(session.fields.maxAngle, "");
    EXPECT_EQ(session.fields.minIntensity, "");
    EXPECT_EQ(session.fields.maxIntensity, "130");
    // clear() itself switches to the empty plot, with no call of figureFor.
    EXPECT_EQ(session.shown(), Session::Shown::EmptyPlot);
}

// The failures come from different stages: a field that is not a number, a file without data, a
// pattern that parses but has no positive intensity, and a path that cannot be read. After each
// one the session must still hold the good pattern.
TEST(Session, ALoadIsAllOrNothing)
{
    ScratchDir dir;
    const std::string good = dir.write("good.txt", patternText(3));
    Session session;
    ASSERT_TRUE(session.load(good));
    ASSERT_EQ(session.pattern().pointCount(), 3u);

    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"bad.txt", "h\n1 2 3\n1 x 3\n", "bad.txt, line 3: field 2 'x' is not a number"},
        {"empty.txt", "only a header\n", "empty.txt: holds no data lines"},
        {"zero.txt", "h\n10 0 1\n11 0 2\n", "zero.txt: cannot be drawn: The pattern has no finite positive"},
    };
    for (const Case& c : cases) {
        const auto loaded = session.load(dir.write(c.name, c.bytes));
        ASSERT_FALSE(loaded) << c.name;
        // Checked as a prefix, since the message for zero.txt goes on after the part given in the
        // table.
        EXPECT_EQ(loaded.error().message().rfind(c.message, 0), 0u) << loaded.error().message();
        // Pattern, path and file name field must change together or not at all. If one moved
        // alone, the window would name one file and draw another.
        EXPECT_EQ(session.pattern().pointCount(), 3u);
        EXPECT_EQ(session.patternPath(), good);
        EXPECT_EQ(session.fields.filename, good);
    }
    const auto missing = session.load((fs::path(good).parent_path() / "missing.txt").string());
    ASSERT_FALSE(missing);
    // A file that cannot be read is named by its full path with the system's reason, while faults
    // in the content name just the file.
    EXPECT_EQ(missing.error().message(),
              (fs::path(good).parent_path() / "missing.txt").string() + ": cannot be read: No such file or directory");
    const auto directory = session.load(fs::path(good).parent_path().string());
    ASSERT_FALSE(directory);
    EXPECT_NE(directory.error().message().find("Is a directory"), std::string::npos);
    EXPECT_EQ(session.patternPath(), good);
}

// Loading does not look at the range fields: "lots" is typed before the load, which succeeds, and
// is refused when the figure is made. The pattern stays, so correcting the field is enough to draw
// it.
TEST(Session, ALoadedPatternStaysWhenItsDrawingIsRefusedForAField)
{
    ScratchDir dir;
    Session session;
    session.fields.maxIntensity = "lots";
    const std::string path = dir.write("p.txt", patternText(4));
    ASSERT_TRUE(session.load(path));
    const auto drawn = session.figureFor(Session::Trigger::Load);
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error().message(), "Maximum Intensity: 'lots' is not a number");
    EXPECT_EQ(session.pattern().pointCount(), 4u);
    EXPECT_EQ(session.fields.filename, path);
    // A refused figure was never shown, so the session must not claim that the pattern plot is on
    // screen.
    EXPECT_NE(session.shown(), Session::Shown::PatternPlot);
}

TEST(Session, AFigureKeepsItsAnglesWhenAnotherPatternIsLoaded)
{
    ScratchDir dir;
    Session session;
    ASSERT_TRUE(session.load(dir.write("a.txt", patternText(5))));
    auto figure = session.figureFor(Session::Trigger::Load);
    ASSERT_TRUE(figure);
    // Shared with the pattern, not copied.
    ASSERT_TRUE(figure->angles);
    // Comparing addresses and not values proves the sharing: the figure's angles, the pattern's
    // angles and the x values of the observed curve are one block of memory.
    EXPECT_EQ(figure->angles->data(), session.pattern().angle.data());
    EXPECT_EQ(figure->observed.x.data(), figure->angles->data());

    // This load replaces the session's pattern. The figure's own hold on the angles has to keep
    // the first array alive, as the observed curve merely points into it.
    ASSERT_TRUE(session.load(dir.write("b.txt", patternText(2))));
    EXPECT_EQ(session.pattern().pointCount(), 2u);
    // The figure drawn before still reads the first pattern's angles (ASan sees any use after free).
    EXPECT_EQ(*figure->angles, (std::vector<double>{10, 11, 12, 13, 14}));
    EXPECT_EQ(figure->observed.x.back(), 14);
}

// A missing line end tells a file still being written from a faulty one. The first is waited for,
// the second refused, and either way the pattern loaded before stays.
TEST(Session, AReloadWaitsForAFileStillBeingWritten)
{
    ScratchDir dir;
    Session session;
    const std::string path = dir.write("p.txt", patternText(5));
    ASSERT_TRUE(session.load(path));
    // A reload acts only while the pattern is the plot shown, so the test has to draw it first.
    ASSERT_TRUE(session.figureFor(Session::Trigger::Load));

    // Cut inside the last number: three fields, but no line end where the loaded file had one.
    dir.write("p.txt", patternText(5) + "15 10");
    EXPECT_EQ(what(session.reload()), "incomplete");
    dir.write("p.txt", patternText(5) + "15 10");
    dir.write("p.txt", patternText(5) + "15 105 90");
    // "15 105 90" would parse as a full data line, yet the number could still grow, for example
    // from 90 to 905. The absent line end is the sole sign of that.
    EXPECT_EQ(what(session.reload()), "incomplete");
    EXPECT_EQ(session.pattern().pointCount(), 5u);

    dir.write("p.txt", patternText(6));
    ASSERT_EQ(what(session.reload()), "loaded");
    EXPECT_TRUE(session.figureFor(Session::Trigger::Load));
    EXPECT_EQ(session.pattern().pointCount(), 6u);

    // Two fields where three are needed, but the line is ended, so waiting would not help and the
    // reload reports an error.
    dir.write("p.txt", "h\n1 2\n");
    EXPECT_EQ(what(session.reload()), "refused");
    EXPECT_EQ(session.pattern().pointCount(), 6u);
}

// The notice joins the file name, the time passed by the caller and the reason the last reload
// found. It turns empty when following stops, when New shows the empty plot, when a reload
// succeeds and when another file is loaded.
TEST(Session, AFileFoundIncompleteIsNamedWithWhyAndSince)
{
    ScratchDir dir;
    Session session;
    const std::string path = dir.write("p.txt", patternText(5));
    ASSERT_TRUE(session.load(path));
    ASSERT_TRUE(session.figureFor(Session::Trigger::Load));
    EXPECT_EQ(session.incompleteNotice("14:03:12"), "");

    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"cut inside a line", patternText(5) + "15 10", "its last line is not ended"},
        {"empty", "", "it is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("p.txt", c.bytes);
        // The reload has to come first, since it is what finds the file incomplete; writing the
        // file does not change the notice by itself. In the second row the reason changes from a
        // cut line to an empty file with no good read between them.
        ASSERT_EQ(what(session.reload()), "incomplete");
        EXPECT_EQ(session.incompleteNotice("14:03:12"), std::string("p.txt is incomplete since 14:03:12: ") + c.reason +
                                                            "; the figure shows the file as it was");
    }

    // Said only while the file stays incomplete and a reload would draw it.
    session.followFile = false;
    EXPECT_EQ(session.incompleteNotice("14:03:12"), "");
    session.followFile = true;
    ASSERT_TRUE(session.clear());
    EXPECT_EQ(session.incompleteNotice("14:03:12"), "");
    // clear() left the empty plot on screen. Replot draws the kept pattern again, and without that
    // the next reload would answer "unchanged" and read nothing.
    ASSERT_TRUE(session.figureFor(Session::Trigger::Replot));
    dir.write("p.txt", patternText(6));
    ASSERT_EQ(what(session.reload()), "loaded");
    EXPECT_EQ(session.incompleteNotice("14:03:12"), "");
    dir.write("p.txt", patternText(6) + "16");
    ASSERT_EQ(what(session.reload()), "incomplete");
    const std::string other = dir.write("q.txt", patternText(7));
    // The incomplete state belongs to p.txt, so it must not be reported once the session holds
    // q.txt.
    ASSERT_TRUE(session.load(other));
    EXPECT_EQ(session.incompleteNotice("14:03:12"), "");
}

// Two conditions must hold together, following switched on and the pattern plot shown. Each is
// switched off in turn, and the last step restores both.
TEST(Session, AReloadRedrawsOnlyThePatternShownAndOnlyWhenFollowing)
{
    ScratchDir dir;
    Session session;
    const std::string path = dir.write("p.txt", patternText(5));
    ASSERT_TRUE(session.load(path));
    ASSERT_TRUE(session.figureFor(Session::Trigger::Load));
    session.followFile = false;
    EXPECT_EQ(what(session.reload()), "unchanged");
    session.followFile = true;
    ASSERT_TRUE(session.clear());  // the empty plot is shown now
    EXPECT_EQ(what(session.reload()), "unchanged");
    ASSERT_TRUE(session.figureFor(Session::Trigger::Replot));
    // The file was not rewritten since the load, and still the answer is "loaded": reload() does
    // not check for a change, so that is up to its caller. resumeFollowing() does check.
    EXPECT_EQ(what(session.reload()), "loaded");
}

// When following resumes, the file is read again only when it changed meanwhile, and only
// while it is followed; an empty plot shown after New stays until the next drawing.
TEST(Session, ResumingReadsAFileChangedWhileNotFollowed)
{
    ScratchDir dir;
    Session session;
    const std::string path = dir.write("p.txt", patternText(5));
    ASSERT_TRUE(session.load(path));
    ASSERT_TRUE(session.clear());
    EXPECT_EQ(what(session.resumeFollowing()), "unchanged") << "unchanged";

    // Two more lines change the size as well as the time, so the files differ even when both
    // writes fall in one tick of the file system's clock.
    dir.write("p.txt", patternText(7));
    session.followFile = false;
    // A call while the file is not followed must not mark the change as seen, or the next one
    // would miss it.
    EXPECT_EQ(what(session.resumeFollowing()), "unchanged") << "not followed";
    session.followFile = true;
    EXPECT_EQ(what(session.resumeFollowing()), "loaded");
    EXPECT_EQ(session.pattern().pointCount(), 7u);
    // The seven points were read although the empty plot is shown, where reload() would have done
    // nothing. New's empty plot is not replaced by that.
    EXPECT_EQ(session.shown(), Session::Shown::EmptyPlot);
    // Reading the file also records its new state, so a second call finds nothing to do.
    EXPECT_EQ(what(session.resumeFollowing()), "unchanged") << "read already";

    dir.write("p.txt", "header\n1 2\n");
    EXPECT_EQ(what(session.resumeFollowing()), "refused");
    EXPECT_EQ(session.pattern().pointCount(), 7u);
}

// The colour to set is chosen by a pointer to member, so one check serves each of them. A value is
// '#' and exactly six hexadecimal digits; the rows try none, a name, five, seven, digits beyond f
// and a '#' at the wrong end.
TEST(Session, ColoursAreCheckedBeforeTheyAreStored)
{
    Session session;
    EXPECT_TRUE(session.setColor(&PlotColors::color_code, "#00ff7f"));
    EXPECT_EQ(session.colors.color_code, "#00ff7f");
    for (const char* bad : {"", "red", "#12345", "#1234567", "#gg0000", "00ff7f#"}) {
        const auto refused = session.setColor(&PlotColors::color_code, bad);
        ASSERT_FALSE(refused) << bad;
        EXPECT_EQ(refused.error().field, "Refinement colour");
        // The colour accepted first must survive each refusal, which shows that the check comes
        // before the assignment.
        EXPECT_EQ(session.colors.color_code, "#00ff7f");
    }
}

// A range the file's own values make undrawable names the file, not a field left empty; a
// range from typed values still names the field.
TEST(Session, ARangeTheDataMakesUndrawableBlamesTheFile)
{
    // A limit left empty is taken from the data. In half.txt the minimum 0 is typed but the
    // maximum 1e300 comes from the file, so the file is blamed. In typed.txt both limits are typed
    // and lie just 1e-300 apart, so the field is named. In deep.txt the calculated 1e-50 is 1e252
    // percent of the highest observed 1e-300, which drives the difference down to -1e252.
    struct Case {
        const char* name;
        std::string bytes;
        MainFields fields;
        std::string message;
    };
    const Case cases[] = {
        {"wide.txt",
         "h\n-1e300 100 90\n1e300 50 40\n",
         {},
         "wide.txt: its angles give an angle range from -1e+300 to 1e+300, too wide to draw"},
        {"narrow.txt",
         "h\n1e-300 100 90\n2e-300 50 40\n",
         {},
         "narrow.txt: its angles give an angle range from 1e-300 to 2e-300, narrower than 1e-200, too narrow to draw"},
        {"half.txt",
         "h\n10 100 90\n1e300 50 40\n",
         {"", "", "0", "", "", ""},
         "half.txt: its angles give an angle range from 0 to 1e+300, too wide to draw"},
        {"deep.txt",
         "h\n10 1e-300 1e-50\n20 1e-301 0\n",
         {},
         "deep.txt: its intensities give an intensity range from -1e+252 to 120, too wide to draw"},
        {"typed.txt",
         "h\n10 100 90\n20 50 40\n",
         {"", "", "1e-300", "2e-300", "", ""},
         "Minimum Angle / deg: '1e-300' makes the range narrower than 1e-200, too narrow to draw"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        Session session;
        // Set before the load, which fills in the file name and leaves the typed limits for the
        // drawing.
        session.fields = c.fields;
        const auto loaded = session.load(dir.write(c.name, c.bytes));
        // The load must succeed for these files, because the range is judged when the figure is
        // made and typed limits could still make it drawable.
        ASSERT_TRUE(loaded) << c.name << ": " << loaded.error().message();
        const auto drawn = session.figureFor(Session::Trigger::Load);
        ASSERT_FALSE(drawn) << c.name;
        EXPECT_EQ(drawn.error().message(), c.message);
    }
    // Without a file to name, the pattern is blamed.
    PatternData pattern;
    // Built by hand without a session. The four arrays have equal length, one entry for each
    // angle.
    pattern.angle = {-1e300, 1e300};
    pattern.intensity = pattern.intensity_ref = {1, 2};
    pattern.residual = {0, 0};
    // The default MainFields has an empty file name, so the message starts with "The pattern's"
    // where a file name would stand.
    const auto drawn = checkedPatternFigure(pattern, GraphSettings{}, PlotColors{}, MainFields{});
    ASSERT_FALSE(drawn);
    EXPECT_EQ(drawn.error().message(),
              "The pattern's angles give an angle range from -1e+300 to 1e+300, too wide to draw");
}
