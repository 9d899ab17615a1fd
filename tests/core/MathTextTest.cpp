// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/MathText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace velquin {

// Readable failure messages; static so that no other test file can clash with it.
static void PrintTo(const TextRun& run, std::ostream* os)
{
    // The enum value is used directly as the index, so these words must stand in the numeric order
    // of ScriptLevel, and a new enumerator needs a word here or the lookup reads past the end. A
    // subscript 2 prints as {"2" math sub1}.
    static const char* const levels[] = {"normal", "sub", "sup"};
    *os << '{' << '"' << run.text << '"' << (run.math ? " math" : " plain") << (run.italic ? " italic" : "") << ' '
        << levels[static_cast<int>(run.script)] << run.depth << '}';
}

namespace {

using Runs = std::vector<TextRun>;
constexpr auto Sub = ScriptLevel::Subscript;
constexpr auto Sup = ScriptLevel::Superscript;

// Sets the text alone and leaves the rest to the defaults of TextRun, so a change of those
// defaults changes what these tests expect of plain text.
TextRun text(std::string s)
{
    return {.text = std::move(s)};
}
// Script and depth go together: a run on the base line has Normal and 0, a first subscript has Sub
// and 1. Designated initialisers must follow the order in which TextRun declares its members.
TextRun up(std::string s, ScriptLevel script = ScriptLevel::Normal, int depth = 0)
{
    return {.text = std::move(s), .script = script, .depth = depth, .math = true};
}
TextRun it(std::string s, ScriptLevel script = ScriptLevel::Normal, int depth = 0)
{
    return {.text = std::move(s), .italic = true, .script = script, .depth = depth, .math = true};
}

struct Case {
    const char* input;
    Runs expected;
};

// A mismatch is reported by EXPECT, not ASSERT, so the remaining rows still run, and the trace
// names the input that failed.
void expectRuns(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(parseMathText(c.input), c.expected);
    }
}

// Runs split where math begins or ends even if both sides are upright: "d / " and "Å" stay two
// runs because their math flags differ.
TEST(MathText, LabelsFromFigures)
{
    expectRuns({
        {"2$\\theta$ / deg.", {text("2"), it("θ"), text(" / deg.")}},
        {"La$_2$O$_3$", {text("La"), up("2", Sub, 1), text("O"), up("3", Sub, 1)}},
        {"Intensity (a.u.)", {text("Intensity (a.u.)")}},
        {"", {}},
        // Plain text keeps everything, blanks and backslashes included.
        {"  a \\alpha  ", {text("  a \\alpha  ")}},
        {"d / $\\AA$", {text("d / "), up("Å")}},
        {"$T$ = 300$\\,$K", {it("T"), text(" = 300"), up("\u2009"), text("K")}},
    });
}

// One unpaired dollar turns the whole string into a single plain run. "$x$ costs $5" holds three,
// so even its well-formed "$x$" is left as typed.
TEST(MathText, OddDollarCountIsShownAsTyped)
{
    expectRuns({
        {"a$b", {text("a$b")}},
        {"$x$ costs $5", {text("$x$ costs $5")}},
        {"$", {text("$")}},
    });
}

// Neighbouring characters of one style join into one run, also across replaced commands:
// 2\times3\pm1\cdot gives the single run "2×3±1·". The joining crosses a closing and reopening
// dollar too, so "$a$$b$" is one run "ab". A typed hyphen becomes the minus sign.
TEST(MathText, MathStyles)
{
    expectRuns({
        // Latin letters and lower-case Greek italic; digits, punctuation, capital Greek upright.
        {"$ab1.5$", {it("ab"), up("1.5")}},
        {"$\\Delta\\theta$", {up("Δ"), it("θ")}},
        {"$\\alpha\\Omega Z$", {it("α"), up("Ω"), it("Z")}},
        {"$θ2$", {it("θ"), up("2")}},  // Greek typed directly
        {"$é$", {up("é")}},
        // Blanks are dropped; control space and thin space are kept.
        {"$a b\t c$", {it("abc")}},
        {"$a\\ b$", {it("a"), up(" "), it("b")}},
        {"$a - b$", {it("a"), up("−"), it("b")}},
        {"$2\\times3\\pm1\\cdot x$", {up("2×3±1·"), it("x")}},
        {"$90^\\circ$ and $90\\degree$", {up("90"), up("∘", Sup, 1), text(" and "), up("90°")}},
        {"$\\{a\\}\\_\\%$", {up("{"), it("a"), up("}_%")}},
        {"$a$$b$", {it("ab")}},
        {"x$\\phi\\varphi\\epsilon\\varepsilon$", {text("x"), it("ϕφϵε")}},
    });
}

