#include "plot/PlotColors.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace velquin {

const std::string& PlotColors::reflectionColor(int phase) const
{
    static const std::string pureBlue{"#0000ff"};
    if (phase >= 6 || phase < -5)
        return pureBlue;
    const std::array<const std::string*, 6> cycle{&color_code_reflection1, &color_code_reflection2,
                                                  &color_code_reflection3, &color_code_reflection1,
                                                  &color_code_reflection2, &color_code_reflection3};
    int index = phase - 1;
    if (index < 0)
        index += static_cast<int>(cycle.size());
    return *cycle[static_cast<std::size_t>(index)];
}

std::string _from_rgb(int r, int g, int b)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r & 0xff, g & 0xff, b & 0xff);
    return buf;
}

bool isColorText(const std::string& text)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

}  // namespace velquin
