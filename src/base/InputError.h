#pragma once

#include "base/FieldName.h"

#include <string>

namespace velquin {

// Why an input was refused: which field (or option, or file) holds what, and why it cannot be used.
struct InputError {
    std::string field;                // caption of the field, e.g. "Font Size Axes"; empty when no field is to blame
    std::string text;                 // what the field holds
    std::string reason;               // e.g. "is not a number"
    const FieldName* name = nullptr;  // the field's names elsewhere, when it is one of the known inputs

    // The refusal of a known input, under its caption.
    static InputError of(const FieldName& name, std::string text, std::string reason)
    {
        return InputError{name.caption, std::move(text), std::move(reason), &name};
    }

    // "Font Size Axes: 'abc' is not a number", or the reason alone when no field is named. The
    // text is echoed cut short and with what cannot be seen shown by its code point.
    std::string message() const;
};

}  // namespace velquin
