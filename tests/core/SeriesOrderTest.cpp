#include "series/NaturalOrder.h"
#include "series/SeriesLabel.h"

#include <gtest/gtest.h>

#include <string>

using namespace velquin;

TEST(SeriesLabel, FileNamesGiveTheirLastNumber)
{
    const struct {
        std::string path;
        const char* text;  // empty: no label
        double value;
    } cases[] = {
        {"LaB6_300K.txt", "300", 300},
        {"run_0042.txt", "42", 42},
        {"T-12.5K.xye", "12.5", 12.5},
        {"data/in-situ/T_12.5", "12.5", 12.5},  // no extension: the point belongs to the number
        {"scan3_T0.50.xy", "0.50", 0.5},
        {"T=-5C.dat", "-5", -5},
        {"-20C.xy", "-20", -20},
        {"sample (-3).xy", "-3", -3},
        {"sample_-20C.xy", "20", 20},  // '-' after '_' separates
        {"10-20.xy", "20", 20},        // '-' after a digit separates
        {"v1.2.3.xy", "3", 3},
        {"run.x00", "", 0},  // an extension that starts with a letter is not part of the name
        {"run_000.xy", "0", 0},
        {"T=-0.0.xy", "0.0", 0},
        {"dir300/pattern.xye", "", 0},  // folders do not count
        {"LaB.txt", "", 0},
        {"", "", 0},
        {"huge_1" + std::string(400, '0') + ".xy", "", 0},  // beyond a double
    };
    for (const auto& c : cases) {
        const SeriesLabel label = labelFromFileName(c.path);
        EXPECT_EQ(label.text, c.text) << c.path;
        if (*c.text == '\0')
            EXPECT_FALSE(label.value) << c.path;
        else
            EXPECT_EQ(label.value, c.value) << c.path;
    }
}

TEST(SeriesLabel, NaturalOrderComparesDigitRunsByValue)
{
    const struct {
        std::string_view before;
        std::string_view after;
    } cases[] = {
        {"run2", "run10"},  {"run9.xy", "run10.xy"}, {"Run2", "run3"},
        {"a", "a1"},        {"run007", "run8"},      {"x99999999999999999999999", "x100000000000000000000000"},
        {"run007", "run7"},  // equal by value: the plain bytes decide, so the order stays total
        {"T_5K", "T_5K_b"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(naturalLess(c.before, c.after)) << c.before << " < " << c.after;
        EXPECT_FALSE(naturalLess(c.after, c.before)) << c.after << " < " << c.before;
    }
    EXPECT_FALSE(naturalLess("run2", "run2"));
}
