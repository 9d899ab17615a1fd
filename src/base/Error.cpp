#include "base/Error.h"

#include "base/ShownText.h"

namespace velquin {

std::string Error::message() const
{
    if (field.empty())
        return reason;
    return field + ": '" + shownText(text) + "' " + reason;
}

}  // namespace velquin
