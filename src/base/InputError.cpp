/*
 * Words the refusal of an input, passing the refused value through shownText.
 */
#include "base/InputError.h"

#include "base/ShownText.h"

namespace velquin {

std::string InputError::message() const
{
    if (field.empty())
        return reason;
    return field + ": '" + shownText(text) + "' " + reason;
}

}  // namespace velquin
