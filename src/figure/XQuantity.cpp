// SPDX-License-Identifier: GPL-3.0-or-later

#include "figure/XQuantity.h"

#include "base/WordMatch.h"
#include "figure/GraphSettings.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace velquin {

namespace {

// Converts diffraction angles to the x axis's quantity and back, and supplies the wording that
// goes with each quantity. Both conversions work through θ, half the angle given, and need a
// nonzero wavelength for Q and d. An angle without a value becomes NaN rather than an error, and
// undrawableAnglesNote words the counts of what was left out.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kRadiansPerHalfDegree = std::numbers::pi / 360.0;  // θ in radians of 2θ in degrees

}  // namespace

double XAxisQuantity::fromAngle(double twoTheta) const
{
    switch (quantity) {
    case XQuantity::TwoTheta: return twoTheta;
    case XQuantity::Q:
        // Written as a negated range so that a NaN angle fails it too; 0 passes and gives Q = 0.
        if (!(twoTheta >= 0 && twoTheta < 180))
            return kNaN;
        return 4 * std::numbers::pi * std::sin(twoTheta * kRadiansPerHalfDegree) / wavelength;
    case XQuantity::D:
        // 0 is shut out here, unlike for Q, because sin 0 would divide by zero.
        if (!(twoTheta > 0 && twoTheta < 180))
            return kNaN;
        // At 2θ = 60 and λ = 1.5405929, sin 30° is 0.5, so d equals λ.
        return wavelength / (2 * std::sin(twoTheta * kRadiansPerHalfDegree));
    }
    return kNaN;
}

double XAxisQuantity::toAngle(double x) const
{
    switch (quantity) {
    case XQuantity::TwoTheta: return x;
    // Beyond Q = 4π/λ the argument exceeds 1 and asin gives NaN; for d the same happens below λ/2.
    case XQuantity::Q: return std::asin(x * wavelength / (4 * std::numbers::pi)) / kRadiansPerHalfDegree;
    case XQuantity::D: return std::asin(wavelength / (2 * x)) / kRadiansPerHalfDegree;
    }
    return kNaN;
}

std::string xAxisTitle(const std::string& title, XQuantity quantity)
{
    // A title the user changed stays, whatever the quantity.
    if (title != kXAxisTitle)
        return title;
    switch (quantity) {
    case XQuantity::TwoTheta: return title;
    case XQuantity::Q: return kQAxisTitle;
    case XQuantity::D: return kDAxisTitle;
    }
    return title;
}

std::string xUnitWords(XQuantity quantity)
{
    switch (quantity) {
    case XQuantity::TwoTheta: return "degrees";
    case XQuantity::Q: return "Å⁻¹ of Q";
    case XQuantity::D: return "Å of d";
    }
    return "";
}

std::string_view xColumnName(XQuantity quantity)
{
    switch (quantity) {
    case XQuantity::TwoTheta: return "";
    case XQuantity::Q: return "q";
    case XQuantity::D: return "d";
    }
    return "";
}

// "12 points at angles where d has no value (at or below 0, or from 180 degrees on) are not drawn".
std::optional<std::string> undrawableAnglesNote(std::size_t points, std::size_t marks, XQuantity quantity)
{
    if (points == 0 && marks == 0)
        return std::nullopt;
    const auto count = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    std::string what = points > 0 ? count(points, "point", "points") : "";
    if (marks > 0)
        what += (what.empty() ? "" : " and ") + count(marks, "reflection mark", "reflection marks");
    const char* where = quantity == XQuantity::D ? "at or below 0" : "below 0";
    // The verb follows the sum: one point alone takes "is", one point and one mark take "are".
    return what + " at angles where " + (quantity == XQuantity::D ? "d" : "Q") + " has no value (" + where +
           ", or from 180 degrees on) " + (points + marks == 1 ? "is" : "are") + " not drawn";
}

std::optional<double> namedWavelength(std::string_view text)
{
    // The index pairs the two arrays, so their orders must match.
    for (std::size_t i = 0; i < kWavelengthWords.size(); ++i)
        if (namesWord(text, kWavelengthWords[i]))
            return kNamedWavelengths[i];
    return std::nullopt;
}

}  // namespace velquin
