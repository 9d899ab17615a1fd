// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/SettingTable.h"
#include "session/Session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace velquin;
namespace fs = std::filesystem;

// Whatever a user types or a file holds ends in a checked figure or a refusal that says why:
// never a crash, a hang or an unbounded allocation (the sanitizers would catch the latter).

namespace {

// Feeds out-of-range, non-finite, empty and malformed input to a Session and asks it for a figure
// each time. The fixture writes a small good pattern to a temporary folder of its own and hands
// out a session that has already loaded and drawn it, so a bad value is the one change from a
// working state. Settings, range fields, fonts and colours then go through one shared check, which
// accepts a usable figure or an error naming the changed field. Pattern files go into a bare
// Session instead, because there the loading itself is being tested.
const char* const kHostileNumbers[] = {"1e9",  "1e-9",  "-1",       "0",      "1e308", "-1e308", "nan",  "inf",
                                       "-inf", "1e400", "4.9e-324", "1e-320", " ",     "",       "0x10", "1,5"};

// A figure, or a refusal with a message naming the field.
void expectFigureOrNamedRefusal(const Result<FigureModel>& drawn, const std::string& field, const std::string& text)
{
    // The ends of a range need only differ, so an axis that runs from high to low would pass too.
    if (drawn) {
        const FigureModel& m = *drawn;
        EXPECT_GT(m.settings.width_px, 0) << field << " " << text;
        EXPECT_TRUE(std::isfinite(m.x_range.lower) && std::isfinite(m.x_range.upper)) << field << " " << text;
        EXPECT_NE(m.x_range.lower, m.x_range.upper) << field << " " << text;
        EXPECT_NE(m.y_range.lower, m.y_range.upper) << field << " " << text;
        return;
    }
    // The caption must match exactly: a refusal that blames some other field fails the test, since
    // the user would be sent to the wrong box.
    EXPECT_EQ(drawn.error().field, field) << text << ": " << drawn.error().message();
    EXPECT_FALSE(drawn.error().reason.empty());
}

class HostileInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        // The random suffix keeps test processes that run at the same time out of each other's
        // folders, which TearDown deletes whole.
        dir_ = fs::temp_directory_path() / ("velquin-hostile-" + std::to_string(random()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string write(const std::string& bytes)
    {
        // The counter rises before use, giving p1.txt, p2.txt and so on, so a test that loads many
        // sessions never overwrites a file an earlier one read.
        const fs::path file = dir_ / ("p" + std::to_string(++files_) + ".txt");
        // The unnamed stream closes at the end of this statement, so the bytes are on file before
        // the path is returned. Binary mode keeps line ends and NUL bytes exactly as given.
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }
    // The first two rows have five columns, the fifth being the phase, and the last stops after
    // three, so the lists taken from the file differ in length.
    Session loaded()
    {
        Session session;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and would
        // not compile in a function that returns a Session.
        EXPECT_TRUE(session.load(write("h\n10 100 90 12 1\n20 50 55 22 2\n30 80 70\n")));
        EXPECT_TRUE(session.figureFor(Session::Trigger::Load));
        return session;
    }

private:
    fs::path dir_;
    int files_ = 0;
};

}  // namespace

TEST_F(HostileInput, EveryGraphSetting)
{
    // Going through the table by member pointer means that a setting added to it is tested here
    // with no further change.
    for (const SettingDescriptor& row : kSettingTable) {
        for (const char* text : kHostileNumbers) {
            // A new session for each text keeps one bad value from causing the refusal reported
            // for the next.
            Session session = loaded();
            (session.settings.*row.member).setText(text);
            expectFigureOrNamedRefusal(session.figureFor(Session::Trigger::Save),
                                       (session.settings.*row.member).caption(), text);
            // The same session is asked again, so this also covers a request that follows a
            // refused one.
            expectFigureOrNamedRefusal(session.figureFor(Session::Trigger::New),
                                       (session.settings.*row.member).caption(), text);
        }
    }
}

TEST_F(HostileInput, EveryRangeField)
{
    const std::pair<std::string MainFields::*, const char*> fields[] = {
        {&MainFields::minAngle, kCaptionMinAngle},
        {&MainFields::maxAngle, kCaptionMaxAngle},
        {&MainFields::minIntensity, kCaptionMinIntensity},
        {&MainFields::maxIntensity, kCaptionMaxIntensity},
    };
    for (auto [field, caption] : fields) {
        for (const char* text : kHostileNumbers) {
            Session session = loaded();
            // Only one end of one range changes; the other three fields stay as loading and
            // drawing left them.
            session.fields.*field = text;
            expectFigureOrNamedRefusal(session.figureFor(Session::Trigger::Replot), caption, text);
        }
    }
    // Both ends at the edge of what an axis takes, and a range too narrow for the axes.
    Session session = loaded();
    // The width, 2e200, is still a finite double, so this must draw. The second pair is only
    // 1e-300 wide: it may be refused, but then the lower end has to be named.
    session.fields.minAngle = "-1e200";
    session.fields.maxAngle = "1e200";
    EXPECT_TRUE(session.figureFor(Session::Trigger::Replot));
    session.fields.minAngle = "1e-300";
    session.fields.maxAngle = "2e-300";
    expectFigureOrNamedRefusal(session.figureFor(Session::Trigger::Replot), kCaptionMinAngle, "1e-300");
}

TEST_F(HostileInput, CompoundNamesFontsAndColours)
{
    // 5,000 braces that never close, so a parser that calls itself for each one would go that
    // deep. The other names hold nothing but dollar signs, subscripts with no content, or plain
    // length.
    std::string nested;
    for (int i = 0; i < 5000; ++i)
        nested += "{";
    const std::string names[] = {std::string(10000, '$'), "$" + nested + "$", "$" + std::string(5000, '_') + "$",
                                 std::string(100000, 'x')};
    for (const std::string& name : names) {
        Session session = loaded();
        session.fields.compound = name;
        const auto drawn = session.figureFor(Session::Trigger::Replot);
        // Fatal, because the next line dereferences the result. The name must come back unchanged,
        // however badly formed its markup is.
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->cmpd, name);
    }

