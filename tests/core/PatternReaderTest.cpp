// SPDX-License-Identifier: GPL-3.0-or-later

#include "pattern/NumberParse.h"
#include "pattern/PatternReader.h"
#include "pattern/ReaderThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace velquin {
namespace {

using namespace std::string_literals;

struct ReadCase {
    std::string name;
    std::string bytes;
    bool ok;
    std::size_t points = 0;       // when ok
    std::size_t reflections = 0;  // when ok
    std::size_t line = 0;         // when failing; 0: not tied to a line
    int field = 0;                // when failing; 0: not tied to a field
};

ReadCase loads(std::string name, std::string bytes, std::size_t points, std::size_t reflections = 0)
{
    return {std::move(name), std::move(bytes), true, points, reflections, 0, 0};
}

ReadCase fails(std::string name, std::string bytes, std::size_t line, int field = 0)
{
    return {std::move(name), std::move(bytes), false, 0, 0, line, field};
}

std::vector<ReadCase> grammarCases()
{
    std::vector<ReadCase> cases = {
        // Line ends.
        loads("lf", "h\n1 2 3\n4 5 6\n", 2),
        loads("crlf", "h\r\n1 2 3\r\n4 5 6\r\n", 2),
        loads("cr", "h\r1 2 3\r4 5 6\r", 2),
        loads("mixed", "h\r\n1 2 3\r4 5 6\n7 8 9\r\n10 11 12", 4),
        loads("no final line end", "h\n1 2 3", 1),
        loads("cr only, no final line end", "h\r1 2 3\r4 5 6", 2),
        fails("blank line after the last (lf)", "h\n1 2 3\n4 5 6\n\n", 4),
        fails("blank line after the last (crlf)", "h\r\n1 2 3\r\n\r\n", 3),
        fails("blank line after the last (cr)", "h\r1 2 3\r\r", 3),
        fails("lf cr is two line ends", "h\n1 2 3\n\r4 5 6\n", 3),
        fails("blank line inside", "h\n1 2 3\n\n4 5 6\n", 3),
        fails("blank line first", "h\n\n1 2 3\n", 2),
        fails("white space only line", "h\n1 2 3\n \t\v\f\n", 3),
        // Header: never looked at.
        loads("numbers in header are lost", "10 20 30\n1 2 3\n", 1),
        loads("utf-8 bom header",
              "\xEF\xBB\xBF"
              "2\xCE\xB8 Yobs Ycalc\r\n1 2 3\r\n",
              1),
        loads("latin-1 header", "2\xE8 obs\n1 2 3\n", 1),
        loads("utf-16 mark in a header of ascii lines",
              "\xFF\xFE"
              "h\n1 2 3\n",
              1),
        loads("binary header", "\0\x01\xFF\x7F ,;\t\v\f garbage\0"s + "\n1 2 3", 1),
        loads("empty header", "\n1 2 3\n", 1),
        fails("empty file", "", 0),
        fails("header only", "10 20 30 40 5", 0),
        fails("header and lf", "h\n", 0),
        fails("header and crlf", "h\r\n", 0),
        fails("lone lf", "\n", 0),
        // Field counts.
        fails("one field", "h\n1 2 3\n1\n", 3),
        fails("two fields", "h\n1 2 3\n1 2\n", 3),
        fails("two fields on the last line", "h\n1 2 3\n1 2", 3),
        loads("four fields: point only", "h\n1 2 3 x\n", 1, 0),
        loads("five fields: point and reflection", "h\n1 2 3 4 1\n", 1, 1),
        loads("six fields: no reflection, rest unread", "h\n1 2 3 4 1 6\n", 1, 0),
        loads("fields after the third unread", "h\n1 2 3 x\n1 2 3 x 2.0 y\n1 2 3 4 abc 7 8 9\n", 3, 0),
        loads("reflections independent of points", "h\n1 2 3\n1 2 3 4 1\n1 2 3\n1 2 3 9 2\n", 4, 2),
        fails("five fields, field 4 not a number", "h\n1 2 3 x 1\n", 2, 4),
        fails("error on a later line", "h\n1 2 3\n1 2 3\n1 2 y\n", 4, 3),
        // Phase forms.
        loads("phase 2", "h\n1 2 3 4 2\n", 1, 1),
        loads("phase +2", "h\n1 2 3 4 +2\n", 1, 1),
        loads("phase 02", "h\n1 2 3 4 02\n", 1, 1),
        fails("phase 2.0", "h\n1 2 3 4 2.0\n", 2, 5),
        fails("phase 2e0", "h\n1 2 3 4 2e0\n", 2, 5),
        fails("phase abc", "h\n1 2 3 4 abc\n", 2, 5),
        fails("phase out of range", "h\n1 2 3 4 99999999999\n", 2, 5),
        // Number forms.
        loads("number forms",
              "h\n5. .5 -1.5E+03\n+3 nan INF\n-Infinity 0 0\n1e400 -1e400 1e-400\n"
              "12345678901234567890123 0.10000000000000000000001 1e0001\n",
              5),
        // White space kinds.
        loads("tabs, vertical tabs, form feeds", "h\n1\t2\v3\f\n\t 4 \v5\f\f6 \t\n", 2),
        fails("no-break space is no separator",
              "h\n1\xC2\xA0"
              "2 3 4\n",
              2, 1),
        fails("nul is no separator", "h\n1\0 2 3\n"s, 2, 1),
    };
    // Words that are not numbers, in each of the three point fields.
    for (const std::string word : {"1000.0x", "0x1A", "980e", ".", "11,00", "1.0d3", "+-5", "nan(1)"}) {
        cases.push_back(fails("field 1 '" + word + "'", "h\n" + word + " 2 3\n", 2, 1));
        cases.push_back(fails("field 2 '" + word + "'", "h\n1 " + word + " 3\n", 2, 2));
        cases.push_back(fails("field 3 '" + word + "'", "h\n1 2 " + word + "\n", 2, 3));
    }
    return cases;
}

TEST(PatternReader, Grammar)
{
    for (const auto& c : grammarCases()) {
        SCOPED_TRACE(c.name);
        const PatternReadResult result = readPattern(c.bytes);
        ASSERT_EQ(c.ok, result.ok()) << result.error().message();
        if (c.ok) {
            const PatternData& d = *result;
            EXPECT_EQ(c.points, d.pointCount());
            EXPECT_EQ(c.points, d.angle.size());
            EXPECT_EQ(c.points, d.intensity.size());
            EXPECT_EQ(c.points, d.intensity_ref.size());
            EXPECT_EQ(c.reflections, d.reflections.size());
            EXPECT_EQ(c.reflections, d.phase.size());
        } else {
            EXPECT_EQ(c.line, result.error().line);
            EXPECT_EQ(c.field, result.error().fieldNumber);
            EXPECT_FALSE(result.error().reason.empty());
        }
    }
}

TEST(PatternReader, KeepsValuesInFileOrder)
{
    const auto result = readPattern("2theta Yobs Ycalc\r\n"
                                    "10.50 100 90 10.4 1\r\n"
                                    "  10.55\t50  60.25\r\n"
                                    "10.60 20 20.5 10.71 +02 \n"
                                    "10.65 -1.5e2 -2E2 7 x y\n");
    ASSERT_TRUE(result.ok()) << result.error().message();
    const PatternData& d = *result;
    EXPECT_TRUE(d.isLoaded());
    EXPECT_EQ((std::vector<double>{10.50, 10.55, 10.60, 10.65}), d.angle);
    EXPECT_EQ((std::vector<double>{100, 50, 20, -150}), d.intensity);
    EXPECT_EQ((std::vector<double>{90, 60.25, 20.5, -200}), d.intensity_ref);
    EXPECT_EQ((std::vector<double>{10, -10.25, -0.5, 50}), d.residual);
    EXPECT_EQ((std::vector<double>{10.4, 10.71}), d.reflections);
    EXPECT_EQ((std::vector<int>{1, 2}), d.phase);
}

// The reader converts a line's numbers where they stand in the file, not as cut-out fields: each
// must come out as parseDecimal reads the field alone, whatever follows it (a blank, a line end,
// the end of the file), for the long, rare and special forms too.
TEST(PatternReader, ValuesMatchTheFieldsReadAlone)
{
    const std::vector<std::string> numbers = {
        "-.5e-3",
        "+.5E+3",
        "+inf",
        "-INFINITY",
        "NaN",
        "+nan",
        "5.",
        "0007",
        "1234567890123456789",
        "12345678901234567890",
        "98765432109876543210987654321.5",
        "0.00000000000000000000000000000000000000000000123456789",
        "3.14159265358979323846264338327950288419716939937510",
        "9007199254740993",
        "4.9e-324",
        "2.4703282292062328e-324",
        "2.2250738585072011e-308",
        "1.7976931348623158e308",
        "1e-400",
        "-1e400",
        "1e+0022",
        "123.456e-20",
    };
    const auto expectSame = [](const std::string& text, double value) {
        const auto alone = parseDecimal(text);
        ASSERT_TRUE(alone.has_value()) << text;
        if (std::isnan(*alone)) {
            EXPECT_TRUE(std::isnan(value)) << text;
        } else {
            EXPECT_EQ(*alone, value) << text;
            EXPECT_EQ(std::signbit(*alone), std::signbit(value)) << text;
        }
    };
    for (const std::string& number : numbers) {
        for (const std::string& after : {"\n"s, "\r\n"s, "\t\n"s, " \f\r"s, ""s}) {
            SCOPED_TRACE("'" + number + "' then " + std::to_string(after.size()) + " bytes");
            const std::string bytes = "h\n" + number + " " + number + "\t" + number + after;
            const PatternReadResult result = readPattern(bytes);
            ASSERT_TRUE(result.ok()) << result.error().message();
            ASSERT_EQ(1u, result->pointCount());
            expectSame(number, result->angle[0]);
            expectSame(number, result->intensity[0]);
            expectSame(number, result->intensity_ref[0]);
        }
        SCOPED_TRACE("'" + number + "' as a reflection position");
        const PatternReadResult reflection = readPattern("h\n1 2 3 " + number + " 007");
        ASSERT_TRUE(reflection.ok()) << reflection.error().message();
        ASSERT_EQ(1u, reflection->reflections.size());
        expectSame(number, reflection->reflections[0]);
        EXPECT_EQ(7, reflection->phase[0]);
    }
}

TEST(PatternReader, ErrorMessages)
{
    const std::string nbsp = "\xC2\xA0", bom = "\xEF\xBB\xBF";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"h\n1 abc 3\n", "line 2: field 2 'abc' is not a number"},
        {"h\n1 2 3\n1 2\n", "line 3: '1 2' has 2 fields, at least 3 are needed"},
        {"h\n1 2 3\n\t7 \v\n", "line 3: '7' has 1 field, at least 3 are needed"},
        {"h\n1 2 3\n1\t\t2\n", "line 3: '1 2' has 2 fields, at least 3 are needed"},  // fields as read
        {"h\n1 2 3\n\n", "line 3: is blank, at least 3 fields are needed"},
        {"h\n1 2 3 4 2.5\n", "line 2: field 5 '2.5' is not a whole number"},
        {"h\n1 2 3 4 -99999999999\n", "line 2: field 5 '-99999999999' is out of range"},
        {"", "holds no data lines"},
        {"only a header\r\n", "holds no data lines"},
        // Characters that look like blanks, or like nothing, are shown by their code point.
        {"h\n10" + nbsp + "100" + nbsp + "90\n",
         "line 2: '10\u27E8U+00A0\u27E9100\u27E8U+00A0\u27E990' has 1 field, at least 3 are needed"},
        {"h\n10 100" + nbsp + "90\n", "line 2: '10 100\u27E8U+00A0\u27E990' has 2 fields, at least 3 are needed"},
        {"h\n1 2 3\n1\xE2\x80\x8B 2 3\n", "line 3: field 1 '1\u27E8U+200B\u27E9' is not a number"},
        // A byte-order mark inside the data, as where two files were joined, is named.
        {"h\n1 2 3\n" + bom + "10.00 100 90\n",
         "line 3: field 1 '\u27E8U+FEFF\u27E910.00' is not a number: it holds a byte-order mark"},
        {"h\n" + bom + "10.00 100\n",
         "line 2: '\u27E8U+FEFF\u27E910.00 100' has 2 fields, at least 3 are needed: it holds a byte-order mark"},
        // UTF-16, with and without a byte-order mark, either byte order.
        {"\xFF\xFE"
         "h\0\n\0"
         "1\0 \0"
         "2\0 \0"
         "3\0\n\0"s,
         "looks like UTF-16 text; save it as UTF-8 or ASCII"},
        {"\xFE\xFF"
         "\0h\0\n"
         "\0"
         "1\0 \0"
         "2\0 \0"
         "3\0\n"s,
         "looks like UTF-16 text; save it as UTF-8 or ASCII"},
        {"2\0t\0h\0e\0t\0a\0\r\0\n\0"
         "1\0 \0"
         "2\0 \0"
         "3\0\r\0\n\0"s,
         "looks like UTF-16 text; save it as UTF-8 or ASCII"},
        {"\0"
         "2\0t\0h\0\n"
         "\0"
         "1\0 \0"
         "2\0 \0"
         "3\0\n"s,
         "looks like UTF-16 text; save it as UTF-8 or ASCII"},
        {"\xFF\xFE"s, "looks like UTF-16 text; save it as UTF-8 or ASCII"},
        // NULs unevenly spread are binary, not UTF-16.
        {"h\0\0\0\0\0\0\0\0\n1 x 3\n"s, "line 2: field 2 'x' is not a number"},
    };
    for (const auto& [bytes, message] : cases) {
        const auto result = readPattern(bytes);
        ASSERT_FALSE(result.ok()) << message;
        EXPECT_EQ(message, result.error().message());
    }
}

