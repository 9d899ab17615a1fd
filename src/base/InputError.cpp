#include "base/InputError.h"

namespace velquin {

std::string InputError::message() const
{
    if (field.empty())
        return reason;
    return field + ": '" + text + "' " + reason;
}

}  // namespace velquin
