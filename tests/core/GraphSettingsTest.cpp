// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/ColorText.h"
#include "figure/GraphSettings.h"
#include "figure/PlotColors.h"
#include "figure/SettingTable.h"
#include "series/SeriesSettingTable.h"
#include "session/ExportPlan.h"
#include "session/InputChecks.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

using namespace velquin;

// Checks how the text typed into the figure settings becomes a checked figure, and how bad text is
// refused. GraphSettings keeps its numeric and word settings as raw text; checkGraphSettings turns
// them, for a given DrawingKind, into FigureSettings with numbers, positions and pixels, or into
// an Error that names the field. smallTextWarning and checkResolution then work on those checked
// FigureSettings, so they come after a successful check. Other tests hold the setting tables to
// the same defaults and words, and cover the phase colours and colour texts. The tests share no
// state: each builds its own settings.
TEST(GraphSettings, DefaultFigureFollowsTheScreen)
{
    struct Case {
        int w, h;
        const char* width;
        const char* height;
        int px, py;
    };
    // The default scales from 10 x 6 inches on a 1536 x 864 screen, each side by its own ratio:
    // 1920 / 1536 * 10 = 12.5 and 1080 / 864 * 6 = 7.5. The third screen gives lengths that do not
    // end, which pins the full digits of the text.
    for (const Case& c : {Case{1536, 864, "10.0", "6.0", 1000, 600}, Case{1920, 1080, "12.5", "7.5", 1250, 750},
                          Case{1366, 768, "8.893229166666666", "5.333333333333333", 889, 533}}) {
        const GraphSettings s = GraphSettings::forScreen(c.w, c.h);
        EXPECT_EQ(s.size_x.text(), c.width);
        EXPECT_EQ(s.size_y.text(), c.height);
        // The dereference relies on the check succeeding for a default figure. Pixels are 100 to
        // the inch with the fraction dropped, so 8.893... inches give 889.
        const auto f = *checkGraphSettings(s, DrawingKind::PatternPlot);
        EXPECT_EQ(f.width_px, c.px);
        EXPECT_EQ(f.height_px, c.py);
    }
}

TEST(GraphSettings, DefaultTextsAndFont)
{
    // Compared as text and not as numbers: a default of "16.0" would fail here although its value
    // is the same.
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
    // Blanks around a number and an exponent are accepted, but a decimal comma is not. Words that
    // common number parsers take, inf and nan, give no value either, so a caller that gets a value
    // has a finite one.
    for (const Case& c : {Case{"20", 20.0}, Case{" 2.5 ", 2.5}, Case{"1e1", 10.0}, Case{"-3", -3.0}, Case{"abc", {}},
                          Case{"", {}}, Case{"   ", {}}, Case{"inf", {}}, Case{"nan", {}}, Case{"1,5", {}}}) {
        // Starts from a copy of a field whose default is "16", so a value kept from before setText
        // would show up as 16 instead of the expected result.
        LiveSetting s = GraphSettings().font_size_axes;
        s.setText(c.text);
        EXPECT_EQ(s.value(), c.value) << c.text;
    }
}

