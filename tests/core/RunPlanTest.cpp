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

// Finds a setting by its style key, comparing text and not pointers. The reference is to the
// table's own row, so its address can be kept in a request. A key that no row has aborts the whole
// test program, so a misspelt key can't pass as another setting.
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
    // Plans over default graph settings, so whatever differs from them comes from the request and
    // the files it names. The request is taken by value, and one request can be planned several
    // times.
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
    // Each request has an image unless the lack of one is what is tested. Without it the run would
    // have nothing to write, and that could be refused in place of the intended error.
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
    // Usage is for requests whose parts don't go together, Input for a value that is itself out of
    // bounds: a width of 0 lies below the lowest allowed, 1.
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
        // Looks for a part of the message only, so the text around it may change without breaking
        // the case.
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
    // Overlaps the project in figure_height only, and the values given below overlap this file in
    // font_size_axes. So the width stays 5 from the project, the height goes from 3 to 4 and the
    // font size from 9 to 11.
    write("st.ini", "[graph]\nfigure_height = 4\nfont_size_axes = 9\n");
    RunRequest request{{path("fig.velquin")}};
    request.given.style = path("st.ini");
    request.given.graph.emplace_back(&row("font_size_axes"), "11");
    request.given.fields.emplace_back(&describe(&MainFields::compound), "B");
    auto run = plan(request);
    ASSERT_TRUE(run) << run.error().message();
    // The project names the bare p.txt; the plan holds it as a path in the project's own folder.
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
    // The project to save carries the values in force, not those read: compound is B, as given,
    // where the file says A.
    auto saved = run->projectToSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->exported.format, "pdf");
    EXPECT_EQ(saved->exported.resolution, "300");
    EXPECT_EQ(saved->fields.compound, "B");
}

// The ending is read without regard to case, and its variants come down to one word: jpeg to jpg,
// TIFF to tif. A name without an ending counts as png.
TEST_F(RunPlanTest, TheFormatKeptIsTheTypesOwnWord)
{
    for (const auto& [written, format] :
         std::initializer_list<std::pair<const char*, const char*>>{{"d.PNG", "png"},
                                                                    {"d.jpeg", "jpg"},
                                                                    {"d", "png"},
                                                                    {"dir.x/d.TIFF", "tif"}})
        EXPECT_EQ(exportFormatOfPath(written), format) << written;
    EXPECT_EQ(withFormat("figs/fig.png", "PDF"), "figs/fig.pdf");
    // The dot belongs to the folder, so nothing is replaced and the ending is appended.
    EXPECT_EQ(withFormat("figs.d/fig", "svg"), "figs.d/fig.svg");
}

// The inputs become the panels of one figure in the order given, each with the figure's values
// and its own over them.
TEST_F(RunPlanTest, PanelsTakeTheFiguresValuesAndTheirOwnOverThem)
{
    write("p.txt", "h\n1 2 3\n");
    write("q.txt", "h\n1 2 3\n");
    RunRequest request{{path("p.txt"), path("q.txt")}};
    request.image = path("fig.png");
    request.panels = "2x1";
    request.given.fields.emplace_back(&describe(&MainFields::compound), "NaCl");
    request.given.graph.emplace_back(&row("figure_width"), "3.5");
    // A phase name for the whole figure. Panel 1 keeps it; panel 2 puts its own name over number 1
    // and adds number 2, so phase names merge by number instead of one list replacing the other.
    request.given.phaseNames[1] = "NaCl";
    // In a phase name the first '=' ends the key and the second parts the phase's number from its
    // name: 2:phase_name=1=Fe3O4 names phase 1 of panel 2.
    for (const char* value : {"2:compound=Fe$_3$O$_4$", "2:max_angle=60", "1:diff_offset=auto", "2:phase_name=1=Fe3O4",
                              "2:phase_name=2=Al"})
        ASSERT_TRUE(givePanelValue(request.panelGiven, value)) << value;
    auto planned = plan(request);
    ASSERT_TRUE(planned) << planned.error().message();
    ASSERT_TRUE(planned->drawsPanels());
    EXPECT_FALSE(planned->drawsSeries());
    EXPECT_EQ(*planned->grid, (PanelGrid{2, 1}));
    ASSERT_EQ(planned->panels.size(), 2u);
    const PanelPlan& first = planned->panels[0];
    const PanelPlan& second = planned->panels[1];
    EXPECT_EQ(first.input, path("p.txt"));
    EXPECT_EQ(second.input, path("q.txt"));
    EXPECT_EQ(first.fields.compound, "NaCl");
    EXPECT_EQ(second.fields.compound, "Fe$_3$O$_4$");
    EXPECT_EQ(first.fields.maxAngle, "");
    EXPECT_EQ(second.fields.maxAngle, "60");
    EXPECT_EQ(first.settings.diff_offset.text(), "auto");
    // The offset given to panel 1 must not leak into its neighbour, which still has the figure's.
    EXPECT_EQ(second.settings.diff_offset.text(), planned->settings.diff_offset.text());
    EXPECT_EQ(first.settings.phase_names, (PhaseNames{{1, "NaCl"}}));
    EXPECT_EQ(second.settings.phase_names, (PhaseNames{{1, "Fe3O4"}, {2, "Al"}}));
    // The figure's own values are every panel's.
    EXPECT_EQ(second.settings.size_x.text(), "3.5");
}

