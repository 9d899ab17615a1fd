#include "plot/GraphSettings.h"
#include "plot/PlotColors.h"

#include <gtest/gtest.h>

using namespace velquin;

TEST(GraphSettings, DefaultFigureFollowsTheScreen)
{
    struct Case {
        int w, h;
        const char* width;
        const char* height;
        int px, py;
    };
    for (const Case& c : {Case{1536, 864, "10.0", "6.0", 1000, 600}, Case{1920, 1080, "12.5", "7.5", 1250, 750},
                          Case{1366, 768, "8.893229166666666", "5.333333333333333", 889, 533}}) {
        const GraphSettings s = GraphSettings::forScreen(c.w, c.h);
        EXPECT_EQ(s.size_x.text(), c.width);
        EXPECT_EQ(s.size_y.text(), c.height);
        const auto f = std::get<FigureSettings>(s.resolve(GraphSettings::Use::PatternPlot));
        EXPECT_EQ(f.width_px, c.px);
        EXPECT_EQ(f.height_px, c.py);
    }
}

TEST(GraphSettings, DefaultTextsAndFont)
{
    const GraphSettings s;
    EXPECT_EQ(s.font_size_axes.text(), "16");
    EXPECT_EQ(s.space_y_axis.text(), "10");
    EXPECT_EQ(s.size_x_space.text(), "0.18");
    EXPECT_EQ(s.size_y_length.text(), "0.68");
    EXPECT_EQ(s.initial_font, "Times New Roman");
}

TEST(GraphSettings, LiveTextIsReadAtEveryUse)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    for (const Case& c : {Case{"20", 20.0}, Case{" 2.5 ", 2.5}, Case{"1e1", 10.0}, Case{"-3", -3.0}, Case{"abc", {}},
                          Case{"", {}}, Case{"   ", {}}, Case{"inf", {}}, Case{"nan", {}}, Case{"1,5", {}}}) {
        LiveSetting s("Font Size Axes", "16");
        s.setText(c.text);
        EXPECT_EQ(s.value(), c.value) << c.text;
    }
}

TEST(GraphSettings, UnusableValuesNameTheirField)
{
    struct Case {
        LiveSetting GraphSettings::*field;
        const char* text;
        const char* caption;
        const char* reason;
    };
    const Case cases[] = {
        {&GraphSettings::font_size_ticks, "abc", "Font Size Ticks", "is not a number"},
        {&GraphSettings::size_x, "0", "Figure Width", "must be greater than 0"},
        {&GraphSettings::size_y, "-2", "Figure Height", "must be greater than 0"},
        {&GraphSettings::size_x, "201", "Figure Width", "pixels"},
        {&GraphSettings::size_y, "1e9", "Figure Height", "pixels"},
        {&GraphSettings::size_x, "0.001", "Figure Width", "less than one pixel"},
        {&GraphSettings::font_size_axes, "0", "Font Size Axes", "must be greater than 0"},
        {&GraphSettings::font_size_legend, "1e12", "Font Size Legend", "too large"},
        {&GraphSettings::space_y_axis, "1e9", "Space Y axis", "too large"},
        {&GraphSettings::size_x_space, "x", "Plot Start x", "is not a number"},
    };
    for (const Case& c : cases) {
        GraphSettings s;
        (s.*c.field).setText(c.text);
        const auto result = s.resolve(GraphSettings::Use::PatternPlot);
        ASSERT_TRUE(isError(result)) << c.text;
        const InputError& e = std::get<InputError>(result);
        EXPECT_EQ(e.field, c.caption);
        EXPECT_EQ(e.text, c.text);
        EXPECT_NE(e.message().find(c.reason), std::string::npos) << e.message();
    }
}

TEST(GraphSettings, EmptyPlotIgnoresLegendSizeAndTitleBlanks)
{
    GraphSettings s;
    s.font_size_legend.setText("abc");
    s.space_y_axis.setText("abc");
    EXPECT_FALSE(isError(s.resolve(GraphSettings::Use::EmptyPlot)));
    EXPECT_TRUE(isError(s.resolve(GraphSettings::Use::PatternPlot)));
}

TEST(GraphSettings, TitleBlanksTruncateTowardZero)
{
    for (auto [text, blanks] : {std::pair{"2.9", 2}, {"-3", 0}, {"0", 0}, {"10", 10}}) {
        GraphSettings s;
        s.space_y_axis.setText(text);
        EXPECT_EQ(std::get<FigureSettings>(s.resolve(GraphSettings::Use::PatternPlot)).space_y_axis, blanks) << text;
    }
}

TEST(PlotColors, ReflectionColourByPhase)
{
    PlotColors c;
    c.color_code_reflection1 = "#111111";
    c.color_code_reflection2 = "#222222";
    c.color_code_reflection3 = "#333333";
    const std::pair<int, const char*> cases[] = {
        {1, "#111111"}, {2, "#222222"}, {3, "#333333"}, {4, "#111111"},  {5, "#222222"},  {6, "#0000ff"},
        {7, "#0000ff"}, {0, "#333333"}, {-1, "#222222"}, {-2, "#111111"}, {-3, "#333333"}, {-4, "#222222"},
        {-5, "#111111"}, {-6, "#0000ff"}, {1000000, "#0000ff"}};
    for (auto [phase, color] : cases)
        EXPECT_EQ(c.reflectionColor(phase), color) << phase;
}

TEST(PlotColors, ColourText)
{
    EXPECT_EQ(_from_rgb(241, 165, 193), "#f1a5c1");
    EXPECT_EQ(_from_rgb(118, 61, 76), "#763d4c");
    EXPECT_EQ(_from_rgb(0, 0, 0), "#000000");
    EXPECT_TRUE(isColorText("#a0B1c2"));
    EXPECT_FALSE(isColorText("#a0B1c"));
    EXPECT_FALSE(isColorText(""));
}