TEST(GraphSettings, UnusableValuesNameTheirField)
{
    // The field is a pointer to member, which lets one loop set any of the settings; the reason is
    // only a fragment to be found in the message.
    struct Case {
        LiveSetting GraphSettings::*field;
        const char* text;
        const char* caption;
        const char* reason;
    };
    // The order of the checks shows in the reasons. 1e400 overflows a double and is "out of range"
    // before any bounds in inches apply, and inf is "not a finite number". A unit is converted
    // before the bounds: 20mm is about 0.79 inches, hence below 1. A width can be fine by itself
    // and still fail with its start: 0.18 + 1.2 = 1.38, beyond 1.25.
    const Case cases[] = {
        {&GraphSettings::font_size_ticks, "abc", "Font Size Ticks", "is not a number"},
        {&GraphSettings::size_x, "0", "Figure Width", "must be between 1 and 100 inches"},
        {&GraphSettings::size_y, "-2", "Figure Height", "must be between 1 and 100 inches"},
        {&GraphSettings::size_x, "201", "Figure Width", "must be between 1 and 100 inches"},
        {&GraphSettings::size_y, "1e9", "Figure Height", "must be between 1 and 100 inches"},
        {&GraphSettings::size_x, "0.001", "Figure Width", "must be between 1 and 100 inches"},
        {&GraphSettings::size_y, "1e400", "Figure Height", "is out of range"},
        {&GraphSettings::size_y, "inf", "Figure Height", "is not a finite number"},
        {&GraphSettings::font_size_axes, "0", "Font Size Axes", "must be between 1 and 108 points"},
        {&GraphSettings::font_size_legend, "1e12", "Font Size Legend", "must be between 1 and 108 points"},
        {&GraphSettings::font_size_ticks, "1000", "Font Size Ticks", "must be between 1 and 108 points"},
        {&GraphSettings::space_y_axis, "1e9", "Space Y axis", "too large"},
        {&GraphSettings::size_x_space, "x", "Plot Start x", "is not a number"},
        {&GraphSettings::size_x_space, "1e9", "Plot Start x", "must be between -0.25 and 1.24"},
        {&GraphSettings::size_x_length, "0", "Plot Width x", "must be between 0.01 and 1.5"},
        {&GraphSettings::size_x_length, "-1", "Plot Width x", "must be between 0.01 and 1.5"},
        {&GraphSettings::size_y_length, "-0.5", "Plot Width y", "must be between 0.01 and 1.5"},
        {&GraphSettings::size_x_length, "1.2", "Plot Width x", "takes the axes beyond 1.25 of the figure width"},
        {&GraphSettings::size_y_length, "1.1", "Plot Width y", "takes the axes beyond 1.25 of the figure height"},
        {&GraphSettings::size_x, "20mm", "Figure Width", "must be between 1 and 100 inches"},
        {&GraphSettings::size_y, "mm", "Figure Height", "is not a number"},
        {&GraphSettings::size_y, "3 feet", "Figure Height", "is not a number"},
        {&GraphSettings::diff_offset, "", "Difference Offset", "is not a number"},
        {&GraphSettings::diff_offset, "501", "Difference Offset", "must be between -500 and 500 percent"},
        {&GraphSettings::magnify_from, "nan", "Magnify From", "is not a finite number"},
        {&GraphSettings::magnify_factor, "0.99", "Magnify Factor", "must be between 1 and 100"},
        {&GraphSettings::magnify_factor, "101", "Magnify Factor", "must be between 1 and 100"},
        {&GraphSettings::magnify_factor, "", "Magnify Factor", "is not a number"},
        {&GraphSettings::diff_offset, "automatic", "Difference Offset", "is not a number nor auto"},
        {&GraphSettings::row_pitch, "0", "Row Pitch", "must be between 1 and 100 percent"},
        {&GraphSettings::mark_length, "101", "Mark Length", "must be between 1 and 100 percent"},
        {&GraphSettings::marker_size, "0", "Marker Size", "must be between 0.1 and 400 square points"},
        {&GraphSettings::line_width, "20", "Line Width", "must be between 0.05 and 10 points"},
        {&GraphSettings::mark_width, "thin", "Mark Width", "is not a number"},
        {&GraphSettings::x_title, "2\u03b8\n/ deg", "X Title", "holds a line break"},
        {&GraphSettings::legend, "middle", "Legend",
         "is not one of auto, upper-right, upper-left, lower-left, lower-right, outside, none"},
        {&GraphSettings::legend, "", "Legend", "is not one of auto"},
    };
    for (const Case& c : cases) {
        // Fresh defaults for each case leave exactly one unusable field, so the error can only be
        // about the field under test.
        GraphSettings s;
        (s.*c.field).setText(c.text);
        const auto result = checkGraphSettings(s, DrawingKind::PatternPlot);
        ASSERT_FALSE(result) << c.text;
        const Error& e = result.error();
        EXPECT_EQ(e.field, c.caption);
        // The error carries the text as it was typed, not a parsed or trimmed form.
        EXPECT_EQ(e.text, c.text);
        EXPECT_NE(e.message().find(c.reason), std::string::npos) << e.message();
    }
}