// \mathrm takes one argument, a braced group or the next single character, so in "\mathrm x y" the
// y is italic again. After an underscore the command and its argument together form the subscript.
TEST(MathText, Mathrm)
{
    expectRuns({
        {"$\\mathrm{d}x$", {up("d"), it("x")}},
        {"$\\mathrm{\\mu m}$", {up("μm")}},
        {"$\\mathrm x y$", {up("x"), it("y")}},
        {"$T_\\mathrm{max}$", {it("T"), up("max", Sub, 1)}},
        {"$\\mathrm{CO_2}$", {up("CO"), up("2", Sub, 1)}},
    });
}

// Depth counts how many scripts enclose a run, while script names just the innermost one: in
// x^{a^{b_c}} the c is a subscript at depth 3. The two scripts of x_2^3 both belong to x and stay
// at depth 1. An empty script leaves no run behind, so x and y in "x_{}y" join.
TEST(MathText, Scripts)
{
    expectRuns({
        {"$x_2^3$", {it("x"), up("2", Sub, 1), up("3", Sup, 1)}},
        {"$x_{2\\alpha}$", {it("x"), up("2", Sub, 1), it("α", Sub, 1)}},
        {"$x_ab$", {it("x"), it("a", Sub, 1), it("b")}},  // one character only
        {"$x_ {12}$", {it("x"), up("12", Sub, 1)}},
        {"$x_\\alpha$", {it("x"), it("α", Sub, 1)}},
        {"$x_θ$", {it("x"), it("θ", Sub, 1)}},  // a whole UTF-8 character
        {"$x^{a_b}c$", {it("x"), it("a", Sup, 1), it("b", Sub, 2), it("c")}},
        {"$x^{a^{b_c}}$", {it("x"), it("a", Sup, 1), it("b", Sup, 2), it("c", Sub, 3)}},
        {"$10^{-3}$", {up("10"), up("−3", Sup, 1)}},
        {"$x_{}y$", {it("xy")}},
        {"${a}_{b}$", {it("a"), it("b", Sub, 1)}},
    });
}

// Only the part that cannot be read is shown raw: in "x_^2" the underscore has no argument and
// appears as typed, yet the ^2 after it still works. An unclosed brace takes the rest of its math
// with it, blanks and commands untouched. Dollars pair up regardless of a backslash before them,
// so "$a\$" is complete math ending in a lone backslash.
TEST(MathText, UnknownAndMalformedShownAsTyped)
{
    expectRuns({
        {"$\\foo x$", {up("\\foo"), it("x")}},
        {"$x_\\foo$", {it("x"), up("\\foo", Sub, 1)}},
        {"$\\!x$", {up("\\!"), it("x")}},
        {"$$", {}},
        {"$x_$", {it("x"), up("_")}},
        {"$x^ $", {it("x"), up("^")}},
        {"$x_^2$", {it("x"), up("_"), up("2", Sup, 1)}},
        {"${x^}$", {it("x"), up("^")}},
        {"$x_{2$", {it("x"), up("_{2")}},
        {"$a{b c\\alpha$", {it("a"), up("{b c\\alpha")}},
        {"${a}{b$", {it("a"), up("{b")}},
        {"$\\mathrm{ab$", {up("\\mathrm{ab")}},
        {"$\\mathrm$", {up("\\mathrm")}},
        {"$\\mathrm_2$", {up("\\mathrm"), up("2", Sub, 1)}},
        {"$a}b$", {it("a"), up("}"), it("b")}},
        {"$a\\$", {it("a"), up("\\")}},
        {"$x_{\\}}$", {it("x"), up("}", Sub, 1)}},  // escaped brace does not close
    });
}

TEST(MathText, DeepNestingIsBoundedAndLosesNothing)
{
    const int levels = 2000;
    std::string input = "$";
    for (int i = 0; i < levels; ++i)
        input += "x^{\\mathrm{";
    // Each level opened two braces, one for the script and one for \mathrm, hence twice as many to
    // close.
    for (int i = 0; i < 2 * levels; ++i)
        input += '}';
    input += '$';

    const Runs runs = parseMathText(input);
    const std::string shown = plainText(runs);
    // The name \mathrm holds no x, so the count is exact whether a level was parsed or shown as
    // typed.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 'x'), levels);
    const auto deepest = std::max_element(runs.begin(), runs.end(),
                                          [](const TextRun& a, const TextRun& b) { return a.depth < b.depth; });
    // max_element returns end() for an empty list, which must not be dereferenced below.
    ASSERT_NE(deepest, runs.end());
    EXPECT_GT(deepest->depth, 2);
    EXPECT_LT(deepest->depth, 100);
}