TEST(PatternReader, MessageIsSafeForOneLine)
{
    const auto messageFor = [](const std::string& field) {
        const auto result = readPattern("h\n" + field + " 2 3\n");
        EXPECT_FALSE(result.ok());
        return result.error().message();
    };
    const std::string tail = "' is not a number";
    EXPECT_EQ("line 2: field 1 '\u27E8U+001B\u27E9[2J\u27E80xFF\u27E9\u27E8U+202E\u27E9" + tail,
              messageFor("\x1B[2J\xFF\xE2\x80\xAE"));
    EXPECT_EQ("line 2: field 1 '" + std::string(40, 'x') + "\u2026" + tail, messageFor(std::string(5000, 'x')));

    const auto result = readPattern("h\n" + std::string(5000, 'y') + " 2 3\n");
    EXPECT_EQ(std::string(256, 'y'), result.error().text);
}

// Large files are read in stretches on several threads. A file of equal lines, large enough to
// be split, with a fault on a line just before, at and just after every point a split into two
// to eight stretches can fall: the error still names the first bad line, counted over the file.
TEST(PatternReader, LargeFileNamesTheFirstBadLineWhereverItIs)
{
    const std::string good = "12.345600 1000.5 990.25\n";
    constexpr std::size_t kLines = 40000;  // about 1 MB
    std::string body;
    for (std::size_t i = 0; i < kLines; ++i)
        body += good;
    const std::string header = "2theta Yobs Ycalc\n";

    // A faulty line as long as a good one, so that the splits stay where they are.
    const auto padded = [&good](std::string text) {
        return text + std::string(good.size() - 1 - text.size(), ' ') + "\n";
    };
    const ReadCase faults[] = {
        fails("bad number", padded("12.3456 10x0.5 990.25"), 0, 2),
        fails("two fields", padded("12.345600 1000.5"), 0),
        fails("blank line", padded(""), 0),
        fails("bad phase", padded("12.3 1000.5 990.2 12 x"), 0, 5),
    };
    std::vector<std::size_t> badLines = {0, 1, kLines - 1};  // 0-based among the data lines
    for (std::size_t threads = 2; threads <= 8; ++threads) {
        for (std::size_t k = 1; k < threads; ++k) {
            const std::size_t split = body.size() * k / threads / good.size();
            for (std::size_t line = split - 1; line <= split + 1; ++line)
                badLines.push_back(line);
        }
    }
    for (const ReadCase& fault : faults) {
        for (std::size_t bad : badLines) {
            SCOPED_TRACE(fault.name + " on data line " + std::to_string(bad));
            std::string bytes = header + body;
            bytes.replace(header.size() + bad * good.size(), good.size(), fault.bytes);
            // A second fault further on must not be reported instead.
            if (bad + 3 < kLines)
                bytes.replace(header.size() + (bad + 3) * good.size(), 1, "?");
            const PatternReadResult result = readPattern(bytes);
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(bad + 2, result.error().line);
            EXPECT_EQ(fault.field, result.error().fieldNumber);
        }
    }

    // Without a fault every value lands in its place, the last line also without a line end.
    std::string bytes = header + body;
    bytes.pop_back();
    bytes.replace(header.size() + 12345 * good.size(), 8, "99.00000");
    const PatternReadResult result = readPattern(bytes);
    ASSERT_TRUE(result.ok()) << result.error().message();
    ASSERT_EQ(kLines, result->pointCount());
    EXPECT_EQ(99.0, result->angle[12345]);
    EXPECT_EQ(12.3456, result->angle[kLines - 1]);
    EXPECT_EQ(10.25, result->residual[kLines - 1]);
}

