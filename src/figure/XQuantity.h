// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velquin {

// What the x axis shows of a pattern's angles: 2θ itself, the scattering vector's length
// Q = 4π sin θ / λ, or the lattice spacing d = λ / (2 sin θ). Q and d put patterns measured at
// different wavelengths on one axis.
enum class XQuantity { TwoTheta, Q, D };
// The words of each quantity, in the order of the enum.
inline constexpr std::array<std::string_view, 3> kXQuantityWords{"2theta", "q", "d"};

// The standard wavelengths of the common anodes' lines, in Å, by the words a user gives them:
// Kα1 alone, or Cu Kα as the 2:1 mean of Kα1 (1.5405929) and Kα2 (1.5444274).
inline constexpr std::array<std::string_view, 5> kWavelengthWords{"CuKa1", "CuKa", "MoKa1", "CoKa1", "AgKa1"};
inline constexpr std::array<double, 5> kNamedWavelengths{1.5405929, 1.5418711, 0.70931715, 1.7889965, 0.55942178};
// Bounds of a wavelength: from hard X-rays and electrons to cold neutrons, in Å.
inline constexpr double kMinWavelength = 0.001;
inline constexpr double kMaxWavelength = 100.0;

inline constexpr const char* kQAxisTitle = "Q / Å$^{-1}$";
inline constexpr const char* kDAxisTitle = "d / Å";

// How the figure turns a pattern's angles into its x values and back.
struct XAxisQuantity {
    XQuantity quantity = XQuantity::TwoTheta;
    double wavelength = 0;  // Å; read for Q and d only

    bool converts() const { return quantity != XQuantity::TwoTheta; }
    // d falls as the angle rises: drawn descending to the right, high angles on the right as in 2θ.
    bool descending() const { return quantity == XQuantity::D; }
    // The x value of an angle 2θ in degrees; NaN where the quantity has none: 2θ of 180 degrees
    // or more, or below 0 (and 0 itself for d).
    double fromAngle(double twoTheta) const;
    // The angle 2θ in degrees of an x value.
    double toAngle(double x) const;
    bool operator==(const XAxisQuantity&) const = default;
};

// The quantity's axis title where the x title is left at the 2θ default.
std::string xAxisTitle(const std::string& title, XQuantity quantity);

// The quantity's name and unit as notes write a value of it: "degrees", "Å⁻¹ of Q", "Å of d".
std::string xUnitWords(XQuantity quantity);

// The CSV column of the quantity: "q", "d"; empty for 2θ, which has its own.
std::string_view xColumnName(XQuantity quantity);

// What the figure says of the points and reflection marks it leaves out for having no value in
// the quantity: "12 points at angles where d has no value (at or below 0, or from 180 degrees on)
// are not drawn"; none where there is none.
std::optional<std::string> undrawableAnglesNote(std::size_t points, std::size_t marks, XQuantity quantity);

// The wavelength a named line stands for, names compared without case; none for other text.
std::optional<double> namedWavelength(std::string_view text);

}  // namespace velquin