// The count must not be negative, since the cast for reserve would make a huge size of it. The
// local variable hides the helper text() inside this function.
std::string repeated(std::string_view piece, int times)
{
    std::string text;
    text.reserve(piece.size() * std::size_t(times));
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Sizes far beyond any label: a parser slower than linear would hang the test run here.
TEST(MathText, HostileInputsEndInRunsOrPlainText)
{
    const std::string evenDollars(10000, '$');
    EXPECT_TRUE(parseMathText(evenDollars).empty());  // only empty math
    const std::string oddDollars(10001, '$');
    EXPECT_EQ(parseMathText(oddDollars), Runs{text(oddDollars)});

    // Nesting past the bound is shown as typed, with every character kept.
    const std::string braces = "$" + std::string(5000, '{') + "x" + std::string(5000, '}') + "$";
    const Runs braced = parseMathText(braces);
    // The input has 10003 characters. Taking off two dollars and the 32 brace pairs read as groups
    // leaves 9937: 4968 opening braces, the x and 4968 closing ones.
    EXPECT_EQ(plainText(braced).size(), braces.size() - 2 - 2 * 32);  // the outer 32 levels are groups
    EXPECT_LE(braced.size(), 3u);
    const std::string unclosed = "$" + std::string(5000, '{') + "x$";
    // No group is ever closed here, so everything between the two dollars comes back, braces
    // included.
    EXPECT_EQ(plainText(parseMathText(unclosed)), unclosed.substr(1, unclosed.size() - 2));

    const Runs parts = parseMathText(repeated("$a_b$", 20000));
    // Every piece gives an italic a and a subscript b. The b differs in script from the a that
    // follows, so no runs join across pieces and 20000 pieces make 40000 runs.
    ASSERT_EQ(parts.size(), 40000u);
    EXPECT_EQ(parts.front(), it("a"));
    EXPECT_EQ(parts.back(), it("b", Sub, 1));

    // The third pattern opens two braces a level, 10000 in all, against 5000 closing ones, so it
    // tests depth and missing braces together.
    for (const char* level : {"a_{", "a^{", "a_{b^{"}) {
        SCOPED_TRACE(level);
        const std::string deep = "$" + repeated(level, 5000) + "x" + std::string(5000, '}') + "$";
        const Runs runs = parseMathText(deep);
        const std::string shown = plainText(runs);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), 'a'), 5000);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), 'x'), 1);
        for (const TextRun& run : runs)
            EXPECT_LE(run.depth, 64);
    }
    // Each caret finds its argument in the character after it, so no caret is left to be shown:
    // 20000 x and the y remain.
    const Runs chain = parseMathText("$" + repeated("x^", 20000) + "y$");
    EXPECT_EQ(plainText(chain), repeated("x", 20000) + "y");
}

TEST(MathText, PlainTextJoinsRuns)
{
    EXPECT_EQ(plainText(parseMathText("2$\\theta$ / deg.")), "2θ / deg.");
    EXPECT_EQ(plainText(parseMathText("La$_2$O$_3$")), "La2O3");
    EXPECT_EQ(plainText({}), "");
}

TEST(MathText, ScriptsAreTwoThirdsOfTheirTextButReadableInSmallPrint)
{
    // Hides the Case of the label tests within this test.
    struct Case {
        double text;
        int depth;
        double script;
    };
    // The values fit the larger of two sizes: the text times 2/3 per depth, and a floor of 6 pt or
    // one point below the text, whichever is smaller. For 8 pt, 2/3 gives 5.33 and the floor lifts
    // it to 6; for 5 pt the floor is 4. It is measured from the base text, not from the script
    // above, so 6 pt at depth 2 stays at 5 and does not drop to 4.
    const Case cases[] = {
        {16, 0, 16}, {16, 1, 32.0 / 3}, {12, 1, 8}, {9, 1, 6}, {8, 1, 6},
        {7, 1, 6},   {6.5, 1, 5.5},     {6, 1, 5},  {5, 1, 4}, {16, 2, 16 * 2.0 / 3 * 4 / 6},
        {6, 2, 5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(scriptPoints(c.text, c.depth), c.script, 1e-12) << c.text << " pt, depth " << c.depth;
}

}  // namespace
}  // namespace velquin
