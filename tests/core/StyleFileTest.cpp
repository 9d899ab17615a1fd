// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/Blanks.h"
#include "figure/MathText.h"
#include "figure/SettingTable.h"
#include "session/InputChecks.h"
#include "session/Session.h"
#include "session/StyleFile.h"
#include "session/StylePresets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

using namespace velquin;
using namespace std::string_literals;
namespace fs = std::filesystem;

// Writes settings and colours as text and parses that text over default ones, so a value that
// differs from the defaults can only have come from the text.
TEST(StyleFile, WrittenTextReadsBackToTheSameSettingsAndColours)
{
    GraphSettings settings = GraphSettings::forScreen(1920, 1080);
    settings.font_size_legend.setText("12.5");
    // The blanks around this value are there for the trimmed comparison below: the text read back
    // is "0.2".
    settings.size_x_space.setText(" 0.2 ");
    settings.initial_font = "Calibri";
    PlotColors colors;
    colors.color_code_reflection3 = "#010203";
    const std::string text = styleText(settings, colors);
    // No line above sets size_x, so this width is the one forScreen chose for 1920 by 1080. That
    // the legend font is 12.5 as well is chance; the key in the searched text tells them apart.
    EXPECT_NE(text.find("figure_width = 12.5\n"), std::string::npos) << text;
    EXPECT_NE(text.find("font = Calibri\n"), std::string::npos);

    const auto read = parseStyle(text, "s.ini", GraphSettings{}, PlotColors{});
    // An ASSERT leaves the test on failure, so the lines below never look into a result that holds
    // an error.
    ASSERT_TRUE(read) << read.error().message();
    // Blanks around a value are not kept; the values are.
    for (const SettingDescriptor& row : kSettingTable)
        EXPECT_EQ((read->settings.*row.member).text(), trimBlanks((settings.*row.member).text()));
    // The font is a plain string and not a row of the setting table, so the loop above does not
    // cover it.
    EXPECT_EQ(read->settings.initial_font, "Calibri");
    EXPECT_EQ(read->colors.color_code_reflection3, "#010203");
    EXPECT_TRUE(read->skipped.empty());
}

// Follows values with units, signs and markup through the text form and back, then through
// checkGraphSettings, which turns the typed text into the numbers used for drawing.
TEST(StyleFile, PhaseNamesMagnificationOffsetAndSizesWithUnitsReadBack)
{
    GraphSettings settings;
    settings.size_x.setText("88.5mm");
    settings.size_y.setText("6.5 cm");
    settings.diff_offset.setText("-50");
    settings.magnify_from.setText("60");
    settings.magnify_factor.setText("5");
    // The numbers leave a gap, so the phase number has to come from the key and not from a name's
    // place in the list. The second name holds a comma, which must stay part of the value.
    settings.phase_names = {{1, "LaB$_6$"}, {12, "$\\alpha$-Al$_2$O$_3$, corundum"}};
    const std::string text = styleText(settings, PlotColors{});
    EXPECT_NE(text.find("[phases]\nname1 = LaB$_6$\nname12 = $\\alpha$-Al$_2$O$_3$, corundum\n"), std::string::npos)
        << text;

    const auto read = parseStyle(text, "s.ini", GraphSettings{}, PlotColors{});
    ASSERT_TRUE(read) << read.error().message();
    // Compared without trimming, unlike in the test before, since none of the texts set above
    // begins or ends with a blank. The blank inside "6.5 cm" has to survive.
    for (const SettingDescriptor& row : kSettingTable)
        EXPECT_EQ((read->settings.*row.member).text(), (settings.*row.member).text()) << row.name.styleKey;
    EXPECT_EQ(read->settings.phase_names, settings.phase_names);
    // Pixels are cut, not rounded: 6.5 cm is 2.559 inches, or 255.9 dots at 100 per inch, and the
    // height expected below is 255.
    const auto figure = checkGraphSettings(read->settings, DrawingKind::PatternPlot);
    ASSERT_TRUE(figure) << figure.error().message();
    EXPECT_EQ(figure->width_px, 348);  // 88.5 mm at 100 dots per inch
    EXPECT_EQ(figure->height_px, 255);
    EXPECT_EQ(figure->magnification, (Magnification{60, 5}));
    EXPECT_EQ(figure->difference_offset, -50);

    // Names a file leaves out stay; an empty one removes the name.
    const auto over = parseStyle("[phases]\nname1 =\nname2 = Si\n", "t.ini", settings, PlotColors{});
    ASSERT_TRUE(over) << over.error().message();
    EXPECT_EQ(over->settings.phase_names, (PhaseNames{{2, "Si"}, {12, "$\\alpha$-Al$_2$O$_3$, corundum"}}));
}