// Lone CRs end lines too, so a stretch may hold more lines than line feeds; mixed line ends,
// reflections spread over the file and a CR LF on a stretch's last line all read as they
// would in one piece.
TEST(PatternReader, LargeFileWithMixedLineEndsReadsAsOnePiece)
{
    std::string bytes = "2theta Yobs Ycalc\r\n";
    std::size_t points = 0, reflections = 0;
    for (std::size_t i = 0; i < 60000; ++i) {
        bytes += std::to_string(10 + i) + " 2 1";
        if (i % 997 == 0) {
            bytes += " 7.5 " + std::to_string(1 + i % 3);
            ++reflections;
        }
        bytes += i % 5000 == 4999 ? "\r" : i % 2 ? "\r\n" : "\n";
        ++points;
    }
    const PatternReadResult result = readPattern(bytes);
    ASSERT_TRUE(result.ok()) << result.error().message();
    const PatternData& d = *result;
    ASSERT_EQ(points, d.pointCount());
    ASSERT_EQ(reflections, d.reflections.size());
    for (std::size_t i = 0; i < points; ++i)
        ASSERT_EQ(double(10 + i), d.angle[i]) << i;
    for (std::size_t r = 0; r < reflections; ++r)
        ASSERT_EQ(int(1 + (r * 997) % 3), d.phase[r]) << r;

    // And a fault after the lone CRs is counted with them.
    bytes.replace(bytes.find("\r55010 2 1") + 1, 5, "5x010");
    const PatternReadResult bad = readPattern(bytes);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(55002u, bad.error().line);
    EXPECT_EQ(1, bad.error().fieldNumber);
}