TEST(GraphSettings, WordsTextsAndSizesOfThePaperSettings)
{
    const FigureSettings defaults = *checkGraphSettings(GraphSettings{}, DrawingKind::PatternPlot);
    // The checked offset is an optional number: a percentage when one is given, and nullopt for
    // the word auto, as the second half of this test shows.
    EXPECT_EQ(defaults.difference_offset, -35.0);
    EXPECT_EQ(defaults.legend_position, LegendPosition::Auto);
    EXPECT_EQ(defaults.x_title, "2$\\theta$ / deg.");
    EXPECT_EQ(defaults.y_title, "");
    EXPECT_EQ(defaults.legend_calculated, "Refinement");
    EXPECT_EQ(defaults.legend_difference, "");
    EXPECT_EQ(defaults.marker_area, 10.0);
    EXPECT_EQ(defaults.line_width, 0.72);

    GraphSettings s;
    // Capitals and blanks around the word are deliberate: they must not turn auto into an
    // unreadable number.
    s.diff_offset.setText(" Auto ");
    s.legend.setText("lower-left");
    s.row_pitch.setText("4");
    s.mark_length.setText("3.5");
    s.marker_size.setText("2.5");
    s.line_width.setText("0.5");
    s.mark_width.setText("0.35");
    // An empty title is a valid choice that has to stay empty; it must not fall back to the
    // default title.
    s.x_title.setText("");
    s.y_title.setText("Intensity / a.u.");
    s.legend_calculated.setText("Rietveld fit");
    s.legend_difference.setText("Difference");
    const auto f = checkGraphSettings(s, DrawingKind::PatternPlot);
    ASSERT_TRUE(f) << f.error().message();
    EXPECT_EQ(f->difference_offset, std::nullopt);
    EXPECT_EQ(f->legend_position, LegendPosition::LowerLeft);
    EXPECT_EQ(f->row_pitch, 4);
    EXPECT_EQ(f->mark_length, 3.5);
    EXPECT_EQ(f->marker_area, 2.5);
    EXPECT_EQ(f->line_width, 0.5);
    EXPECT_EQ(f->mark_width, 0.35);
    EXPECT_EQ(f->x_title, "");
    EXPECT_EQ(f->y_title, "Intensity / a.u.");
    EXPECT_EQ(f->legend_calculated, "Rietveld fit");
    EXPECT_EQ(f->legend_difference, "Difference");

    // Every word of the legend, in the order of the positions.
    for (std::size_t i = 0; i < kLegendPositionWords.size(); ++i) {
        // The index of a word is cast straight to LegendPosition, so the word list and the enum
        // must keep the same order. Adding or moving an entry in one of them alone breaks this.
        s.legend.setText(std::string(kLegendPositionWords[i]));
        EXPECT_EQ(checkGraphSettings(s, DrawingKind::PatternPlot)->legend_position, static_cast<LegendPosition>(i));
    }
}

TEST(SettingTable, EveryRowSaysItsKindAndItsDefaultText)
{
    const GraphSettings defaults;
    for (const SettingDescriptor& row : kSettingTable) {
        SCOPED_TRACE(row.name.styleKey);
        // The default text is stated in the table and held by a default-constructed GraphSettings;
        // this keeps the two from drifting apart.
        EXPECT_EQ((defaults.*row.member).text(), defaultText(row));
        if (row.unit == SettingUnit::Choice) {
            EXPECT_FALSE(choiceWords(row).empty());
            // For a choice, the default must be the first of its words, so index 0 can stand for
            // it.
            EXPECT_EQ(wordIndex(row, defaultText(row)), 0u);
        }
        EXPECT_EQ(isNumeric(row), row.unit != SettingUnit::Text && row.unit != SettingUnit::Choice);
    }
    EXPECT_EQ(defaultText(describe(&GraphSettings::diff_offset)), "-35");
    // A numeric setting may have words too: the offset defaults to the number -35 and also takes
    // auto. Having words therefore does not make a row a Choice.
    EXPECT_EQ(choiceWords(describe(&GraphSettings::diff_offset)).front(), "auto");
    EXPECT_EQ(defaultText(describe(&GraphSettings::x_title)), "2$\\theta$ / deg.");
    EXPECT_EQ(defaultText(describe(&GraphSettings::legend)), "auto");
    EXPECT_EQ(defaultText(describe(&GraphSettings::line_width)), "0.72");
}