TEST(StyleFile, PaperSettingsReadBack)
{
    GraphSettings settings;
    settings.diff_offset.setText("auto");
    settings.row_pitch.setText("4");
    settings.mark_length.setText("3");
    settings.marker_size.setText("2.5");
    settings.line_width.setText("0.5");
    settings.mark_width.setText("0.35");
    settings.x_title.setText("2$\\theta$ (Cu K$\\alpha_1$) / deg.");
    settings.y_title.setText("Counts = sqrt(n)");  // an equals sign in the value is the value's
    // An empty text is a value of its own: it is written as a key with nothing after the equals
    // sign, and must read back as empty instead of leaving the base's text in place.
    settings.legend_calculated.setText("");
    settings.legend_difference.setText("Obs. - calc.");
    settings.legend.setText("outside");
    const std::string text = styleText(settings, PlotColors{});
    // Each expected line includes its line end, so extra text after the value would make the
    // search fail.
    for (const char* line :
         {"diff_offset = auto\n", "row_pitch = 4\n", "mark_length = 3\n", "marker_size = 2.5\n", "line_width = 0.5\n",
          "mark_width = 0.35\n", "x_title = 2$\\theta$ (Cu K$\\alpha_1$) / deg.\n", "y_title = Counts = sqrt(n)\n",
          "legend_calculated = \n", "legend_difference = Obs. - calc.\n", "legend = outside\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << text;

    // Read over settings that differ in every one of them.
    GraphSettings other;
    // Rows of unit Text get a word that none of the values above uses, so a key the parser passed
    // over would show up as "other" in the comparison below. Rows of other units keep their
    // defaults.
    for (const SettingDescriptor& row : kSettingTable)
        if (row.unit == SettingUnit::Text)
            (other.*row.member).setText("other");
    const auto read = parseStyle(text, "s.ini", other, PlotColors{});
    ASSERT_TRUE(read) << read.error().message();
    for (const SettingDescriptor& row : kSettingTable)
        EXPECT_EQ((read->settings.*row.member).text(), (settings.*row.member).text()) << row.name.styleKey;

    // A refused word names its line and key.
    const auto refused = parseStyle("[graph]\nlegend = middle\n", "t.ini", GraphSettings{}, PlotColors{});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "t.ini, line 2: legend 'middle' is not one of auto, upper-right, upper-left, "
                                         "lower-left, lower-right, outside, none");
}

TEST(StyleFile, MissingKeysKeepTheValuesInForceAndUnknownOnesAreReported)
{
    // The base differs from a default GraphSettings in the axes font size, which the text does not
    // mention. Reading 20 afterwards shows that the base passed in was used, not fresh defaults.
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
    EXPECT_EQ(read->skipped,
              (std::vector<std::string>{"line 4: unknown key 'dpi' in [graph]", "line 6: unknown section [export]"}));
}

TEST(StyleFile, ABadFileIsRefusedNamingItsLineAndKey)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // Each text has a single mistake, and the line number in the message is that of the mistake.
    // Where a key is given twice, the second one is blamed and the first is named with it. The
    // plot width of 1.3 is refused for where the axes would end, not for being outside a range.
    const Case cases[] = {
        {"[graph]\nfigure_width = 0\n", "s.ini, line 2: figure_width '0' must be between 1 and 100 inches"},
        {"[graph]\nfont_size_axes = big\n", "s.ini, line 2: font_size_axes 'big' is not a number"},
        {"[graph]\nplot_width_x = 1.3\n", "s.ini, line 2: plot_width_x '1.3' takes the axes beyond 1.25"},
        {"[graph]\nfont =\n", "s.ini, line 2: font '' is empty; give a font family"},
        {"\n[colors]\nexperiment = black\n", "s.ini, line 3: experiment 'black' is not a #rrggbb colour"},
        {"[graph]\nfigure_width 10\n", "s.ini, line 2: expected 'key = value'"},
        {"figure_width = 10\n",
         "s.ini, line 1: 'figure_width' stands before any [graph], [colors] or [phases] section"},
        {"[graph]\nmagnify_factor = 0.5\n", "s.ini, line 2: magnify_factor '0.5' must be between 1 and 100"},
        {"[graph]\nmagnify_from = sixty\n", "s.ini, line 2: magnify_from 'sixty' is not a number"},
        {"[graph]\ndiff_offset = -900\n", "s.ini, line 2: diff_offset '-900' must be between -500 and 500 percent"},
        {"[graph]\nfigure_width = 88.5 furlongs\n", "s.ini, line 2: figure_width '88.5 furlongs' is not a number"},
        {"[phases]\nname0 = Si\n", "s.ini, line 2: name0: '0' is not a phase number from 1 to 999"},
        {"[phases]\nnameone = Si\n", "s.ini, line 2: nameone: 'one' is not a phase number from 1 to 999"},
        {"[phases]\nname1 = Si\nname1 = Ge\n", "s.ini, line 3: name1 is given twice (first on line 2)"},
        {"[graph\n", "s.ini, line 1: a section heading must end with ']'"},
        {"[graph]\nfigure_width = 9\nfigure_width = 8\n",
         "s.ini, line 3: figure_width is given twice (first on line 2)"},
    };
    for (const Case& c : cases) {
        const auto read = parseStyle(c.text, "s.ini", GraphSettings{}, PlotColors{});
        ASSERT_FALSE(read) << c.text;
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the expected text. A message may go on after it.
        EXPECT_EQ(read.error().message().rfind(c.message, 0), 0u) << read.error().message();
    }
}

