// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/SettingTable.h"
#include "series/SeriesSettingTable.h"
#include "session/ProjectFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace velquin;

namespace {

// A value each kind of setting takes that is not its default.
std::string otherValue(const SettingDescriptor& setting)
{
    // Each text must be one that setText takes and text() gives back character for character,
    // because the round-trip test compares the strings exactly: 3.5 has to return as 3.5, not as
    // 3.50.
    switch (setting.unit) {
    case SettingUnit::Inches: return "3.5";
    case SettingUnit::Points: return "9";
    case SettingUnit::Blanks: return "3";
    case SettingUnit::FigureWidth:
    case SettingUnit::FigureHeight: return "0.21";
    case SettingUnit::Percent: return "12.5";
    case SettingUnit::Degrees: return "42.5";
    case SettingUnit::Angstroms: return "1.5406";
    case SettingUnit::Factor: return "3";
    case SettingUnit::SquarePoints: return "4.5";
    case SettingUnit::LinePoints: return "0.9";
    case SettingUnit::Text: return "T$_{12}$ / a.u.";
    // The last of the setting's own listed words, so the text fits whichever choice is asked for;
    // back() needs that list to hold at least one word.
    case SettingUnit::Choice: return std::string(setting.words.back());
    }
    // A unit with no case above ends here with an empty text.
    return {};
}

Result<Project> parsed(const std::string& text, const std::string& path = "/work/figures/fig.velquin")
{
    return parseProject(text, path, "fig.velquin");
}

}  // namespace

// Fills a project by walking the descriptor tables, writes it for one path, parses it under
// another and walks the same tables to compare. A setting added to a table is therefore tested
// without a change here, except a series setting, which needs its own entry in seriesValues.
TEST(ProjectFile, EverySettingComesBackAsWrittenAndThePathsMoveWithTheProject)
{
    Project project;
    for (const SettingDescriptor& setting : kSettingTable)
        (project.settings.*setting.member).setText(otherValue(setting));
    // The font and the phase names are set and compared by hand beside the table loop. Phase 2 is
    // left out so that the numbers 1 and 3 must come back as keys, not as positions.
    project.settings.initial_font = "DejaVu Sans";
    project.settings.phase_names = {{1, "LaB$_6$"}, {3, "Si"}};
    for (const ColorDescriptor& color : kColorTable)
        project.colors.*color.member = "#123456";
    // Only the compound gets a text with markup; the other fields share a number, since a field
    // such as min_angle refuses words.
    for (const MainFieldDescriptor& field : kMainFieldTable)
        project.fields.*field.member = field.member == &MainFields::compound ? "Fe$_3$O$_4$" : "12.5";
    // Each series setting from a value of its own that is not the default.
    const std::pair<const char*, const char*> seriesValues[] = {
        {"kind", "waterfall"}, {"title", "T / K"},   {"value", "difference"}, {"scale", "global"},
        {"intensity", "sqrt"}, {"colormap", "grey"}, {"step", "12.5"},        {"calculated", "yes"},
    };
    // The given flag makes a series setting without an entry in seriesValues fail by name instead
    // of passing untested.
    for (const SeriesSettingDescriptor& setting : seriesSettingTable()) {
        bool given = false;
        for (const auto& [key, value] : seriesValues)
            if (key == std::string(setting.key)) {
                ASSERT_TRUE(setting.take(project.series, value, key)) << key;
                // If the value taken were shown like the default, a setting lost on writing would
                // still compare equal after the round trip, and the test would prove nothing.
                EXPECT_NE(setting.show(project.series), setting.show(SeriesSettings{})) << key;
                given = true;
            }
        EXPECT_TRUE(given) << setting.key << " has no value in this test";
    }
    project.source.series_folder = "/work/data/run 7";
    project.source.series_labels = "/work/data/labels.txt";
    project.exported = {"tif", "600"};

    const std::string text = projectText(project, "/work/figures/fig.velquin");
    // From /work/figures one step up leads to /work, so the folder is written as ../data/run 7,
    // with its space and without quotes.
    EXPECT_NE(text.find("series_folder = ../data/run 7\n"), std::string::npos) << text;
    // Read back from where the project and its data moved together.
    auto back = parsed(text, "/home/else/paper/figures/fig.velquin");
    ASSERT_TRUE(back) << back.error().message();
    // The reader skips unknown keys without refusing the project, so a key the writer spells
    // differently from the reader would show up here.
    EXPECT_TRUE(back->skipped.empty());
    for (const SettingDescriptor& setting : kSettingTable)
        EXPECT_EQ((back->settings.*setting.member).text(), otherValue(setting)) << setting.name.styleKey;
    EXPECT_EQ(back->settings.initial_font, "DejaVu Sans");
    EXPECT_EQ(back->settings.phase_names, project.settings.phase_names);
    for (const ColorDescriptor& color : kColorTable)
        EXPECT_EQ(back->colors.*color.member, "#123456") << color.name.styleKey;
    for (const MainFieldDescriptor& field : kMainFieldTable)
        EXPECT_EQ(back->fields.*field.member, project.fields.*field.member) << field.name.styleKey;
    for (const SeriesSettingDescriptor& setting : seriesSettingTable())
        EXPECT_EQ(setting.show(back->series), setting.show(project.series)) << setting.key;
    // The written ../data/run 7 is resolved from /home/else/paper/figures, the new folder of the
    // project, and not from /work.
    EXPECT_EQ(back->source.series_folder, "/home/else/paper/data/run 7");
    EXPECT_EQ(back->source.series_labels, "/home/else/paper/data/labels.txt");
    EXPECT_EQ(back->exported.format, "tif");
    EXPECT_EQ(back->exported.resolution, "600");

    // A series of files keeps their order; a pattern beside the project has no folder part.
    Project files;
    // The names are given against the alphabet, b before a, so that sorting them on the way would
    // break the comparison.
    files.source.series_files = {"/work/figures/b.txt", "/work/figures/a.txt"};
    auto filesBack = parsed(projectText(files, "/work/figures/fig.velquin"));
    ASSERT_TRUE(filesBack) << filesBack.error().message();
    EXPECT_EQ(filesBack->source.series_files, files.source.series_files);
    Project pattern;
    pattern.source.pattern = "/work/figures/p.txt";
    EXPECT_NE(projectText(pattern, "/work/figures/fig.velquin").find("pattern = p.txt\n"), std::string::npos);
}