// Every setting that takes one of some words, of figures and of series alike, takes it by one rule:
// in any case, with blanks around; anything else is refused.
TEST(SettingTable, EveryWordSettingTakesItsWordsByOneRule)
{
    // Builds the hardest form that must still be accepted: "auto" becomes " AUTO" followed by a
    // tab. The cast to unsigned char is needed because toupper is undefined for negative char
    // values.
    const auto shouted = [](std::string_view word) {
        std::string text = " ";
        for (char c : word)
            text += char(std::toupper(static_cast<unsigned char>(c)));
        return text + "\t";
    };
    for (const SettingDescriptor& row : kSettingTable) {
        for (std::string_view word : choiceWords(row)) {
            SCOPED_TRACE(std::string(row.name.styleKey) + " " + std::string(word));
            // The appended x turns a word into a near miss, such as "autox", which catches
            // matching by prefix.
            for (const auto& [text, taken] : {std::pair{shouted(word), true}, {std::string(word) + "x", false}}) {
                GraphSettings settings;
                settings.wavelength.setText("1.5");  // which Q and d need
                (settings.*row.member).setText(text);
                EXPECT_EQ(checkGraphSettings(settings, DrawingKind::PatternPlot).ok(), taken) << text;
            }
        }
    }
    for (const SeriesSettingDescriptor& row : seriesSettingTable()) {
        // The words member is empty for series settings that take no words, and must be tested
        // before it is called.
        if (!row.words)
            continue;
        for (const std::string& word : row.words()) {
            SCOPED_TRACE(std::string(row.key) + " " + word);
            SeriesSettings series;
            ASSERT_TRUE(row.take(series, shouted(word), row.option).ok());
            // What is shown afterwards is the table's own spelling, so capitals and blanks from
            // the input do not survive.
            EXPECT_EQ(row.show(series), word);
            EXPECT_FALSE(row.take(series, word + "x", row.option).ok());
        }
    }
    EXPECT_EQ(imageExtensionOfWord(shouted("svg")), "svg");
    EXPECT_EQ(imageExtensionOfWord("svgx"), std::nullopt);
}

TEST(GraphSettings, SizesTakeTheirUnitAndMagnificationNeedsAnAngleAndAFactor)
{
    struct Case {
        const char* width;
        int widthPx;
        const char* from;
        const char* factor;
        std::optional<Magnification> magnification;
    };
    // The widths show that pixels are cut, not rounded: 8.3 cm is 3.2677 inches, hence 326 and not
    // 327. Magnification needs both an angle and a factor other than 1: a blank angle switches it
    // off despite factor 5, and factor 1 does so despite angle 60. A negative angle is accepted.
    const Case cases[] = {
        {"88.5mm", 348, "", "5", std::nullopt},
        {" 8.3 cm ", 326, " ", "5", std::nullopt},
        {"3.25in", 325, "60", "1", std::nullopt},
        {"7", 700, "60", "2.5", Magnification{60, 2.5}},
        {"1e1", 1000, "-5", "100", Magnification{-5, 100}},
    };
    for (const Case& c : cases) {
        GraphSettings s;
        s.size_x.setText(c.width);
        s.magnify_from.setText(c.from);
        s.magnify_factor.setText(c.factor);
        const auto figure = checkGraphSettings(s, DrawingKind::PatternPlot);
        ASSERT_TRUE(figure) << figure.error().message();
        EXPECT_EQ(figure->width_px, c.widthPx) << c.width;
        EXPECT_EQ(figure->magnification, c.magnification) << c.from << " " << c.factor;
    }
}

TEST(GraphSettings, TextSmallerThanPrintShowsIsWarnedOfNotRefused)
{
    GraphSettings s;
    EXPECT_EQ(smallTextWarning(*checkGraphSettings(s, DrawingKind::PatternPlot), DrawingKind::PatternPlot), "");
    s.font_size_ticks.setText("4.5");
    s.font_size_legend.setText("3");
    const auto figure = checkGraphSettings(s, DrawingKind::PatternPlot);
    ASSERT_TRUE(figure);
    EXPECT_EQ(smallTextWarning(*figure, DrawingKind::PatternPlot),
              "Font Size Ticks 4.5, Font Size Legend 3 (scripts 2) points: text smaller than 5 points at the figure's "
              "size may be unreadable in print");
    // The empty plot has no legend.
    EXPECT_EQ(smallTextWarning(*figure, DrawingKind::EmptyPlot).find("Legend"), std::string::npos);

    // Scripts count at their printed size in the titles and legend, which may carry them; tick
    // labels are numbers.
    const std::pair<const char*, const char*> sizes[] = {
        {"6", ""},
        {"5.5", "Font Size Axes 5.5 (scripts 4.5), Font Size Legend 5.5 (scripts 4.5) points"},
        {"4", "Font Size Axes 4 (scripts 3), Font Size Ticks 4, Font Size Legend 4 (scripts 3) points"},
    };
    for (const auto& [points, warned] : sizes) {
        GraphSettings t;
        t.font_size_axes.setText(points);
        t.font_size_legend.setText(points);
        t.font_size_ticks.setText(points);
        const std::string said =
            smallTextWarning(*checkGraphSettings(t, DrawingKind::PatternPlot), DrawingKind::PatternPlot);
        // Keeps the part before ": ", which lists the sizes. With no warning, find returns npos
        // and substr yields the whole empty string, matching the first case.
        EXPECT_EQ(said.substr(0, said.find(": ")), warned) << points;
    }
}

