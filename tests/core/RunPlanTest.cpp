// SPDX-License-Identifier: GPL-3.0-or-later

#include "TempFolderTest.h"
#include "figure/SettingTable.h"
#include "session/ExportPlan.h"
#include "session/RunPlan.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace velquin;
using velquin::test::TempFolderTest;

namespace {

const SettingDescriptor& row(const char* key)
{
    for (const SettingDescriptor& setting : kSettingTable)
        if (std::string_view(setting.name.styleKey) == key)
            return setting;
    std::abort();
}

class RunPlanTest : public TempFolderTest {
protected:
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    Result<RunPlan> plan(RunRequest request) const { return planRun(request, GraphSettings{}); }
};

}  // namespace

// What a command line asks for is refused before anything is read when it cannot be a run.
TEST_F(RunPlanTest, AWrongRequestIsAUsageErrorAndABadValueNamesItsOption)
{
    write("p.txt", "h\n1 2 3\n");
    write("fig.velquin", "[project]\nversion = 1\n[figure]\npattern = p.txt\n");
    struct Case {
        RunRequest request;
        Error::Kind kind;
        std::string message;
    };
    RunRequest width{{path("p.txt")}};
    width.image = path("a.png");
    width.given.graph.emplace_back(&row("figure_width"), "0");
    RunRequest dpi{{path("p.txt")}};
    dpi.image = path("a.png");
    dpi.resolution = "5";
    RunRequest seriesData{{path("p.txt")}, true};
    seriesData.image = path("a.png");
    seriesData.data = path("a.csv");
    RunRequest nothingWritten{{path("p.txt")}};
    RunRequest projectAndMore{{path("fig.velquin"), path("p.txt")}};
    RunRequest stdinInBatch{{"-", path("p.txt")}};
    stdinInBatch.image = "{stem}.png";
    const Case cases[] = {
        {nothingWritten, Error::Kind::Usage, "usage: velquin-render PATTERN... -o OUT"},
        {projectAndMore, Error::Kind::Usage, "a project is drawn alone"},
        {stdinInBatch, Error::Kind::Usage, "standard input (-) is drawn alone"},
        {seriesData, Error::Kind::Usage, "--data: a series writes no data"},
        {width, Error::Kind::Input, "Figure Width: '0' must be between 1 and 100 inches"},
        {dpi, Error::Kind::Input, "must be a whole number of dots per inch"},
    };
    for (const Case& c : cases) {
        auto refused = plan(c.request);
        ASSERT_FALSE(refused) << c.message;
        EXPECT_EQ(refused.error().kind, c.kind) << refused.error().message();
        EXPECT_NE(refused.error().message().find(c.message), std::string::npos) << refused.error().message();
    }
    // The width's refusal is named by its option where velquin-render says it.
    EXPECT_STREQ(plan(width).error().name->option, "--width");
}

// A project's settings, then a style file, then the values given: the last word wins, and what
// the files skip is said once, where it was.
TEST_F(RunPlanTest, TheProjectThenTheStyleThenTheValuesGivenAreInForce)
{
    write("p.txt", "h\n1 2 3\n");
    write("fig.velquin",
          "[project]\nversion = 1\n[figure]\npattern = p.txt\n[fields]\ncompound = A\nmin_angle = 5\n"
          "[graph]\nfigure_width = 5\nfigure_height = 3\nglow = 1\n[export]\nformat = pdf\nresolution = 300\n");
    write("st.ini", "[graph]\nfigure_height = 4\nfont_size_axes = 9\n");
    RunRequest request{{path("fig.velquin")}};
    request.given.style = path("st.ini");
    request.given.graph.emplace_back(&row("font_size_axes"), "11");
    request.given.fields.emplace_back(&describe(&MainFields::compound), "B");
    auto run = plan(request);
    ASSERT_TRUE(run) << run.error().message();
    EXPECT_EQ(run->patterns, std::vector<std::string>{path("p.txt")});
    EXPECT_EQ(run->settings.size_x.text(), "5");
    EXPECT_EQ(run->settings.size_y.text(), "4");
    EXPECT_EQ(run->settings.font_size_axes.text(), "11");
    EXPECT_EQ(run->fields.compound, "B");
    EXPECT_EQ(run->fields.minAngle, "5");
    EXPECT_EQ(run->image, path("fig.pdf")) << "beside the project, in its format";
    EXPECT_EQ(run->dpi, 300) << "kept: in a vector drawing it is the resolution of a map's picture";
    ASSERT_EQ(run->warnings.size(), 1u);
    EXPECT_EQ(run->warnings.front(), path("fig.velquin") + ", line 11: unknown key 'glow' in [graph]; skipped");
    EXPECT_EQ(run->reading().pattern, path("p.txt"));
    auto saved = run->projectToSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->exported.format, "pdf");
    EXPECT_EQ(saved->exported.resolution, "300");
    EXPECT_EQ(saved->fields.compound, "B");
}

TEST_F(RunPlanTest, TheFormatKeptIsTheTypesOwnWord)
{
    for (const auto& [written, format] :
         std::initializer_list<std::pair<const char*, const char*>>{{"d.PNG", "png"},
                                                                    {"d.jpeg", "jpg"},
                                                                    {"d", "png"},
                                                                    {"dir.x/d.TIFF", "tif"}})
        EXPECT_EQ(exportFormatOfPath(written), format) << written;
    EXPECT_EQ(withFormat("figs/fig.png", "PDF"), "figs/fig.pdf");
    EXPECT_EQ(withFormat("figs.d/fig", "svg"), "figs.d/fig.svg");
}