// A process at its limit of threads cannot start them all. Whichever helper fails, the ones
// already started must not be left waiting, and the file reads as it does on one thread; a lack
// of memory while starting one is a refusal, not an abort.
TEST(PatternReader, ReadsOnOneThreadWhenHelpersCannotStart)
{
    std::string bytes = "2theta Yobs Ycalc\n";
    for (std::size_t i = 0; i < 40000; ++i)
        bytes += std::to_string(10 + i) + ".5 1000.5 990.25" + (i % 101 ? "\n" : " 9 2\n");
    const PatternReadResult reference = readPattern(bytes);
    ASSERT_TRUE(reference.ok());

    constexpr unsigned kThreads = 4;  // three helpers, whatever this machine has
    struct Case {
        const char* name;
        int failingHelper;  // 1-based; 0: none fails
        bool outOfMemory;
    };
    const Case cases[] = {
        {"all helpers start", 0, false},
        {"the first helper cannot start", 1, false},
        {"the last helper cannot start, two wait", 3, false},
        {"no memory for the second helper", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> asked{0};
        const detail::StartThread start = [&](std::function<void()> work) {
            if (++asked == c.failingHelper) {
                if (c.outOfMemory)
                    throw std::bad_alloc();
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            }
            return std::jthread(std::move(work));
        };
        const PatternReadResult result = detail::readPattern(bytes, kThreads, start);
        EXPECT_EQ(asked, c.failingHelper == 0 ? int(kThreads) - 1 : c.failingHelper);
        if (c.outOfMemory) {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ("not enough memory to read it", result.error().message());
            EXPECT_EQ(Error::Kind::System, result.error().kind);
            continue;
        }
        ASSERT_TRUE(result.ok()) << result.error().message();
        EXPECT_EQ(reference->angle, result->angle);
        EXPECT_EQ(reference->residual, result->residual);
        EXPECT_EQ(reference->reflections, result->reflections);
        EXPECT_EQ(reference->phase, result->phase);
    }
}

}  // namespace
}  // namespace velquin
