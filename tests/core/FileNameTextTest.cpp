// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/CsvField.h"
#include "base/FileNameText.h"
#include "base/NearestWord.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace velquin;

// A file name keeps its bytes through the toolkit's strings: UTF-8 as text, any other byte as a
// lone surrogate that turns back into it.
TEST(FileNameText, EveryByteComesBackAsItWent)
{
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {"plain.txt", u"plain.txt"},
        {"Probe_\xC3\x84.txt", u"Probe_\u00C4.txt"},            // UTF-8 stays text
        {"Probe_\xC4.txt", u"Probe_\xDCC4.txt"},                // Latin-1 Ä
        {"d_\xE9\xE9.csv", u"d_\xDCE9\xDCE9.csv"},              // two bytes, two surrogates
        {"\xED\xB3\x84", u"\xDCED\xDCB3\xDC84"},                // an encoded surrogate is no text
        {"\xF0\x9F\x98\x80", std::u16string(u"\xD83D\xDE00")},  // beyond the first plane
        {"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileNameAsUtf16(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(fileNameFromUtf16(c.text), c.bytes) << c.bytes;
    }
    std::mt19937 random(3);
    std::uniform_int_distribution<int> byte(1, 255), length(0, 40);
    for (int i = 0; i < 20000; ++i) {
        std::string bytes;
        for (int k = length(random); k > 0; --k)
            bytes += char(byte(random));
        ASSERT_EQ(fileNameFromUtf16(fileNameAsUtf16(bytes)), bytes);
    }
    // A lone surrogate no name can hold becomes U+FFFD.
    EXPECT_EQ(fileNameFromUtf16(u"a\xD800"
                                "b"),
              "a\xEF\xBF\xBD"
              "b");
}

// A spreadsheet runs a field that starts like a formula: such text gets an apostrophe before it,
// numbers do not, and the field reads back as the text it was.
TEST(CsvField, TextThatASpreadsheetWouldRunIsGuardedAndReadsBack)
{
    struct Case {
        std::string text;
        std::string field;
    };
    const Case cases[] = {
        {"SrCO$_3$", "SrCO$_3$"},
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+Si", "'+Si"},
        {"-phase", "'-phase"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tTab", "'\tTab"},
        {"-12.5", "-12.5"},  // a number stays a number
        {"+3", "+3"},
        {"1e5", "1e5"},
        {"-", "'-"},
        {"'=x", "''=x"},  // an apostrophe of its own before a formula is kept too
        {"'quoted'", "'quoted'"},
        {"a, b", "\"a, b\""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(csvText(c.text), c.field) << c.text;
        EXPECT_EQ(csvTextOfField(csvText(c.text)), c.text) << c.text;
    }
}

TEST(NearestWord, ATypoIsMatchedOnlyWhenOneWordIsClearlyNearest)
{
    const std::vector<std::string> keys{"magnify_from", "magnify_to", "figure_width", "figure_height", "format"};
    struct Case {
        const char* typed;
        const char* nearest;
    };
    const Case cases[] = {
        {"magnfy_from", "magnify_from"},   // a letter dropped
        {"magnify_form", "magnify_from"},  // two swapped
        {"FIGURE_WIDTH", "figure_width"},  // case alone
        {"fromat", "format"},
        {"figure_", ""},  // too far from either
        {"zoom", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nearestWord(c.typed, keys), c.nearest) << c.typed;
    EXPECT_EQ(didYouMean("fromat", keys), "; did you mean format?");
    EXPECT_EQ(nearestWord(std::string(10000, 'x'), keys), "") << "long text is no typo and costs nothing";
}
