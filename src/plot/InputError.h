#pragma once

#include <string>
#include <variant>

namespace velquin {

// Why a drawing refused its inputs: which field holds what, and why it cannot be used.
struct InputError {
    std::string field;   // caption of the field, e.g. "Font Size Axes"
    std::string text;    // what the field holds
    std::string reason;  // e.g. "is not a number"

    std::string message() const;
};

// Either a value or the reason it could not be made.
template <typename T>
using Checked = std::variant<T, InputError>;

template <typename T>
bool isError(const Checked<T>& c) { return std::holds_alternative<InputError>(c); }

}  // namespace velquin
