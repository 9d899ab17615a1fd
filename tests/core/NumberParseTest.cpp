// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern/NumberParse.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace velquin {
namespace {

using namespace std::string_literals;

constexpr double kInf = std::numeric_limits<double>::infinity();
// Compares unequal even to itself, so expected values holding it have to go through
// expectSameDouble.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The text is a std::string and not a C string, so that its length is handed on as it stands.
struct DecimalCase {
    std::string text;
    double value;
};

// Same value, NaN equal to NaN, and the sign of zero and of infinity kept.
void expectSameDouble(double expected, std::optional<double> actual, const std::string& text)
{
    // Guards the dereferences below. A failing ASSERT leaves just this helper, so the caller's
    // loop goes on with its next case.
    ASSERT_TRUE(actual.has_value()) << "'" << text << "'";
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(*actual)) << "'" << text << "'";
        return;
    }
    EXPECT_EQ(expected, *actual) << "'" << text << "'";
    // Needed besides the comparison above, because -0.0 == 0.0 holds and a lost minus sign would
    // pass unnoticed.
    EXPECT_EQ(std::signbit(expected), std::signbit(*actual)) << "'" << text << "'";
}

// An exponent too long for any integer type must still saturate the right way:
// 123456e99999999999999999999 becomes infinity and 1000e-99999999999999999999 becomes zero. An
// underflowing negative keeps its sign, so -0.001e-330 is -0.0.
TEST(NumberParse, DecimalAcceptsTheGrammar)
{
    const std::vector<DecimalCase> cases = {
        {"0", 0.0},
        {"-0", -0.0},
        {"+0.0", 0.0},
        {"5.", 5.0},
        {".5", 0.5},
        {"-.5", -0.5},
        {"+3", 3.0},
        {"007.250", 7.25},
        {"-1.5E+03", -1500.0},
        {"1e5", 1e5},
        {"2.5e-3", 2.5e-3},
        {"1E0", 1.0},
        {"nan", kNaN},
        {"NaN", kNaN},
        {"-nan", kNaN},
        {"INF", kInf},
        {"+inf", kInf},
        {"-Infinity", -kInf},
        {"iNfInItY", kInf},
        {"4e-320", 4e-320},
        {"1797693134862315708e290", 1.797693134862315708e308},
        // Beyond a double: still numbers, saturated.
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"123456e99999999999999999999", kInf},
        {"1e-400", 0.0},
        {"-0.001e-330", -0.0},
        {"1000e-99999999999999999999", 0.0},
    };
    for (const auto& c : cases)
        expectSameDouble(c.value, parseDecimal(c.text), c.text);
}

// Short numerals take a quicker road than from_chars; around its limits both must agree bit for bit.
TEST(NumberParse, DecimalMatchesFromCharsAroundTheQuickRoad)
{
    // The cases sit on both sides of what a double can hold exactly. 9007199254740992 is 2^53 and
    // the next integer has no double of its own; 1e22 is the largest power of ten that is exact,
    // 1e23 already is not. Others add long runs of digits, leading zeros, and values near the
    // smallest and largest doubles.
    const std::vector<std::string> cases = {
        "9007199254740992",
        "9007199254740993",
        "-9007199254740993",
        "900719925474099.3",
        "1234567890123456789",
        "12345678901234567890",
        "0.1234567890123456789",
        "00000000000000000000001",
        "1e22",
        "1e23",
        "1e-22",
        "1e-23",
        "123.456e20",
        "123.456e-20",
        "0.000000000000000000001",
        "4.9e-324",
        "1e0001",
        "1e-0001",
        "0.1",
        "0.30000000000000004",
        "2.2250738585072014e-308",
        "1.7976931348623157e308",
        "179769313486231580793728971405301e276",
        "3.14159265358979323846264338327950288",
    };
    for (const auto& text : cases) {
        // The minus sign is stepped over here and put back by negating the result. from_chars
        // refuses a leading plus, so a case added to this list must not carry one.
        const char* begin = text.data() + (text[0] == '-' ? 1 : 0);
        double expected = 0.0;
        const auto [ptr, ec] = std::from_chars(begin, text.data() + text.size(), expected);
        // Checks the reference itself: from_chars leaves its result untouched when the value is
        // out of range, and may stop before the end of the text. Either would make the comparison
        // meaningless, so cases that overflow belong in the test above.
        ASSERT_TRUE(ec == std::errc{} && ptr == text.data() + text.size()) << text;
        expectSameDouble(text[0] == '-' ? -expected : expected, parseDecimal(text), text);
    }
}