// Each message is looked for as a part of the refusal, so a case may give only its telling piece.
TEST(ProjectFile, RefusalsNameTheLineAndUnknownKeysAreSkipped)
{
    const std::string head = "[project]\nversion = 1\n";
    struct Case {
        std::string text;
        std::string message;  // what the refusal says; empty: taken
    };
    const Case cases[] = {
        {"[project]\nversion = 2\n", "fig.velquin, line 2: this project is of version 2, written by a newer Velquin"},
        {"[graph]\nfigure_width = 5\n", "has no [project] version"},
        {head + "[graph]\nfigure_width = 0\n", "fig.velquin, line 4: figure_width '0' must be between 1 and 100"},
        {head + "[series]\nstep = -5\n", "fig.velquin, line 4: step '-5' must be a number from 0 to 1000"},
        {head + "[series]\nkind = pie\n", "fig.velquin, line 4: kind 'pie' is not one of map, waterfall"},
        {head + "\n[fields]\nmin_angle = ten\n", "fig.velquin, line 5: min_angle 'ten'"},
        {head + "[figure]\npattern = p.txt\nseries_folder = run\n", "names both a pattern and a series"},
        {head + "[figure]\npattern = p.txt\npattern = q.txt\n", "fig.velquin, line 5: pattern is given twice"},
        {head + "[export]\nformat = bmp\n", "fig.velquin, line 4: format 'bmp' is not an image type"},
        {"[project]\nversion = 0\n", "fig.velquin, line 2: version '0' is not a project version"},
        {"[figure]\npattern = p.txt\n[project]\nversion = 1\n",
         "fig.velquin, line 2: [project] version must come first"},
        {head + "[figure]\nseries_folder = run\nseries_file = a.txt\n", "names both a series folder and series files"},
        // A format is a word of the format table, never a path that would direct the write.
        {head + "[export]\nformat = /home-docs/thesis.pdf\n",
         "fig.velquin, line 4: format '/home-docs/thesis.pdf' is not"},
        {head + "[export]\nformat = d/../../outside/stolen.png\n", "fig.velquin, line 4: format 'd/../../outside/"},
        {head + "[export]\nformat = png/\n", "fig.velquin, line 4: format 'png/' is not an image type"},
        {head + "[export]\nformat = .png\n", "fig.velquin, line 4: format '.png' is not an image type"},
        // A resolution is checked where it is written, with the project's figure.
        {head + "[export]\nformat = png\nresolution = 0\n", "fig.velquin, line 5: resolution '0' must be a whole"},
        {head + "[export]\nresolution = 300.5\n", "fig.velquin, line 4: resolution '300.5' must be a whole"},
        {head + "[export]\nresolution = 2400\n", "fig.velquin, line 4: resolution '2400' makes an image of"},
        {head + "[figure]\npattern = p.txt\n", ""},
        {head + "[export]\nformat = \nresolution = 600\n", ""},  // no format yet, as it writes itself
    };
    for (const Case& c : cases) {
        auto project = parsed(c.text);
        if (c.message.empty()) {
            // The streamed part of a gtest macro runs only on failure, so error() is asked for
            // only when there is one.
            EXPECT_TRUE(project) << project.error().message();
            continue;
        }
        ASSERT_FALSE(project) << c.text;
        EXPECT_NE(project.error().message().find(c.message), std::string::npos) << project.error().message();
    }
    auto unknown = parsed(head + "[figure]\npattern = p.txt\nzoom = 3\n[later]\nx = 1\n");
    ASSERT_TRUE(unknown) << unknown.error().message();
    ASSERT_EQ(unknown->skipped.size(), 2u);
    EXPECT_EQ(unknown->skipped[0], "line 5: unknown key 'zoom' in [figure]");
    EXPECT_EQ(unknown->skipped[1], "line 6: unknown section [later]");

    // A typo is skipped like any unknown key, and the note names what it likely stands for.
    auto typos = parsed(head + "[grahp]\nfigure_width = 5\n[graph]\nmagnfy_from = 30\n[fields]\nMin_Angle = 5\n"
                               "[export]\nfromat = png\n[phases]\nnmae2 = Si\n");
    ASSERT_TRUE(typos) << typos.error().message();
    // Comparing the whole list fixes the order and rules out further notes: figure_width under the
    // misspelt [grahp] has none. Min_Angle shows that keys are matched by case, and name2 that a
    // suggested phase key keeps its number.
    EXPECT_EQ(typos->skipped,
              (std::vector<std::string>{"line 3: unknown section [grahp]; did you mean [graph]?",
                                        "line 6: unknown key 'magnfy_from' in [graph]; did you mean magnify_from?",
                                        "line 8: unknown key 'Min_Angle' in [fields]; did you mean min_angle?",
                                        "line 10: unknown key 'fromat' in [export]; did you mean format?",
                                        "line 12: unknown key 'nmae2' in [phases]; did you mean name2?"}));
}

TEST(ProjectFile, AFormatWordIsTakenInAnyCaseAsTheTypesOwnExtension)
{
    // The text stops after the equals sign, and each case adds its word and the line end.
    const std::string head = "[project]\nversion = 1\n[export]\nformat = ";
    const std::pair<const char*, const char*> cases[] = {{"png", "png"},  {"PNG", "png"}, {"jpeg", "jpg"},
                                                         {"TIFF", "tif"}, {"Pdf", "pdf"}, {"svg", "svg"}};
    for (const auto& [written, taken] : cases) {
        auto project = parsed(head + written + "\n");
        ASSERT_TRUE(project) << project.error().message();
        // The word is normalised while parsing, not merely accepted: jpeg becomes jpg and TIFF
        // becomes tif.
        EXPECT_EQ(project->exported.format, taken) << written;
    }
}
