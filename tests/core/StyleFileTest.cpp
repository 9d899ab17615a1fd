#include "session/Session.h"
#include "session/StyleFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace velquin;
namespace fs = std::filesystem;

TEST(StyleFile, WrittenTextReadsBackToTheSameSettingsAndColours)
{
    GraphSettings settings = GraphSettings::forScreen(1920, 1080);
    settings.font_size_legend.setText("12.5");
    settings.size_x_space.setText(" 0.2 ");
    settings.initial_font = "Calibri";
    PlotColors colors;
    colors.color_code_reflection3 = "#010203";
    const std::string text = styleText(settings, colors);
    EXPECT_NE(text.find("figure_width = 12.5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("font = Calibri\n"), std::string::npos);

    const auto read = parseStyle(text, "s.ini", GraphSettings{}, PlotColors{});
    ASSERT_TRUE(read) << read.error().message();
    // Blanks around a value are not kept; the values are.
    for (auto setting : GraphSettings::numeric) {
        std::string expected = (settings.*setting).text();
        std::erase(expected, ' ');
        EXPECT_EQ((read->settings.*setting).text(), expected);
    }
    EXPECT_EQ(read->settings.initial_font, "Calibri");
    EXPECT_EQ(read->colors.color_code_reflection3, "#010203");
    EXPECT_TRUE(read->skipped.empty());
}

TEST(StyleFile, MissingKeysKeepTheValuesInForceAndUnknownOnesAreReported)
{
    GraphSettings base;
    base.font_size_axes.setText("20");
    const std::string text = "# a style from a newer version\n"
                             "[graph]\n"
                             "  figure_height = 4.5  \n"
                             "dpi = 600\n"
                             "\n"
                             "[export]\n"
                             "format = tiff\n"
                             "[colors]\n"
                             "; a comment\n"
                             "residual=#abcdef\n";
    const auto read = parseStyle(text, "new.ini", base, PlotColors{});
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->settings.size_y.text(), "4.5");
    EXPECT_EQ(read->settings.font_size_axes.text(), "20");
    EXPECT_EQ(read->colors.color_code_residual, "#abcdef");
    EXPECT_EQ(read->skipped, (std::vector<std::string>{"line 4: unknown key 'dpi' in [graph]",
                                                        "line 6: unknown section [export]"}));
}

TEST(StyleFile, ABadFileIsRefusedNamingItsLineAndKey)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"[graph]\nfigure_width = 0\n", "s.ini, line 2: figure_width '0' must be between 1 and 100 inches"},
        {"[graph]\nfont_size_axes = big\n", "s.ini, line 2: font_size_axes 'big' is not a number"},
        {"[graph]\nplot_width_x = 1.3\n", "s.ini, line 2: plot_width_x '1.3' takes the axes beyond 1.25"},
        {"[graph]\nfont = Wingdings\n", "s.ini, line 2: font 'Wingdings' is not one of Times New Roman"},
        {"\n[colors]\nexperiment = black\n", "s.ini, line 3: experiment 'black' is not a #rrggbb colour"},
        {"[graph]\nfigure_width 10\n", "s.ini, line 2: expected 'key = value'"},
        {"figure_width = 10\n", "s.ini, line 1: 'figure_width' stands before any [graph] or [colors] section"},
        {"[graph\n", "s.ini, line 1: a section heading must end with ']'"},
        {"[graph]\nfigure_width = 9\nfigure_width = 8\n", "s.ini, line 3: figure_width is given twice (first on line 2)"},
    };
    for (const Case& c : cases) {
        const auto read = parseStyle(c.text, "s.ini", GraphSettings{}, PlotColors{});
        ASSERT_FALSE(read) << c.text;
        EXPECT_EQ(read.error().message().rfind(c.message, 0), 0u) << read.error().message();
    }
}

TEST(StyleFile, TheSessionSavesAndLoadsOrChangesNothing)
{
    std::random_device random;
    const fs::path dir = fs::temp_directory_path() / ("velquin-style-" + std::to_string(random()));
    fs::create_directories(dir);
    const std::string path = (dir / "paper.ini").string();

    Session first;
    first.settings.size_x.setText("7");
    first.colors.color_code = "#224466";
    ASSERT_TRUE(first.saveStyle(path));

    Session second;
    const auto loaded = second.loadStyle(path);
    ASSERT_TRUE(loaded) << loaded.error().message();
    EXPECT_EQ(second.settings.size_x.text(), "7");
    EXPECT_EQ(second.colors.color_code, "#224466");

    std::ofstream(path) << "[graph]\nfigure_width = 5\nfigure_height = -1\n";
    const auto refused = second.loadStyle(path);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "paper.ini, line 3: figure_height '-1' must be between 1 and 100 inches");
    EXPECT_EQ(second.settings.size_x.text(), "7");

    EXPECT_FALSE(second.loadStyle((dir / "missing.ini").string()));
    EXPECT_FALSE(first.saveStyle((dir / "no-such-dir" / "x.ini").string()));
    EXPECT_FALSE(fs::exists(dir / "no-such-dir"));
    fs::remove_all(dir);
}