// Takes a style through a real file: one session saves, another loads. Then it checks that a load
// or save that fails leaves the session and the disk as they were.
TEST(StyleFile, TheSessionSavesAndLoadsOrChangesNothing)
{
    // A random number in the directory name keeps test runs on the same machine out of each
    // other's files.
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
    // Still 7, not the 5 from the valid line: a style is applied as a whole or not at all.
    EXPECT_EQ(second.settings.size_x.text(), "7");

    EXPECT_FALSE(second.loadStyle((dir / "missing.ini").string()));
    // Saving does not create a missing directory; it fails, and the next line checks that nothing
    // was left behind.
    EXPECT_FALSE(first.saveStyle((dir / "no-such-dir" / "x.ini").string()));
    EXPECT_FALSE(fs::exists(dir / "no-such-dir"));
    fs::remove_all(dir);
}

TEST(StyleFile, AByteOrderMarkAtTheStartIsAccepted)
{
    // Without the mark being skipped, the first line would not begin with '['. The lines end in CR
    // LF, and the CR must not become part of the value, which reads back as "7".
    const auto read =
        parseStyle("\xEF\xBB\xBF[graph]\r\nfigure_width = 7\r\n", "notepad.ini", GraphSettings{}, PlotColors{});
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->settings.size_x.text(), "7");
    EXPECT_TRUE(read->skipped.empty());

    // The length is given because the text is full of nul bytes and would otherwise end at the
    // first one: two bytes of mark, then nine characters of two bytes each, make 20.
    const auto utf16 =
        parseStyle(std::string("\xFF\xFE[\0g\0r\0a\0p\0h\0]\0\r\0\n\0", 20), "wide.ini", GraphSettings{}, PlotColors{});
    ASSERT_FALSE(utf16);
    EXPECT_EQ(utf16.error().message(), "wide.ini: looks like UTF-16 text; save it as UTF-8 or ASCII");
}

// Whatever a style file holds, what a message echoes of it is one short line that cannot act on
// a terminal or fill a status bar.
TEST(StyleFile, MessagesEchoHostileTextSafely)
{
    // Random bytes from a fixed seed, the same on each run. The conversion to char keeps the low
    // eight bits of each number.
    std::string binary;
    std::mt19937 random(3);
    for (int i = 0; i < 3000; ++i)
        binary += char(random());
    // Sequences that many terminals obey: the first sets the window title, the second clears the
    // screen.
    const std::string esc = "\x1B]0;owned\x07\x1B[2J";
    // The texts bring the hostile bytes in by different routes: as a key, a value, a section name,
    // a line without '=', a repeated key and plain binary. Each route has its own message, and
    // each message must make what it echoes harmless.
    const std::string texts[] = {
        "[graph]\n" + esc + " = 1\n",             // an unknown key
        "[graph]\nfigure_width = " + esc + "\n",  // a bad value
        "[graph]\nfont = " + esc + std::string(5000, 'x') + "\n",
        "[colors]\nresidual = \x9B"
        "31m\xC2\x9B"
        "31m\n",                                    // C1 control sequence introducers
        "[" + esc + "]\nkey = 1\n",                 // an unknown section
        "[graph]\n" + esc + "\n",                   // no '='
        esc + " = 1\n",                             // before any section
        "[graph]\n" + esc + "=1\n" + esc + "=2\n",  // given twice
        "[graph]\n" + std::string(100000, 'k') + " = 1\n",
        "[graph]\nfigure_width = 7\0\x01\n\0"s,
        binary,
        "[graph]\n" + binary,
    };
    for (const std::string& text : texts) {
        const auto read = parseStyle(text, "s.ini", GraphSettings{}, PlotColors{});
        // A text may be read with entries skipped or be refused. Both kinds of message reach the
        // user, so they are gathered here and held to the same rules.
        std::vector<std::string> messages;
        if (read)
            messages = read->skipped;
        else
            messages.push_back(read.error().message());
        // Each text has to produce a message; with none, the loop below would pass without
        // checking anything.
        ASSERT_FALSE(messages.empty()) << text.substr(0, 40);
        for (const std::string& m : messages) {
            // Counted in bytes, whereas the echoed text is cut by characters. The key of 100000
            // letters fails here if it is echoed uncut.
            EXPECT_LT(m.size(), 300u) << m;
            for (std::size_t i = 0; i < m.size(); ++i) {
                const auto b = static_cast<unsigned char>(m[i]);
                const bool c1 = b == 0xC2 && i + 1 < m.size() && static_cast<unsigned char>(m[i + 1]) < 0xA0;
                ASSERT_FALSE(b < 0x20 || b == 0x7F || c1) << m;
            }
        }
    }

    // The same hostile key as in the first text, now with the exact wording: ESC and BEL appear as
    // code points, and the printable rest of the sequences stays readable.
    const auto skipped = parseStyle("[graph]\n" + esc + " = 1\n", "s.ini", GraphSettings{}, PlotColors{});
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->skipped,
              std::vector<std::string>{
                  "line 2: unknown key '\u27E8U+001B\u27E9]0;owned\u27E8U+0007\u27E9\u27E8U+001B\u27E9[2J'"
                  " in [graph]"});
}