TEST(GraphSettings, EmptyPlotIgnoresLegendSizeAndTitleBlanks)
{
    GraphSettings s;
    s.font_size_legend.setText("abc");
    s.space_y_axis.setText("abc");
    // The same unreadable texts pass or fail by drawing kind alone: fields the empty plot does not
    // use are not checked for it.
    EXPECT_TRUE(checkGraphSettings(s, DrawingKind::EmptyPlot));
    EXPECT_FALSE(checkGraphSettings(s, DrawingKind::PatternPlot));
}

TEST(GraphSettings, TitleBlanksTruncateTowardZero)
{
    // The fraction is dropped, so 2.9 gives 2, and a negative count becomes 0 instead of being
    // refused. The first pair is spelled out because it fixes the element type for the braced ones
    // after it.
    for (auto [text, blanks] : {std::pair{"2.9", 2}, {"-3", 0}, {"0", 0}, {"10", 10}}) {
        GraphSettings s;
        s.space_y_axis.setText(text);
        EXPECT_EQ(checkGraphSettings(s, DrawingKind::PatternPlot)->space_y_axis, blanks) << text;
    }
}

TEST(PlotColors, ReflectionColourByPhase)
{
    PlotColors c;
    c.color_code_reflection1 = "#111111";
    c.color_code_reflection2 = "#222222";
    c.color_code_reflection3 = "#333333";
    // Phases 1 to 5 go round the three colours, so 4 takes the first again. From 0 down to -5 they
    // go round backwards, starting at the third. From 6 up and from -6 down the colour is the
    // fixed #0000ff, and a huge phase must not read outside the colours.
    const std::pair<int, const char*> cases[] = {{1, "#111111"},  {2, "#222222"},  {3, "#333333"},      {4, "#111111"},
                                                 {5, "#222222"},  {6, "#0000ff"},  {7, "#0000ff"},      {0, "#333333"},
                                                 {-1, "#222222"}, {-2, "#111111"}, {-3, "#333333"},     {-4, "#222222"},
                                                 {-5, "#111111"}, {-6, "#0000ff"}, {1000000, "#0000ff"}};
    for (auto [phase, color] : cases)
        EXPECT_EQ(c.reflectionColor(phase), color) << phase;
}

TEST(PlotColors, ColourText)
{
    EXPECT_EQ(_from_rgb(241, 165, 193), "#f1a5c1");
    EXPECT_EQ(_from_rgb(118, 61, 76), "#763d4c");
    // Zero shows the padding: each channel takes two digits, otherwise the text would be too short
    // to be a colour.
    EXPECT_EQ(_from_rgb(0, 0, 0), "#000000");
    EXPECT_TRUE(isColorText("#a0B1c2"));
    EXPECT_FALSE(isColorText("#a0B1c"));
    EXPECT_FALSE(isColorText(""));

    PlotColors colors;
    EXPECT_TRUE(setPlotColor(colors, &PlotColors::color_code_residual, "#123abc"));
    EXPECT_EQ(colors.color_code_residual, "#123abc");
    const auto refused = setPlotColor(colors, &PlotColors::color_code_residual, "green");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "Residual colour: 'green' is not a #rrggbb colour");
    // A refused text must leave the earlier colour in place.
    EXPECT_EQ(colors.color_code_residual, "#123abc");
}

