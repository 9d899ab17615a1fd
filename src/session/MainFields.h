// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/FieldName.h"

#include <cstdlib>
#include <string>

namespace velquin {

// Captions of the main window's fields; a refused value is reported under them.
inline constexpr const char* kCaptionFileName = "File name";
inline constexpr const char* kCaptionCompound = "Compound name";
inline constexpr const char* kCaptionMinAngle = "Minimum Angle / deg";
inline constexpr const char* kCaptionMaxAngle = "Maximum Angle / deg";
inline constexpr const char* kCaptionMinIntensity = "Minimum Intensity";
inline constexpr const char* kCaptionMaxIntensity = "Maximum Intensity";

// The texts of the main window's fields, exactly as typed.
struct MainFields {
    std::string filename;
    std::string compound;
    std::string minAngle;
    std::string maxAngle;
    std::string minIntensity;
    std::string maxIntensity;
};

// One of the fields that shape the figure of a pattern: its caption, project file key, velquin-render's
// option and help.
struct MainFieldDescriptor {
    FieldName name;
    std::string MainFields::*member;
    const char* help;
};

// clang-format off
inline constexpr MainFieldDescriptor kMainFieldTable[] = {
    {{kCaptionCompound, "compound", "--compound"}, &MainFields::compound,
     "Legend label of the observed points (math between $ signs)."},
    {{kCaptionMinAngle, "min_angle", "--min-angle"}, &MainFields::minAngle,
     "Lowest 2theta shown, degrees, or Q or d as --x-quantity says (default: from the data)."},
    {{kCaptionMaxAngle, "max_angle", "--max-angle"}, &MainFields::maxAngle,
     "Highest 2theta shown, degrees, or Q or d as --x-quantity says (default: from the data)."},
    {{kCaptionMinIntensity, "min_intensity", "--min-intensity"}, &MainFields::minIntensity,
     "Lowest intensity shown, percent (default: below the difference)."},
    {{kCaptionMaxIntensity, "max_intensity", "--max-intensity"}, &MainFields::maxIntensity, "Highest intensity shown, percent"},
};
// clang-format on

// The row of a field.
inline const MainFieldDescriptor& describe(std::string MainFields::*member)
{
    for (const MainFieldDescriptor& field : kMainFieldTable)
        if (field.member == member)
            return field;
    std::abort();  // every field has its row
}

}  // namespace velquin