TEST(NumberParse, DecimalRejectsAnythingButAWholeNumber)
{
    // The s suffix keeps embedded NULs, at which a plain literal would be cut off when turned into
    // a string. Some literals are split in two because an escape would otherwise swallow the digit
    // after it: "\01" is one character, not a NUL followed by 1.
    const std::vector<std::string> cases = {
        "",
        ".",
        "+",
        "-",
        "+.",
        "e5",
        ".e5",
        "1000.0x",
        "0x1A",
        "0X1p3",
        "980e",
        "1e+",
        "1e-",
        "11,00",
        "1.0d3",
        "1.2.3",
        "1e5.0",
        "1e5e5",
        "+-5",
        "-+5",
        "--5",
        "++5",
        "5-",
        "nan(1)",
        "nan()",
        "nan(",
        "-nan(x)",
        "infin",
        "infinityy",
        "inf5",
        "nana",
        " 1",
        "1 ",
        "1\t",
        "\v1",
        "1\n",
        "1\0"s,
        "\0"s
        "1",
        "\xC2\xA0"
        "1",
        "1e\xE2\x80\x8B"
        "5",
    };
    for (const auto& c : cases)
        EXPECT_FALSE(parseDecimal(c).has_value()) << "'" << c << "'";
}

// Leading zeros do not count towards the range, so 42 behind a long row of them is accepted, as
// are both ends of int. The decimal check compares with ==, so "-0", which parseDecimal reads as
// -0.0, still matches the integer 0.
TEST(NumberParse, IntegerAcceptsSignedDigits)
{
    const std::vector<std::pair<std::string, int>> cases = {
        {"2", 2},
        {"+2", 2},
        {"02", 2},
        {"-7", -7},
        {"0", 0},
        {"-0", 0},
        {"0000000000000000000000042", 42},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
    };
    for (const auto& [text, value] : cases) {
        const auto parsed = parseInteger(text);
        ASSERT_TRUE(parsed.has_value()) << "'" << text << "'";
        EXPECT_EQ(value, *parsed) << "'" << text << "'";
        // Every integer is also a decimal with the same value.
        EXPECT_EQ(parseDecimal(text), static_cast<double>(value)) << "'" << text << "'";
    }
}

TEST(NumberParse, IntegerRejectsOtherForms)
{
    // 2147483648 and -2147483649 lie just one step outside int and must be refused, not wrapped or
    // clamped. This differs from parseDecimal, which saturates.
    const std::vector<std::string> cases = {
        "",    "+",   "-",  "2.0", "2.",   ".2",  "2e0", "abc",   "99999999999", "2147483648", "-2147483649",
        "+-2", "-+2", " 2", "2 ",  "0x10", "inf", "nan", "1,000", "2\0"s,
    };
    for (const auto& c : cases)
        EXPECT_FALSE(parseInteger(c).has_value()) << "'" << c << "'";
}

// Blanks here are spaces and tabs at either end; other white space such as a line feed or form
// feed makes the field invalid.
TEST(NumberParse, FiniteFieldTrimsBlanksAndRefusesNonFinite)
{
    const std::vector<DecimalCase> accepted = {
        {"1.5", 1.5}, {" 1.5\t", 1.5}, {"\t -2e3  ", -2000.0}, {"5.", 5.0}, {"+.25", 0.25}, {"1e-400", 0.0},
    };
    for (const auto& c : accepted)
        expectSameDouble(c.value, parseFiniteField(c.text), c.text);

    // 1e400 is a valid decimal that saturates to infinity, and so it is refused here, whereas
    // 1e-400 above becomes a finite zero and passes.
    const std::vector<std::string> rejected = {
        "",    "   ", "\t",  "nan", " NaN ", "inf", " -Infinity", "1e400",
        "1,5", "1 2", "\v1", "1\f", "1\n",   "\r1", "abc",        ".",
    };
    for (const auto& c : rejected)
        EXPECT_FALSE(parseFiniteField(c).has_value()) << "'" << c << "'";
}

}  // namespace
}  // namespace velquin
