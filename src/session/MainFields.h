#pragma once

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

}  // namespace velquin