TEST(GraphSettings, GenerousBoundsStillDraw)
{
    // Values at the edges of what is allowed draw: a one-inch figure, axes reaching a quarter
    // outside the figure, the largest font a figure takes.
    GraphSettings s;
    s.size_x.setText("1");
    s.size_y.setText("1");
    s.font_size_axes.setText("18");
    // Both directions end exactly on the limit, -0.25 + 1.5 = 1.25 and 0.5 + 0.75 = 1.25, so the
    // bound itself is allowed.
    s.size_x_space.setText("-0.25");
    s.size_x_length.setText("1.5");
    s.size_y_space.setText(" 0.5 ");
    s.size_y_length.setText("0.75");
    const auto f = checkGraphSettings(s, DrawingKind::PatternPlot);
    ASSERT_TRUE(f) << f.error().message();
    EXPECT_EQ(f->width_px, 100);
    EXPECT_EQ(f->axes, (AxesFraction{-0.25, 0.5, 1.5, 0.75}));

    // Each side is within its own range, but 100 inches make 10,000 pixels, and 10,000 x 10,000 is
    // 100 million. The total is limited separately from the sides.
    s.size_x.setText("100");
    s.size_y.setText("100");
    EXPECT_NE(checkGraphSettings(s, DrawingKind::PatternPlot).error().message().find("million pixels"),
              std::string::npos);
}

TEST(GraphSettings, FontIsAnyFamilyNameWithoutControlCharacters)
{
    GraphSettings s;
    std::vector<std::string> taken(kFontOptions.begin(), kFontOptions.end());
    // Names outside kFontOptions pass as well. The accented one also guards the control character
    // check: its first letter is the bytes C3 9C in UTF-8, and 9C read alone would look like a C1
    // control, so the check has to decode characters.
    taken.insert(taken.end(), {"Helvetica", "Comic Sans", "Noto Sans CJK JP", "Bitstream Vera Sans", "Ünïcödé"});
    for (const std::string& family : taken) {
        s.initial_font = family;
        EXPECT_TRUE(checkGraphSettings(s, DrawingKind::EmptyPlot)) << family;
    }
    // The literal with NEL is split in two because a hex escape swallows the hex digits after it:
    // the "a" of "al" would otherwise become part of the escape.
    const std::pair<const char*, const char*> refused[] = {
        {"", "Font: '' is empty; give a font family such as Times New Roman"},
        {"Arial\n", "holds a control character"},
        {"Ari\tal", "holds a control character"},
        {"Arial\x7f", "holds a control character"},
        {"Ari\xc2\x85"
         "al",
         "holds a control character"},  // NEL, a C1 control in UTF-8
    };
    for (const auto& [family, reason] : refused) {
        s.initial_font = family;
        const auto checked = checkGraphSettings(s, DrawingKind::EmptyPlot);
        ASSERT_FALSE(checked) << family;
        EXPECT_NE(checked.error().message().find(reason), std::string::npos) << checked.error().message();
    }
    EXPECT_EQ(fontStandInNote("Gabriola", "DejaVu Sans"), "Gabriola is not installed; drawn in DejaVu Sans");
}

TEST(GraphSettings, ExportResolution)
{
    const FigureSettings figure = *checkGraphSettings(GraphSettings{}, DrawingKind::PatternPlot);  // 10 x 6 inches
    EXPECT_EQ(*checkResolution("Resolution", "300", figure), 300);
    EXPECT_EQ(*checkResolution("Resolution", " 600 ", figure), 600);
    struct Case {
        const char* text;
        const char* reason;
    };
    // 72.5 lies within the bounds and fails only for its fraction. 2400 is an allowed resolution,
    // yet on 10 x 6 inches it makes 24,000 x 14,400 pixels, about 346 million, so the result also
    // depends on the figure.
    for (const Case& c :
         {Case{"0", "between 10 and 2400"}, Case{"72.5", "whole number"}, Case{"abc", "is not a number"},
          Case{"1e9", "between 10 and 2400"}, Case{"2400", "million pixels"}}) {
        const auto r = checkResolution("--dpi", c.text, figure);
        ASSERT_FALSE(r) << c.text;
        // The caller's name for the setting comes back as the field, so the message can use the
        // option's name here and a caption elsewhere.
        EXPECT_EQ(r.error().field, "--dpi");
        EXPECT_NE(r.error().message().find(c.reason), std::string::npos) << r.error().message();
    }
}
