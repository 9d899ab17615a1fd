// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the pattern reader and checks what it promises about its result.
#include "FuzzCheck.h"
#include "base/TextEncoding.h"
#include "pattern/NumberParse.h"
#include "pattern/PatternReader.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using velquin::fuzz::check;

// parseDecimal converts with fast_float and handles the sign itself: wherever the standard
// library takes the same text as a number in range, both must give the same double, bit for bit.
void checkConversion(std::string_view text)
{
    const char* const end = text.data() + text.size();
    const char* begin = text.data();
    const bool negative = *begin == '-';
    if (*begin == '-' || *begin == '+')
        ++begin;
    if (begin == end || *begin == '-' || *begin == '+' || text.back() == ')')
        return;
    double expected = 0.0;
    const auto [ptr, ec] = std::from_chars(begin, end, expected);
    if (ec != std::errc{} || ptr != end)
        return;
    const auto decimal = velquin::parseDecimal(text);
    check(decimal.has_value());
    if (negative)
        expected = -expected;
    check(std::isnan(expected) ? std::isnan(*decimal) : std::memcmp(&*decimal, &expected, sizeof expected) == 0);
}

void checkNumbers(std::string_view text)
{
    const auto decimal = velquin::parseDecimal(text);
    const auto integer = velquin::parseInteger(text);
    const auto finite = velquin::parseFiniteField(text);
    // An integer is a decimal of the same value.
    if (integer)
        check(decimal && *decimal == static_cast<double>(*integer));
    if (finite)
        check(std::isfinite(*finite));
    if (decimal && std::isfinite(*decimal))
        check(finite && *finite == *decimal);
}

// The points as the one-pass reading hands them on, and how many it announced.
struct KeptPoints : velquin::PointSink {
    std::size_t announced = 0;
    int begun = 0;
    std::vector<double> angle, intensity, intensityRef, residual;
    void begin(std::size_t points) override
    {
        announced = points;
        ++begun;
    }
    void take(const velquin::PointBlock& block) override
    {
        check(begun == 1 && !block.angle.empty());
        angle.insert(angle.end(), block.angle.begin(), block.angle.end());
        intensity.insert(intensity.end(), block.intensity.begin(), block.intensity.end());
        intensityRef.insert(intensityRef.end(), block.intensityRef.begin(), block.intensityRef.end());
        residual.insert(residual.end(), block.residual.begin(), block.residual.end());
    }
};

bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (size <= 64) {
        checkNumbers(bytes);
        if (size > 0)
            checkConversion(bytes);
    }

    const velquin::PatternReadResult result = velquin::readPattern(bytes);
    // Read in one pass, the same points, announced exactly before the first, or the same refusal.
    KeptPoints kept;
    const auto passed = velquin::readPatternPoints(bytes, kept);
    check(passed.ok() == result.ok());
    if (result.ok()) {
        check(kept.announced == result->pointCount());
        check(sameBits(kept.angle, result->angle) && sameBits(kept.intensity, result->intensity) &&
              sameBits(kept.intensityRef, result->intensity_ref) && sameBits(kept.residual, result->residual));
    } else {
        check(passed.error().message() == result.error().message() && passed.error().kind == result.error().kind);
    }
    if (result.ok()) {
        const velquin::PatternData& d = *result;
        const std::size_t n = d.pointCount();
        check(n > 0 && d.isLoaded());
        check(d.angle.size() == n && d.intensity.size() == n && d.intensity_ref.size() == n);
        check(d.reflections.size() == d.phase.size() && d.reflections.size() <= n);
        for (std::size_t i = 0; i < n; ++i) {
            const double r = d.intensity[i] - d.intensity_ref[i];
            check(r == d.residual[i] || (std::isnan(r) && std::isnan(d.residual[i])));
        }
    } else {
        const velquin::Error& e = result.error();
        check(!e.reason.empty() && e.text.size() <= 256);
        check(e.fieldNumber >= 0 && e.fieldNumber <= 5);
        // Only what concerns the whole file is tied to no line.
        const bool wholeFile = e.reason == "holds no data lines" || e.reason == velquin::kUtf16Reason ||
                               e.reason == "not enough memory to read it";
        check((e.line == 0) == (e.fieldNumber == 0 && wholeFile));
        // The message must stay one short, clean line whatever the bytes were: the echoed text
        // is at most 41 characters of up to 4 bytes each.
        const std::string message = e.message();
        check(message.size() < 300);
        for (const char c : message)
            check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    }
    return 0;
}