// What Save Style writes must load again: a value the drawing would refuse, typed but never
// applied, is refused before anything is written, in the words of the field.
TEST(StyleFile, TheSessionSavesOnlyWhatLoadsAgain)
{
    std::random_device random;
    const fs::path dir = fs::temp_directory_path() / ("velquin-style-" + std::to_string(random()));
    fs::create_directories(dir);
    const std::string existing = (dir / "old.ini").string();
    // The comment line marks this file as the old one. Any rewrite, even one with the same width,
    // would be expected to change these bytes.
    const std::string oldBytes = "# kept\n[graph]\nfigure_width = 8\n";
    std::ofstream(existing, std::ios::binary) << oldBytes;
    // Reads the whole file in binary, as it was written, so that no line end conversion can hide
    // or cause a difference.
    const auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    // The edits are lambdas without captures, which convert to plain function pointers.
    struct Case {
        void (*edit)(Session&);
        const char* refusal;  // empty: saved, and loads back to the same values
    };
    // The refusals begin with the label of the field and not with a file, line and key, since the
    // value was typed and not read from a file. The limit for the legend font depends on the
    // figure size, here 108 points.
    const Case cases[] = {
        {[](Session& s) { s.settings.size_x_length.setText("0"); },
         "Plot Width x: '0' must be between 0.01 and 1.5 (fraction of the figure width)"},
        {[](Session& s) { s.settings.size_y.setText(""); }, "Figure Height: '' is not a number"},
        {[](Session& s) { s.settings.font_size_legend.setText("400"); },
         "Font Size Legend: '400' must be between 1 and 108 points for this figure size"},
        {[](Session& s) { s.settings.initial_font = ""; }, "Font: '' is empty"},
        {[](Session& s) { s.colors.color_code_residual = "green"; },
         "Residual colour: 'green' is not a #rrggbb colour"},
        // Values the checks take as they are typed: a file holding them loads.
        {[](Session& s) { s.settings.size_x_space.setText(" 0.2 "); }, ""},
        {[](Session& s) { s.settings.space_y_axis.setText("-3"); }, ""},
        {[](Session& s) { s.settings.size_x.setText("1e1"); }, ""},
    };
    for (const Case& c : cases) {
        // A new session for each case, so that one bad value cannot carry over into the next.
        Session session;
        c.edit(session);
        const std::string fresh = (dir / "new.ini").string();
        // An earlier accepted case may have left this file, and the check below that a refused
        // save creates nothing would then fail wrongly.
        fs::remove(fresh);
        // The check on its own, without writing. It must come to the same verdict as the save,
        // with the same message.
        const auto checked = session.checkStyle();
        const auto saved = session.saveStyle(fresh);
        // The same save over a file that is already there: when refused, the old contents must
        // survive.
        const auto replaced = session.saveStyle(existing);
        // The first character of an empty refusal is the terminating nul, which counts as false.
        if (*c.refusal) {
            ASSERT_FALSE(saved) << c.refusal;
            EXPECT_EQ(saved.error().message().rfind(c.refusal, 0), 0u) << saved.error().message();
            ASSERT_FALSE(checked);
            EXPECT_EQ(checked.error().message(), saved.error().message());
            EXPECT_FALSE(fs::exists(fresh)) << c.refusal;
            EXPECT_FALSE(replaced);
            EXPECT_EQ(bytesOf(existing), oldBytes) << c.refusal;
            continue;
        }
        ASSERT_TRUE(saved) << saved.error().message();
        EXPECT_TRUE(checked);
        Session loader;
        const auto loaded = loader.loadStyle(fresh);
        ASSERT_TRUE(loaded) << loaded.error().message();
        // Values are compared, not texts: " 0.2 " loses its blanks on the way through the file but
        // means the same number.
        for (const SettingDescriptor& row : kSettingTable)
            EXPECT_EQ((loader.settings.*row.member).value(), (session.settings.*row.member).value());
        // An accepted save has replaced this file. The old bytes are put back so that refused
        // cases can stand anywhere in the list.
        std::ofstream(existing, std::ios::binary) << oldBytes;
    }
    fs::remove_all(dir);
}