    Session session = loaded();
    session.settings.initial_font = "No Such Font";
    expectFigureOrNamedRefusal(session.figureFor(Session::Trigger::Replot), "Font", "No Such Font");
    // Starts afresh, or the unknown font could be refused first and hide what the colour does.
    session = loaded();
    session.colors.color_code_residual = "not a colour";
    expectFigureOrNamedRefusal(session.figureFor(Session::Trigger::Replot), "Residual colour", "not a colour");
}

TEST_F(HostileInput, PatternFiles)
{
    std::string repeated = "h\n";
    // Every row stands at angle 25, while the second column runs through 1 to 7 and the phase
    // through -4 to 4. Row 10, for example, is "25 4 1 25 -3".
    for (int i = 0; i < 1000; ++i)
        repeated += "25 " + std::to_string(i % 7 + 1) + " 1 25 " + std::to_string(i % 9 - 4) + "\n";
    struct Case {
        std::string bytes;
        bool loads;
    };
    // The limits of a 32-bit int are tried from both sides: 2147483647 loads and 2147483648 does
    // not. The last entry passes its length, 5, because a string made from the bare literal would
    // end at the first NUL and lose all three.
    const Case cases[] = {
        {"h\n10 1 1 12 2147483648\n", false},  // a phase beyond int
        {"h\n10 1 1 12 -2147483649\n", false},
        {"h\n10 1 1 12 2147483647\n11 2 1 13 -2147483648\n", true},  // phases at the ends of int
        {"h\n1e308 1e308 -1e308\n-1e308 1.7e308 1e-308\n", true},    // values near the limits of a double
        {"h\n4.9e-324 1e-320 0\n1e-310 2e-320 0\n", true},
        {repeated, true},  // one angle repeated 1,000 times
        {"h\n10 1 1\n10 1 1\n", true},
        {"h\nnan nan nan\n20 5 4\n", true},
        {"h\ninf 5 4\n20 5 4\n", true},
        {"h\n" + std::string(1 << 20, '9') + " 1 1\n", true},  // a megabyte-long number
        {std::string("h\n\0\0\0", 5), false},
    };
    for (const Case& c : cases) {
        Session session;
        const auto loaded = session.load(write(c.bytes));
        // Cutting the text to 60 characters keeps the megabyte-long number out of a failure
        // message. The error is read only when loading failed.
        EXPECT_EQ(bool(loaded), c.loads) << c.bytes.substr(0, 60) << (loaded ? "" : loaded.error().message());
        if (!loaded) {
            EXPECT_FALSE(loaded.error().message().empty());
            continue;
        }
        // Drawn, or refused with a reason: values too close together for an axis, for one.
        if (const auto drawn = session.figureFor(Session::Trigger::Load); !drawn) {
            EXPECT_FALSE(drawn.error().message().empty());
        }
    }
}
