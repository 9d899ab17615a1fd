#pragma once

#include "plot/InputError.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // As value(), with the reason attached when the text is not a number.
    Checked<double> read() const;

private:
    std::string caption_;
    std::string text_;
};

// Largest raster side a drawing may ask for; a figure beyond it is refused before anything is allocated.
inline constexpr int kMaxFigurePixels = 20000;
// Most blanks the y-axis title may hold; more is refused rather than allocated.
inline constexpr int kMaxTitleBlanks = 1000;
// Largest font size in points a drawing accepts.
inline constexpr double kMaxFontPoints = 1000.0;
// Figures are drawn at 100 dots per inch.
inline constexpr double kFigureDpi = 100.0;

// Settings as a drawing reads them, every value checked.
struct FigureSettings {
    int width_px = 0;
    int height_px = 0;
    double width_in = 0;
    double height_in = 0;
    double left = 0, bottom = 0, width = 0, height = 0;  // axes rectangle, fractions of the figure
    double font_size_axes = 0;
    double font_size_ticks = 0;
    double font_size_legend = 0;
    int space_y_axis = 0;
    std::string font_family;
};

// Figure size, fonts and axes rectangle of every figure.
struct GraphSettings {
    static constexpr std::array<std::string_view, 6> font_options{
        "Times New Roman", "Arial", "Gabriola", "Courier New", "Cambria", "Calibri"};

    LiveSetting size_x{"Figure Width", "10.0"};
    LiveSetting size_y{"Figure Height", "6.0"};
    LiveSetting font_size_axes{"Font Size Axes", "16"};
    LiveSetting font_size_ticks{"Font Size Ticks", "16"};
    LiveSetting font_size_legend{"Font Size Legend", "16"};
    LiveSetting space_y_axis{"Space Y axis", "10"};
    LiveSetting size_x_space{"Plot Start x", "0.18"};
    LiveSetting size_y_space{"Plot Start y", "0.23"};
    LiveSetting size_x_length{"Plot Width x", "0.78"};
    LiveSetting size_y_length{"Plot Width y", "0.68"};
    std::string initial_font{font_options.front()};

    // Defaults for a screen of the given size: the figure scales with the screen,
    // 10 x 6 inches on a 1536 x 864 screen.
    static GraphSettings forScreen(int screenWidth, int screenHeight);

    // Reads and checks what a drawing needs. The empty plot reads neither the legend size
    // nor the y-title blanks, so it does not fail on them.
    enum class Use { EmptyPlot, PatternPlot };
    Checked<FigureSettings> resolve(Use use) const;
};

// Shortest decimal text that converts back to the same double, with ".0" after a whole number.
std::string shortestDecimal(double value);

}  // namespace velquin