TEST(StylePresets, EachAppliesWholeAndGivesTheSizeItPromises)
{
    // Expected widths in pixels at 100 dots per inch, with the fraction cut off: nature-double is
    // 183 mm, or 720.47 dots, hence 720.
    const std::pair<const char*, int> widths[] = {
        {"iucr-single", 348},   {"iucr-double", 708},   {"elsevier-single", 354}, {"elsevier-double", 748},
        {"acs-single", 325},    {"acs-double", 700},    {"rsc-single", 326},      {"rsc-double", 673},
        {"nature-single", 350}, {"nature-double", 720}, {"wiley-single", 314},    {"wiley-double", 708},
    };
    // The one extra preset is colorblind, which is tried separately below because it leaves the
    // figure width alone. A preset added without a row here makes this count fail.
    ASSERT_EQ(stylePresets().size(), std::size(widths) + 1);
    for (const auto& [name, widthPx] : widths) {
        Session session;
        const auto applied = session.applyPreset(name);
        ASSERT_TRUE(applied) << name << ": " << applied.error().message();
        EXPECT_TRUE(applied->empty()) << name;
        // The preset stores sizes as text; this check turns them into the pixels and points tested
        // below, and would refuse a preset whose values do not fit together.
        const auto figure = checkGraphSettings(session.settings, DrawingKind::PatternPlot);
        ASSERT_TRUE(figure) << name << ": " << figure.error().message();
        EXPECT_EQ(figure->width_px, widthPx) << name;
        EXPECT_LT(figure->height_px, figure->width_px) << name;
        // Journal sizes of text, none too small for print, and the print palette.
        EXPECT_EQ(smallTextWarning(*figure, DrawingKind::PatternPlot), "") << name;
        EXPECT_LE(figure->font_size_axes, 8) << name;
        // Sub- and superscripts as well: Elsevier asks for 6 points of them.
        const double smallestScript = std::string_view(name).starts_with("elsevier") ? 6 : kSmallestReadablePoints;
        // scriptPoints gives the size of a first-level script for a given text size. Both fonts
        // are tested because either may carry sub- or superscripts, as in a formula or an axis
        // title.
        for (double points : {figure->font_size_axes, figure->font_size_legend})
            EXPECT_GE(scriptPoints(points, 1), smallestScript) << name;
        EXPECT_EQ(session.colors.color_code, "#e84900") << name;
    }

    Session session;
    // A copy, taken before the preset is applied, so it still holds the old width for the
    // comparison.
    const GraphSettings before = session.settings;
    ASSERT_TRUE(session.applyPreset("colorblind"));
    EXPECT_EQ(session.colors.color_code_residual, "#0072B2");
    EXPECT_EQ(session.settings.size_x.text(), before.size_x.text());

    // Later presets win where they overlap, and an unknown name changes nothing.
    ASSERT_TRUE(session.applyPreset("iucr-single"));
    ASSERT_TRUE(session.applyPreset("nature-double"));
    EXPECT_EQ(session.settings.size_x.text(), "183mm");
    // The name is the start of two presets, iucr-single and iucr-double, but only a full name is
    // accepted.
    const auto unknown = session.applyPreset("iucr");
    ASSERT_FALSE(unknown);
    // The message lists the presets to choose from. Just its start is compared, so the rest of the
    // list is not fixed here.
    EXPECT_EQ(unknown.error().message().rfind("'iucr' is not a style preset; the presets are iucr-single, ", 0), 0u)
        << unknown.error().message();
    EXPECT_EQ(session.settings.size_x.text(), "183mm");
}