TEST_F(RunPlanTest, APanelsRequestThatCannotBeIsRefusedBeforeAnythingIsRead)
{
    write("p.txt", "h\n1 2 3\n");
    write("fig.velquin", "[project]\nversion = 1\n[figure]\npattern = p.txt\n");
    // Builds a request that has an output and a grid, so that a case fails only for what it adds.
    // The values are checked with EXPECT because ASSERT can't be used in a function that returns a
    // value.
    const auto request = [&](std::vector<std::string> inputs, const char* panels,
                             std::vector<std::string> values = {}) {
        RunRequest r{std::move(inputs)};
        r.image = path("fig.png");
        r.panels = panels;
        for (const std::string& value : values)
            EXPECT_TRUE(givePanelValue(r.panelGiven, value)) << value;
        return r;
    };
    RunRequest saved = request({path("p.txt"), path("p.txt")}, "2x1");
    saved.saveProject = path("out.velquin");
    RunRequest seriesOfFiles = request({path("p.txt")}, "1x1");
    seriesOfFiles.series = true;
    RunRequest valuesWithoutPanels{{path("p.txt")}};
    valuesWithoutPanels.image = path("fig.png");
    ASSERT_TRUE(givePanelValue(valuesWithoutPanels.panelGiven, "1:compound=A"));
    struct Case {
        RunRequest request;
        Error::Kind kind;
        std::string message;
    };
    // A panel's number is checked twice. givePanelValue() takes 3:compound=A, as 3 is within 1 to
    // 26; the plan then refuses it, since one input makes one panel even in a grid of 2x1.
    // Likewise 2:min_angle=abc is taken as text and found not to be a number only by the plan.
    const Case cases[] = {
        {request({path("p.txt"), path("p.txt"), path("p.txt")}, "2x1"), Error::Kind::Usage,
         "--panels 2x1 holds 2 panels; 3 inputs were given"},
        {request({path("p.txt")}, "27x1"), Error::Kind::Usage,
         "--panels: '27x1' makes 27 panels; a figure holds at most 26"},
        {request({path("p.txt")}, "two"), Error::Kind::Usage, "must be ROWSxCOLUMNS"},
        {request({path("p.txt")}, "2x1", {"3:compound=A"}), Error::Kind::Usage, "--panel 3: the figure has 1 panel"},
        {request({path("fig.velquin")}, "1x1"), Error::Kind::Usage, "not a project"},
        {request({"-"}, "1x1"), Error::Kind::Usage, "standard input (-) is drawn alone"},
        {saved, Error::Kind::Usage, "--save-project: a project keeps a figure of one panel"},
        {seriesOfFiles, Error::Kind::Usage, "each series is a folder"},
        {valuesWithoutPanels, Error::Kind::Usage, "--panel: a panel's values are for a figure of --panels"},
        {request({path("p.txt"), path("p.txt")}, "1x2", {"2:min_angle=abc"}), Error::Kind::Input,
         "panel 2: Minimum Angle / deg: 'abc' is not a number"},
        {request({path("p.txt")}, "1x1", {"1:magnify_factor=1000"}), Error::Kind::Input,
         "panel 1: Magnify Factor: '1000' must be between 1 and 100"},
    };
    for (const Case& c : cases) {
        auto refused = plan(c.request);
        ASSERT_FALSE(refused) << c.message;
        EXPECT_EQ(refused.error().kind, c.kind) << refused.error().message();
        EXPECT_NE(refused.error().message().find(c.message), std::string::npos) << refused.error().message();
    }
}

// A panel's value is N:KEY=VALUE with a key that is a panel's own; the refusal lists them.
TEST_F(RunPlanTest, APanelsValueNamesAPanelAndOneOfItsOwnKeys)
{
    // One map serves all the calls below, so a refused value that left something behind would show
    // at the end.
    std::map<int, PanelGiven> given;
    // In turn: no panel number, numbers either side of 1 to 26, a number that isn't one, no '=',
    // and two keys that belong to the whole figure.
    for (const char* wrong : {"compound=A", "0:compound=A", "27:compound=A", "x:compound=A", "1:compound",
                              "1:figure_width=3", "1:font=Arial"}) {
        auto refused = givePanelValue(given, wrong);
        ASSERT_FALSE(refused) << wrong;
        EXPECT_EQ(refused.error().kind, Error::Kind::Usage) << wrong;
        // rfind with position 0 matches only at the very start, so this checks the message's
        // prefix.
        EXPECT_EQ(refused.error().message().rfind("--panel: ", 0), 0u) << refused.error().message();
    }
    EXPECT_NE(givePanelValue(given, "1:figure_width=3")
                  .error()
                  .message()
                  .find("a panel takes compound, min_angle, max_angle, min_intensity, max_intensity, diff_offset, "
                        "magnify_from, magnify_factor, phase_name"),
              std::string::npos);
    auto badPhase = givePanelValue(given, "2:phase_name=0=A");
    ASSERT_FALSE(badPhase);
    EXPECT_NE(badPhase.error().message().find("--panel 2: --phase-name"), std::string::npos)
        << badPhase.error().message();
    // A value may hold '=' and ':' of its own.
    ASSERT_TRUE(givePanelValue(given, " 2 :compound=a=b:c"));
    // Only the first ':' and the first '=' divide the text, and the spaces around the panel's
    // number are dropped.
    EXPECT_EQ(given[2].fields.back().second, "a=b:c");
    // Values for panel 1 were refused above, and none may leave an entry for it. count() is used
    // because given[1] would itself create one.
    EXPECT_EQ(given.count(1), 0u);
}
