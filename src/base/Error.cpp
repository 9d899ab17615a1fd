// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/Error.h"

#include "base/ShownText.h"

namespace velquin {

std::string Error::message() const
{
    if (line != 0) {
        std::string out = "line " + std::to_string(line) + ": ";
        if (fieldNumber != 0)
            out += "field " + std::to_string(fieldNumber) + " ";
        if (fieldNumber != 0 || !text.empty())
            out.append("'").append(shownText(text)).append("' ");
        return out + reason;
    }
    if (field.empty())
        return reason;
    return field + ": '" + shownText(text) + "' " + reason;
}

}  // namespace velquin
