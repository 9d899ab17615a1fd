#pragma once

#include <QWidget>

#include <string>

class QGridLayout;
class QLineEdit;

namespace velquin {

class MainApplication;
struct PlotColors;

// Chooses five of the plot colours; each choice is stored at once. "Close & Update" redraws and
// closes; closing by the window manager keeps the colours without drawing.
class EditColorsWindow : public QWidget {
    Q_OBJECT
public:
    explicit EditColorsWindow(MainApplication* main);

    void color_experiment();
    void color_reflection1();
    void color_reflection2();
    void color_reflection3();
    void color_residual();
    // Redraws the plot; closes the window unless the drawing refused an input.
    void close_update_color();

    QGridLayout* grid() const { return grid_; }

    // Disabled entries whose background shows the colour.
    QLineEdit* color_exp = nullptr;
    QLineEdit* color_refl1 = nullptr;
    QLineEdit* color_refl2 = nullptr;
    QLineEdit* color_refl3 = nullptr;
    QLineEdit* color_res = nullptr;

private:
    void choose(const QString& title, std::string PlotColors::*color, QLineEdit* swatch);

    MainApplication* main_;
    QGridLayout* grid_;
};

}  // namespace velquin
