#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velquin {

// A numeric setting that lives as the text of its entry field and is converted at every read,
// so what is typed is the setting (there is no Apply step).
class LiveSetting {
public:
    LiveSetting(std::string caption, std::string text) : caption_(std::move(caption)), text_(std::move(text)) {}

    const std::string& caption() const { return caption_; }
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    // The number the text holds (blanks around allowed, locale-free), or nothing for
    // text that is not a finite number.
    std::optional<double> value() const;

private:
    std::string caption_;
    std::string text_;
};

// Figures are drawn at 100 dots per inch.
inline constexpr double kFigureDpi = 100.0;

// The axes rectangle as fractions of the figure: left, bottom, width, height (bottom counted upwards).
struct AxesFraction {
    double left = 0, bottom = 0, width = 0, height = 0;
    bool operator==(const AxesFraction&) const = default;
};

// Defaults of every graph setting. The figure size follows the screen: the default figure of
// the reference screen, scaled linearly with the screen in each direction.
inline constexpr int kReferenceScreenWidth = 1536;
inline constexpr int kReferenceScreenHeight = 864;
inline constexpr double kReferenceFigureWidth = 10.0;   // inches
inline constexpr double kReferenceFigureHeight = 6.0;   // inches
inline constexpr int kDefaultFontPoints = 16;
inline constexpr int kDefaultTitleBlanks = 10;
inline constexpr AxesFraction kDefaultAxes{0.18, 0.23, 0.78, 0.68};
inline constexpr std::array<std::string_view, 6> kFontOptions{"Times New Roman", "Arial", "Gabriola",
                                                             "Courier New", "Cambria", "Calibri"};

// Settings as a drawing reads them, every value checked.
struct FigureSettings {
    int width_px = 0;
    int height_px = 0;
    double width_in = 0;
    double height_in = 0;
    AxesFraction axes;
    double font_size_axes = 0;
    double font_size_ticks = 0;
    double font_size_legend = 0;
    int space_y_axis = 0;
    std::string font_family;
};

// Shortest decimal text that converts back to the same double, with ".0" after a whole number.
std::string shortestDecimal(double value);
// Shortest decimal text of a number as a user types it: "16", "0.18".
std::string plainDecimal(double value);

// Figure size, fonts and axes rectangle of every figure.
struct GraphSettings {
    static constexpr const auto& font_options = kFontOptions;

    LiveSetting size_x{"Figure Width", shortestDecimal(kReferenceFigureWidth)};
    LiveSetting size_y{"Figure Height", shortestDecimal(kReferenceFigureHeight)};
    LiveSetting font_size_axes{"Font Size Axes", plainDecimal(kDefaultFontPoints)};
    LiveSetting font_size_ticks{"Font Size Ticks", plainDecimal(kDefaultFontPoints)};
    LiveSetting font_size_legend{"Font Size Legend", plainDecimal(kDefaultFontPoints)};
    LiveSetting space_y_axis{"Space Y axis", plainDecimal(kDefaultTitleBlanks)};
    LiveSetting size_x_space{"Plot Start x", plainDecimal(kDefaultAxes.left)};
    LiveSetting size_y_space{"Plot Start y", plainDecimal(kDefaultAxes.bottom)};
    LiveSetting size_x_length{"Plot Width x", plainDecimal(kDefaultAxes.width)};
    LiveSetting size_y_length{"Plot Width y", plainDecimal(kDefaultAxes.height)};
    std::string initial_font{font_options.front()};

    // Defaults for a screen of the given size: the figure scales with the screen,
    // 10 x 6 inches on a 1536 x 864 screen.
    static GraphSettings forScreen(int screenWidth, int screenHeight);

    // The ten numeric settings, in the order of the Edit Graph window's focus chain.
    static constexpr std::array<LiveSetting GraphSettings::*, 10> numeric{
        &GraphSettings::font_size_axes, &GraphSettings::font_size_ticks, &GraphSettings::font_size_legend,
        &GraphSettings::space_y_axis,   &GraphSettings::size_x,          &GraphSettings::size_y,
        &GraphSettings::size_x_space,   &GraphSettings::size_y_space,    &GraphSettings::size_x_length,
        &GraphSettings::size_y_length};
};

}  // namespace velquin
